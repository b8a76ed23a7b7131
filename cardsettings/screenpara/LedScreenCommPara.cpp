#include "cardsettings/screenpara/LedScreenCommPara.h"

#include "carddata/CardModel.h"
#include "carddata/CardSizeLimits.h"
#include "cardsettings/screenpara/LedScreenParaHost.h"
#include "comm/protocol/LedStatusCodes.h"
#include "comm/transport/LedSerialPortList.h"
#include "forms/DataExchange.h"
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

} // namespace

CLedScreenCommPara::CLedScreenCommPara(QWidget* parent) : CLedScreenParaBaseDlg(parent)
{
    setObjectName(QStringLiteral("displayPage"));
}

void CLedScreenCommPara::BuildControls(QWidget* body)
{
    auto* form = new QFormLayout(body);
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
    m_dataPolarity = combo("dataPolarity", TextId::kDataPolarityLabel);
    m_oePolarity = combo("oePolarity", TextId::kOePolarityLabel);

    connect(m_series, &QComboBox::activated, this, [this] { OnSeriesChange(); });
    connect(m_model, &QComboBox::activated, this, [this] { OnModelChange(); });
    connect(m_comm, &QComboBox::activated, this, [this] { OnCommModeChange(); });
    connect(m_color, &QComboBox::activated, this, [this] { OnColorTypeChange(); });
    for (QComboBox* c : {m_port, m_baud, m_dataPolarity, m_oePolarity})
        connect(c, &QComboBox::activated, this, [this, c] { OnControlChange(c); });
    connect(m_name, &QLineEdit::textEdited, this, [this] { OnNameChange(); });
    connect(m_width, &QSpinBox::valueChanged, this, [this](int v) { OnWidthStep(v); });
    connect(m_height, &QSpinBox::valueChanged, this, [this](int v) { OnHeightStep(v); });
}

int CLedScreenCommPara::InitControls()
{
    SetItemTextIds(m_series, {TextId::kSeriesClassic, TextId::kSeriesK5, TextId::kSeriesK6});
    m_baud->addItems(
        {QStringLiteral("9600"), QStringLiteral("28800"), QStringLiteral("57600"), QStringLiteral("115200")});
    const QStringList ports = CLedSerialPortList::Ports();
    m_port->addItems(ports);
    if (ports.isEmpty())
        GetNotifier()->StatusCode(0, LEDMSG_NO_SERIAL_PORT);
    SetItemTextIds(m_color, {TextId::kSingleColor, TextId::kDualColor});
    SetItemTextIds(m_dataPolarity, {TextId::kPolarityNegative, TextId::kPolarityPositive});
    SetItemTextIds(m_oePolarity, {TextId::kOeLow, TextId::kOeHigh});
    FillModels();
    return 0;
}

void CLedScreenCommPara::DoDataExchange(CDataExchange& dx)
{
    dx.ComboIndex(m_series, m_nSeries);
    dx.ComboData(m_model, m_nModel);
    dx.ComboData(m_comm, m_nCommMode);
    dx.ComboIndex(m_port, m_nComPort);
    dx.ComboIndex(m_baud, m_nBaudIndex);
    dx.Text(m_name, m_strName);
    dx.ComboIndex(m_color, m_nColorType);
    dx.Int(m_width, m_nWidth, 0, 1 << 16);
    dx.Int(m_height, m_nHeight, 0, 1 << 16);
    dx.ComboIndex(m_dataPolarity, m_nDataPolarity);
    dx.ComboIndex(m_oePolarity, m_nOePolarity);
}

void CLedScreenCommPara::FillModels()
{
    const QSignalBlocker block(m_model);
    m_model->clear();
    for (int model : CCardSizeLimits::ModelsOfSeries(m_nSeries)) {
        const tagCardModel* m = FindCardModel(model);
        m_model->addItem(m ? QString::fromLatin1(m->pszName) : QString::number(model), model);
    }
}

void CLedScreenCommPara::FillCommModes()
{
    const QSignalBlocker block(m_comm);
    m_comm->clear();
    for (int mode : CCardSizeLimits::CommModes(m_nModel))
        m_comm->addItem(CommModeText(mode), mode);
    m_comm->setEnabled(!CCardSizeLimits::IsCommModeFixed(m_nModel));
    // A stored mode the list lacks shows no selection and stays as it is.
    m_comm->setCurrentIndex(m_comm->findData(m_nCommMode));
}

void CLedScreenCommPara::UpdateCommControls()
{
    const bool serial = m_nCommMode == COMM_MODE_SERIAL || m_nCommMode == COMM_MODE_GPRS_MAPPING;
    m_port->setEnabled(serial);
    m_baud->setEnabled(serial);
    if (m_pOwner) {
        m_pOwner->ShowCardPerformance(m_pScreen);
        m_pOwner->UpdateCommTab(m_pScreen);
    }
}

