/*
 * Binds a page of lists, size boxes and a name field to the fields of the current screen.
 * BuildPage creates the controls and declares the bindings, and LoadScreen shows the screen in
 * them. Choices depend on each other downwards: the series selects a model, the model decides the
 * communication modes and the size limits, and the mode decides whether port and baud can be used.
 * Each handler changes the screen first and then reloads the dependent controls from it, so the
 * screen holds the values that count and the controls follow.
 */
#include "cardsettings/screenpara/LedScreenCommPara.h"

#include "carddata/CardModel.h"
#include "carddata/CardSizeLimits.h"
#include "cardsettings/screenpara/LedScreenParaHost.h"
#include "comm/protocol/LedStatusCodes.h"
#include "comm/transport/LedSerialPortList.h"
#include "forms/FieldBinder.h"
#include "forms/LedWidgetText.h"
#include "model/LedScreenObj.h"
#include "platform/Notifier.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>

namespace {

QLabel* Label(int textId, QWidget* parent)
{
    auto* l = new QLabel(parent);
    SetTextId(l, textId);
    return l;
}

// Names both the modes on offer and a stored mode the model does not offer. A mode without a name
// here gives an empty text, so it shows as blank rather than under another mode's name.
QString CommModeText(int mode)
{
    switch (mode) {
    case COMM_MODE_SERIAL: return LoadStr(TextId::kSerialComm);
    case COMM_MODE_GPRS_MAPPING: return LoadStr(TextId::kGprsModelName);
    case COMM_MODE_NETWORK: return LoadStr(TextId::kNetworkComm);
    case COMM_MODE_UDP: return LoadStr(TextId::kDirectUdp);
    default: return QString();
    }
}

// A stored value no item of a fixed list holds shows as a blank item.
const ShownInstead<int> kBlank{[](const int&) { return QString(); }};

} // namespace

CLedScreenCommPara::CLedScreenCommPara(QWidget* parent) : CLedScreenParaBaseDlg(parent)
{
    setObjectName(QStringLiteral("displayPage"));
}

