/*
 * Builds the GPRS page and ties its controls to two stores: the edited screen, and the link
 * settings behind CLedGprsSettings. BuildPage makes the controls, fills the lists and then
 * declares one field per control; the fields carry values both ways from then on. The mapping mode
 * steers the rest of the page: after a load and after a change of mode, EnableMappingControls
 * decides which controls can be used.
 */
#include "cardsettings/screenpara/LedScreenGprsPara.h"

#include "cardsettings/LedNetPageHooks.h"
#include "comm/gprs/LedGprsSettings.h"
#include "comm/transport/LedSerialPortList.h"
#include "forms/FieldBinder.h"
#include "forms/LedWidgetText.h"
#include "model/LedScreenObj.h"
#include "platform/TextIds.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A stored value no item of a fixed list holds shows as a blank item.
const ShownInstead<int> kBlank{[](const int&) { return QString(); }};

// One of the link's three shared numbers, in the units and bounds the GPRS link uses them
// with; writing one writes the three.
struct tagTiming
{
    int dataLen, replyWait, delay;

    // Wait and delay are kept in milliseconds and edited in whole seconds, so 2500 ms reads as 2.
    // The data length is taken over without conversion.
    static tagTiming Stored()
    {
        return {CLedGprsSettings::RawDataLen(), int(CLedGprsSettings::ReplyWaitMs() / 1000),
                int(CLedGprsSettings::DelayMs() / 1000)};
    }
};

} // namespace

CLedScreenGprsPara::CLedScreenGprsPara(QWidget* parent) : CLedScreenParaBaseDlg(parent)
{
    setObjectName(QStringLiteral("gprsPage"));
}