void CLedScreenCommPara::ExchangeScreen(bool toPage)
{
    CLedScreenObj* s = m_pScreen;
    if (!s || !IsCreated())
        return;
    if (toPage) {
        m_nSeries = s->m_nCardSeries;
        m_nModel = s->m_nCardModel;
        m_nCommMode = s->m_nCommMode;
        m_nComPort = s->m_nComPort;
        m_nBaudIndex = s->m_nBaudIndex;
        m_strName = s->m_strName;
        m_nColorType = s->m_nColorType;
        m_nWidth = s->m_nWidth;
        m_nHeight = s->m_nHeight;
        m_nDataPolarity = s->m_nDataPolarity;
        m_nOePolarity = s->m_nOePolarity;
        FillModels();
        UpdateData(false);
        FillCommModes();
        ShowCardCapability();
        UpdateCommControls();
        return;
    }
    if (CCardSizeLimits::IsListedModel(m_nModel))
        s->SetCardModel(m_nModel);
    else
        s->m_nCardSeries = m_nSeries;
    s->m_nCommMode = m_nCommMode;
    s->m_nComPort = m_nComPort;
    s->m_nBaudIndex = m_nBaudIndex;
    s->m_strName = m_strName;
    s->m_nColorType = m_nColorType;
    s->m_nWidth = m_nWidth;
    s->m_nHeight = m_nHeight;
    s->m_nDataPolarity = m_nDataPolarity;
    s->m_nOePolarity = m_nOePolarity;
}

void CLedScreenCommPara::ShowSize()
{
    const QSignalBlocker bw(m_width), bh(m_height);
    m_width->setValue(m_nWidth);
    m_height->setValue(m_nHeight);
}

void CLedScreenCommPara::OnSeriesChange()
{
    UpdateData(true, m_series);
    FillModels();
    m_nModel = CCardSizeLimits::ModelAtIndex(m_nSeries, 0);
    m_model->setCurrentIndex(0);
    m_nCommMode = CCardSizeLimits::CommModes(m_nModel).value(0, m_nCommMode);
    FillCommModes();
    // Width first, then height.
    int v = 0;
    if (CCardSizeLimits::ClampWidth(m_nModel, m_nHeight, m_nWidth, m_nColorType, v))
        m_nWidth = v;
    if (CCardSizeLimits::ClampHeight(m_nModel, m_nHeight, v))
        m_nHeight = v;
    ShowSize();
    ExchangeScreen(false);
    ShowCardCapability();
    UpdateCommControls();
}

void CLedScreenCommPara::OnModelChange()
{
    UpdateData(true, m_model);
    m_nCommMode = CCardSizeLimits::CommModes(m_nModel).value(0, m_nCommMode);
    FillCommModes();
    // Height first, then width at the new height.
    CCardSizeLimits::ClampSize(m_nModel, m_nColorType, m_nWidth, m_nHeight);
    ShowSize();
    ExchangeScreen(false);
    ShowCardCapability();
    UpdateCommControls();
}

void CLedScreenCommPara::OnCommModeChange()
{
    UpdateData(true, m_comm);
    ExchangeScreen(false);
    UpdateCommControls();
}

void CLedScreenCommPara::OnColorTypeChange()
{
    UpdateData(true, m_color);
    int v = 0;
    if (CCardSizeLimits::ClampWidth(m_nModel, m_nHeight, m_nWidth, m_nColorType, v))
        m_nWidth = v;
    ShowSize();
    ExchangeScreen(false);
}

void CLedScreenCommPara::OnNameChange()
{
    UpdateData(true, m_name);
    if (m_pOwner)
        m_pOwner->RenameCurrentScreenItem(m_strName);
    ExchangeScreen(false);
}

void CLedScreenCommPara::OnWidthStep(int value)
{
    int w = value;
    int v = 0;
    if (CCardSizeLimits::ClampWidth(m_nModel, m_nHeight, w, m_nColorType, v))
        w = v;
    m_nWidth = w;
    ShowSize();
    ExchangeScreen(false);
}

void CLedScreenCommPara::OnHeightStep(int value)
{
    int h = value;
    int v = 0;
    if (CCardSizeLimits::ClampHeight(m_nModel, h, v))
        h = v;
    m_nHeight = h;
    if (CCardSizeLimits::ClampWidth(m_nModel, m_nHeight, m_nWidth, m_nColorType, v))
        m_nWidth = v;
    ShowSize();
    ExchangeScreen(false);
}