void CLedScreenCommPara::BuildPage(QWidget* body)
{
    auto* form = new QFormLayout(body);
    // Adds the form row as it creates the list, so the order of these calls is the order on the
    // page.
    auto combo = [&](const char* name, int label) {
        auto* c = new QComboBox(body);
        c->setObjectName(QLatin1String(name));
        form->addRow(Label(label, body), c);
        return c;
    };
    m_series = combo("series", TextId::kCardSeriesLabel);
    m_model = combo("model", TextId::kCardModelLabel);
    m_comm = combo("commMode", TextId::kCommMode);
    m_port = combo("comPort", TextId::kCommPortLabel);
    m_baud = combo("baud", TextId::kBaudLabel);
    m_name = new QLineEdit(body);
    m_name->setObjectName(QStringLiteral("name"));
    form->addRow(Label(TextId::kScreenNameLabel, body), m_name);
    m_color = combo("colorType", TextId::kColorTypeLabel);
    auto spin = [&](const char* name, int label, int step) {
        auto* s = new QSpinBox(body);
        s->setObjectName(QLatin1String(name));
        // The same 0 to 65536 is given to the bindings below. The card's own limits are not in
        // this range; ClampWidthStep and ClampHeightStep apply them.
        s->setRange(0, 1 << 16);
        s->setSingleStep(step);
        s->setKeyboardTracking(false);
        s->setToolTip(LoadStr(TextId::kSizeTip));
        // The size changes only by the steps, so the limits apply to every change.
        s->findChild<QLineEdit*>()->setReadOnly(true);
        form->addRow(Label(label, body), s);
        return s;
    };
    m_width = spin("width", TextId::kScreenWidth, 16);
    m_height = spin("height", TextId::kScreenHeight, 8);
    QComboBox* dataPolarity = combo("dataPolarity", TextId::kDataPolarityLabel);
    QComboBox* oePolarity = combo("oePolarity", TextId::kOePolarityLabel);

    // The fixed lists: each item's data is its position, the value the screen keeps.
    SetItemTextIds(m_series, {TextId::kSeriesClassic, TextId::kSeriesK5, TextId::kSeriesK6});
    // The order is part of the stored data: the screen keeps the position, 0 for 9600 up to 3 for
    // 115200, so a new rate may only go at the end.
    m_baud->addItems(
        {QStringLiteral("9600"), QStringLiteral("28800"), QStringLiteral("57600"), QStringLiteral("115200")});
    // The screen keeps the position in this list, not the number in a port's name. The ports are
    // listed when the page is built, and having none is reported without stopping the build.
    const QStringList ports = CLedSerialPortList::Ports();
    m_port->addItems(ports);
    if (ports.isEmpty())
        GetNotifier()->StatusCode(0, LEDMSG_NO_SERIAL_PORT);
    SetItemTextIds(m_color, {TextId::kSingleColor, TextId::kDualColor});
    SetItemTextIds(dataPolarity, {TextId::kPolarityNegative, TextId::kPolarityPositive});
    SetItemTextIds(oePolarity, {TextId::kOeLow, TextId::kOeHigh});
    // Runs after the lists are filled, since it numbers the items they have. Model and
    // communication mode are left out because their items carry the real model and mode numbers as
    // data.
    for (QComboBox* c : {m_series, m_baud, m_port, m_color, dataPolarity, oePolarity})
        CFieldBinder::NumberItems(c);

    CFieldBinder& b = Binder();
    const auto screen = ScreenOf();
    b.Combo(m_series, FieldMember(screen, &CLedScreenObj::m_nCardSeries), kBlank).Then([this] {
        OnSeriesChosen();
    });
    // A model the lists do not offer is shown by its number and kept.
    b.Combo(m_model, FieldValue<int>{[this]() -> std::optional<int> {
                                         // Without a screen there is no value at all, which
                                         // differs from a model that is merely not listed.
                                         if (!m_pScreen)
                                             return std::nullopt;
                                         return m_pScreen->m_nCardModel;
                                     },
                                     [this](const int& model) {
                                         // The model goes through SetCardModel, and only if it is
                                         // listed, so a number shown just because the screen had
                                         // it is not written back.
                                         if (m_pScreen && CCardSizeLimits::IsListedModel(model))
                                             m_pScreen->SetCardModel(model);
                                     }})
        .BeforeLoad([this] { FillModels(); })
        .Then([this] { OnModelChosen(); });
    // The modes depend on the model, so the list is refilled before its value is loaded; otherwise
    // the value would be looked up among the previous model's modes.
    b.Combo(m_comm, FieldMember(screen, &CLedScreenObj::m_nCommMode),
            {[](const int& mode) { return CommModeText(mode); }})
        .BeforeLoad([this] { FillCommModes(); })
        .Then([this] { UpdateCommControls(); });
    b.Combo(m_port, FieldMember(screen, &CLedScreenObj::m_nComPort), kBlank);
    b.Combo(m_baud, FieldMember(screen, &CLedScreenObj::m_nBaudIndex), kBlank);
    b.Text(m_name, FieldMember(screen, &CLedScreenObj::m_strName)).Then([this] {
        if (m_pOwner && m_pScreen)
            m_pOwner->RenameCurrentScreenItem(m_pScreen->m_strName);
    });
    // The width limit depends on the colour type, so a width that fitted before may not fit now.
    // The height is left alone, because its limit takes no colour type.
    b.Combo(m_color, FieldMember(screen, &CLedScreenObj::m_nColorType), kBlank).Then([this] {
        int v = 0;
        if (CCardSizeLimits::ClampWidth(m_pScreen->m_nCardModel, m_pScreen->m_nHeight, m_pScreen->m_nWidth,
                                        m_pScreen->m_nColorType, v))
            m_pScreen->m_nWidth = v;
        ShowSize();
    });
    // This step corrects the number in the box, whereas the Then steps of the colour and the
    // height correct the width in the screen and show it again.
    b.Int(m_width, FieldMember(screen, &CLedScreenObj::m_nWidth), 0, 1 << 16).OnEdit([this] {
        ClampWidthStep();
    });
    // Height first, then the width at the new height.
    b.Int(m_height, FieldMember(screen, &CLedScreenObj::m_nHeight), 0, 1 << 16)
        .OnEdit([this] { ClampHeightStep(); })
        .Then([this] {
            // The width limit also depends on the height, so the width is checked again with the
            // new height in the screen.
            int v = 0;
            if (CCardSizeLimits::ClampWidth(m_pScreen->m_nCardModel, m_pScreen->m_nHeight,
                                            m_pScreen->m_nWidth, m_pScreen->m_nColorType, v))
                m_pScreen->m_nWidth = v;
            ShowSize();
        });
    b.Combo(dataPolarity, FieldMember(screen, &CLedScreenObj::m_nDataPolarity), kBlank);
    b.Combo(oePolarity, FieldMember(screen, &CLedScreenObj::m_nOePolarity), kBlank);
}

// Signals are blocked because clearing a list and adding its first item both change the current
// row, which could pass for a choice by the user and overwrite the screen's model. Without a
// screen the list stays empty.
void CLedScreenCommPara::FillModels()
{
    const QSignalBlocker block(m_model);
    m_model->clear();
    if (!m_pScreen)
        return;
    for (int model : CCardSizeLimits::ModelsOfSeries(m_pScreen->m_nCardSeries)) {
        // A model missing from the card table is offered under its number. The item's data is the
        // model number, so its position in the list does not matter.
        const tagCardModel* m = FindCardModel(model);
        m_model->addItem(m ? QString::fromLatin1(m->pszName) : QString::number(model), model);
    }
}

