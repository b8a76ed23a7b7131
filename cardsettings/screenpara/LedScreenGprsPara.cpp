#include "cardsettings/screenpara/LedScreenGprsPara.h"

#include "cardsettings/LedNetPageHooks.h"
#include "comm/gprs/LedGprsSettings.h"
#include "comm/transport/LedSerialPortList.h"
#include "forms/DataExchange.h"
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

CLedScreenGprsPara::CLedScreenGprsPara(QWidget* parent) : CLedScreenParaBaseDlg(parent)
{
    setObjectName(QStringLiteral("gprsPage"));
}

void CLedScreenGprsPara::BuildControls(QWidget* body)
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
    m_delay = new QLineEdit(body);
    m_delay->setObjectName(QStringLiteral("delay"));
    f->addRow(label(TextId::kDelayLabel), withUnit(m_delay, TextId::kSecondsUnit));
    m_wait = new QLineEdit(body);
    m_wait->setObjectName(QStringLiteral("returnWait"));
    f->addRow(label(TextId::kReturnWaitLabel), withUnit(m_wait, TextId::kSecondsUnit));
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

    connect(m_mapping, &QComboBox::activated, this, [this] {
        OnControlChange(m_mapping);
        EnableMappingControls();
    });
    for (QComboBox* c : {m_port, m_baud})
        connect(c, &QComboBox::activated, this, [this, c] { OnControlChange(c); });
    connect(m_imei, &QLineEdit::textEdited, this, [this] { OnControlChange(m_imei); });
    for (QLineEdit* e : {m_dataLen, m_delay, m_wait})
        connect(e, &QLineEdit::editingFinished, this, [this, e] { CommitTiming(e); });
    connect(m_server, &QPushButton::clicked, this, [this] { CLedNetPageHooks::RunGprsServer(window()); });
}

int CLedScreenGprsPara::InitControls()
{
    SetItemTextIds(m_mapping, {TextId::kSerialComm, TextId::kNetworkComm});
    m_baud->addItems(
        {QStringLiteral("9600"), QStringLiteral("28800"), QStringLiteral("57600"), QStringLiteral("115200")});
    m_port->addItems(CLedSerialPortList::Ports());
    return 0;
}

void CLedScreenGprsPara::DoDataExchange(CDataExchange& dx)
{
    dx.ComboIndex(m_mapping, m_nMappingMode);
    dx.ComboIndex(m_port, m_nComPort);
    dx.ComboIndex(m_baud, m_nBaudIndex);
    dx.Text(m_imei, m_strImei);
    dx.Int(m_dataLen, m_nDataLen, int(CLedGprsSettings::kMinDataLen), int(CLedGprsSettings::kMaxDataLen));
    dx.Int(m_delay, m_nDelay, 0, int(CLedGprsSettings::kMaxDelaySeconds));
    dx.Int(m_wait, m_nReturnWait, 0, int(CLedGprsSettings::kMaxReplyWaitSeconds));
}

void CLedScreenGprsPara::EnableMappingControls()
{
    const bool network = m_nMappingMode == 1;
    const bool serial = m_nMappingMode == 0;
    m_server->setEnabled(network);
    m_imei->setEnabled(network);
    m_port->setEnabled(serial);
    m_baud->setEnabled(serial);
}

void CLedScreenGprsPara::ExchangeScreen(bool toPage)
{
    CLedScreenObj* s = m_pScreen;
    if (!s || !IsCreated())
        return;
    if (toPage) {
        m_nMappingMode = s->m_nMappingMode;
        m_nComPort = s->m_nComPort;
        m_nBaudIndex = s->m_nBaudIndex;
        m_strImei = s->m_strTerminalImei;
        // The shared values, in the units and bounds the GPRS link uses them with.
        m_nDataLen = CLedGprsSettings::RawDataLen();
        m_nDelay = int(CLedGprsSettings::DelayMs() / 1000);
        m_nReturnWait = int(CLedGprsSettings::ReplyWaitMs() / 1000);
        UpdateData(false);
        EnableMappingControls();
        return;
    }
    s->m_nMappingMode = m_nMappingMode;
    s->m_nComPort = m_nComPort;
    s->m_nBaudIndex = m_nBaudIndex;
    s->m_strTerminalImei = m_strImei;
}

void CLedScreenGprsPara::CommitTiming(QLineEdit* edit)
{
    if (!m_pScreen || !UpdateData(true, edit))
        return;
    CLedGprsSettings::SetLinkTiming(m_nDataLen, m_nReturnWait, m_nDelay);
}