void CLedScreenGprsPara::BuildPage(QWidget* body)
{
    auto* v = new QVBoxLayout(body);
    auto group = [&](int textId) {
        auto* g = new QGroupBox(body);
        SetTextId(g, textId);
        v->addWidget(g);
        return new QFormLayout(g);
    };
    auto label = [&](int textId) {
        auto* l = new QLabel(body);
        SetTextId(l, textId);
        return l;
    };
    auto withUnit = [&](QLineEdit* edit, int unitId) {
        auto* w = new QWidget(body);
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(edit);
        h->addWidget(label(unitId));
        return w;
    };
    QFormLayout* f = group(TextId::kGprsMappingGroup);
    m_mapping = new QComboBox(body);
    m_mapping->setObjectName(QStringLiteral("mapping"));
    f->addRow(label(TextId::kMappingMode), m_mapping);
    m_dataLen = new QLineEdit(body);
    m_dataLen->setObjectName(QStringLiteral("dataLen"));
    f->addRow(label(TextId::kDataLenLabel), withUnit(m_dataLen, TextId::kBytesUnit));
    auto* delay = new QLineEdit(body);
    delay->setObjectName(QStringLiteral("delay"));
    f->addRow(label(TextId::kDelayLabel), withUnit(delay, TextId::kSecondsUnit));
    auto* wait = new QLineEdit(body);
    wait->setObjectName(QStringLiteral("returnWait"));
    f->addRow(label(TextId::kReturnWaitLabel), withUnit(wait, TextId::kSecondsUnit));
    f = group(TextId::kVirtualSerialGroup);
    m_port = new QComboBox(body);
    m_port->setObjectName(QStringLiteral("comPort"));
    f->addRow(label(TextId::kCommPortLabel), m_port);
    m_baud = new QComboBox(body);
    m_baud->setObjectName(QStringLiteral("baud"));
    f->addRow(label(TextId::kBaudLabel), m_baud);
    f = group(TextId::kNetworkModeGroup);
    m_imei = new QLineEdit(body);
    m_imei->setObjectName(QStringLiteral("imei"));
    f->addRow(label(TextId::kTerminalImei), m_imei);
    m_server = new QPushButton(body);
    m_server->setObjectName(QStringLiteral("gprsServer"));
    SetTextId(m_server, TextId::kGprsServerSettings);
    f->addRow(m_server);
    v->addStretch();

    // The order counts: EnableMappingControls takes 0 as serial and 1 as network.
    SetItemTextIds(m_mapping, {TextId::kSerialComm, TextId::kNetworkComm});
    // The screen keeps which item was chosen, not the rate itself, so a rate inserted in the
    // middle would change what stored choices mean.
    m_baud->addItems(
        {QStringLiteral("9600"), QStringLiteral("28800"), QStringLiteral("57600"), QStringLiteral("115200")});
    // The ports are listed once, when the page is built. A stored port that is not among them
    // shows as a blank item through kBlank.
    m_port->addItems(CLedSerialPortList::Ports());
    for (QComboBox* c : {m_mapping, m_baud, m_port})
        CFieldBinder::NumberItems(c);

    CFieldBinder& b = Binder();
    // A callable, not a pointer: the fields ask for the screen each time, so they follow SetScreen
    // without being declared again.
    const auto screen = ScreenOf();
    // The follow-up step reads the mode from the screen and not from the combo box, so it has to
    // run after the field has written the new mode.
    b.Combo(m_mapping, FieldMember(screen, &CLedScreenObj::m_nMappingMode), kBlank).Then([this] {
        EnableMappingControls();
    });
    b.Combo(m_port, FieldMember(screen, &CLedScreenObj::m_nComPort), kBlank);
    b.Combo(m_baud, FieldMember(screen, &CLedScreenObj::m_nBaudIndex), kBlank);
    b.Text(m_imei, FieldMember(screen, &CLedScreenObj::m_strTerminalImei));
    // The link's numbers, written when an edit is left or confirmed.
    auto timing = [this](int tagTiming::*part) {
        // These numbers belong to no single screen, yet they read as absent while there is no
        // screen, like the other fields of the page.
        return FieldValue<int>{[this, part]() -> std::optional<int> {
                                   if (!m_pScreen)
                                       return std::nullopt;
                                   return tagTiming::Stored().*part;
                               },
                               [part](const int& value) {
                                   // The setter takes all three numbers together, so the other two
                                   // are read afresh and passed back. With 1000, 5 and 2 stored, a
                                   // new delay of 3 writes 1000, 5 and 3.
                                   tagTiming t = tagTiming::Stored();
                                   t.*part = value;
                                   CLedGprsSettings::SetLinkTiming(t.dataLen, t.replyWait, t.delay);
                               }};
    };
    using Writes = CFieldBinder::Field::Writes;
    b.Int(m_dataLen, timing(&tagTiming::dataLen), int(CLedGprsSettings::kMinDataLen),
          int(CLedGprsSettings::kMaxDataLen))
        .WritesOn(Writes::OnFinish);
    b.Int(delay, timing(&tagTiming::delay), 0, int(CLedGprsSettings::kMaxDelaySeconds))
        .WritesOn(Writes::OnFinish);
    b.Int(wait, timing(&tagTiming::replyWait), 0, int(CLedGprsSettings::kMaxReplyWaitSeconds))
        .WritesOn(Writes::OnFinish);

    connect(m_server, &QPushButton::clicked, this, [this] { CLedNetPageHooks::RunGprsServer(window()); });
}

// Mode 0 opens the port and rate, mode 1 the IMEI and the server button. With another stored
// value, such as 2, all four controls are disabled.
void CLedScreenGprsPara::EnableMappingControls()
{
    if (!m_pScreen)
        return;
    const bool network = m_pScreen->m_nMappingMode == 1;
    const bool serial = m_pScreen->m_nMappingMode == 0;
    m_server->setEnabled(network);
    m_imei->setEnabled(network);
    m_port->setEnabled(serial);
    m_baud->setEnabled(serial);
}

// Repeats the base's load and then sets the enabled state for this screen's mode, since the screen
// shown before may have had the other one.
void CLedScreenGprsPara::LoadScreen()
{
    if (!m_pScreen || !IsCreated())
        return;
    Binder().Load();
    EnableMappingControls();
}