void CLedScreenCommPara::FillCommModes()
{
    const QSignalBlocker block(m_comm);
    m_comm->clear();
    if (!m_pScreen)
        return;
    const int model = m_pScreen->m_nCardModel;
    for (int mode : CCardSizeLimits::CommModes(model))
        m_comm->addItem(CommModeText(mode), mode);
    // A model with a fixed mode still shows it, but the user cannot change it.
    m_comm->setEnabled(!CCardSizeLimits::IsCommModeFixed(model));
}

// Port and baud are enabled for serial and GPRS mapping and greyed in other modes, with their
// stored values kept. The owner is given the screen to update its own displays, so call this only
// once the new mode is in the screen.
void CLedScreenCommPara::UpdateCommControls()
{
    if (!m_pScreen)
        return;
    const int mode = m_pScreen->m_nCommMode;
    const bool serial = mode == COMM_MODE_SERIAL || mode == COMM_MODE_GPRS_MAPPING;
    m_port->setEnabled(serial);
    m_baud->setEnabled(serial);
    if (m_pOwner) {
        m_pOwner->ShowCardPerformance(m_pScreen);
        m_pOwner->UpdateCommTab(m_pScreen);
    }
}

// Does nothing until there is a screen and the page has been created, because the controls do not
// exist before that.
void CLedScreenCommPara::LoadScreen()
{
    if (!m_pScreen || !IsCreated())
        return;
    Binder().Load();
    ShowCardCapability();
    UpdateCommControls();
}

// Copies the screen's size into the boxes; call it after the clamped values have been written to
// the screen.
void CLedScreenCommPara::ShowSize()
{
    Binder().Load(m_width);
    Binder().Load(m_height);
}

void CLedScreenCommPara::OnSeriesChosen()
{
    CLedScreenObj* s = m_pScreen;
    // A new series starts with its first model. If that is not a listed one, the screen keeps the
    // model it had.
    const int model = CCardSizeLimits::ModelAtIndex(s->m_nCardSeries, 0);
    if (CCardSizeLimits::IsListedModel(model))
        s->SetCardModel(model);
    Binder().Load(m_model);
    // Takes the first mode the model offers, or keeps the present one if it offers none. With UDP
    // first and serial second, a screen set to serial changes to UDP.
    s->m_nCommMode = CCardSizeLimits::CommModes(model).value(0, s->m_nCommMode);
    Binder().Load(m_comm);
    // Width first, then height.
    int v = 0;
    if (CCardSizeLimits::ClampWidth(model, s->m_nHeight, s->m_nWidth, s->m_nColorType, v))
        s->m_nWidth = v;
    if (CCardSizeLimits::ClampHeight(model, s->m_nHeight, v))
        s->m_nHeight = v;
    ShowSize();
    ShowCardCapability();
    UpdateCommControls();
}

void CLedScreenCommPara::OnModelChosen()
{
    CLedScreenObj* s = m_pScreen;
    // The mode goes back to the model's first one even if the new model also offers the mode in
    // use.
    s->m_nCommMode = CCardSizeLimits::CommModes(s->m_nCardModel).value(0, s->m_nCommMode);
    Binder().Load(m_comm);
    // Height first, then width at the new height.
    CCardSizeLimits::ClampSize(s->m_nCardModel, s->m_nColorType, s->m_nWidth, s->m_nHeight);
    // ClampSize changes the screen's fields in place, so the boxes show the old size until this
    // call.
    ShowSize();
    ShowCardCapability();
    UpdateCommControls();
}

// Checks the number now in the box against the height and colour type held by the screen. The
// correction is made with signals blocked, so that it does not count as another edit and come back
// here.
void CLedScreenCommPara::ClampWidthStep()
{
    int v = 0;
    if (CCardSizeLimits::ClampWidth(m_pScreen->m_nCardModel, m_pScreen->m_nHeight, m_width->value(),
                                    m_pScreen->m_nColorType, v)) {
        const QSignalBlocker block(m_width);
        m_width->setValue(v);
    }
}

// Limits the height alone; the width follows in the binding's Then step, which reads the height
// from the screen.
void CLedScreenCommPara::ClampHeightStep()
{
    int v = 0;
    if (CCardSizeLimits::ClampHeight(m_pScreen->m_nCardModel, m_height->value(), v)) {
        const QSignalBlocker block(m_height);
        m_height->setValue(v);
    }
}
