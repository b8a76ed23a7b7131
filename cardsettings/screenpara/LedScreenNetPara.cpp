#include "cardsettings/screenpara/LedScreenNetPara.h"

#include "cardsettings/LedNetPageHooks.h"
#include "forms/DataExchange.h"
#include "forms/LedWidgetText.h"
#include "model/LedScreenObj.h"
#include "platform/TextIds.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSpinBox>

CLedScreenNetPara::CLedScreenNetPara(QWidget* parent) : CLedScreenParaBaseDlg(parent)
{
    setObjectName(QStringLiteral("networkPage"));
}

void CLedScreenNetPara::BuildControls(QWidget* body)
{
    auto* f = new QFormLayout(body);
    auto label = [&](int textId) {
        auto* l = new QLabel(body);
        SetTextId(l, textId);
        return l;
    };
    m_ip = new QLineEdit(body);
    m_ip->setObjectName(QStringLiteral("cardIp"));
    m_ip->setValidator(new QRegularExpressionValidator(
        QRegularExpression(
            QStringLiteral("^((25[0-5]|2[0-4]\\d|1?\\d?\\d)\\.){0,3}(25[0-5]|2[0-4]\\d|1?\\d?\\d)?$")),
        m_ip));
    f->addRow(label(TextId::kCardIpLabel), m_ip);
    m_port = new QSpinBox(body);
    m_port->setObjectName(QStringLiteral("cardPort"));
    m_port->setRange(0, 65535);
    m_port->setKeyboardTracking(false);
    f->addRow(label(TextId::kPortNumber), m_port);
    auto* buttons = new QHBoxLayout;
    auto button = [&](const char* name, int textId) {
        auto* b = new QPushButton(body);
        b->setObjectName(QLatin1String(name));
        SetTextId(b, textId);
        buttons->addWidget(b);
        return b;
    };
    m_confirm = button("confirmIp", TextId::kConfirmChange);
    m_network = button("networkConfig", TextId::kMenuNetworkConfig);
    m_modify = button("modifyIp", TextId::kModifyCurrentIp);
    f->addRow(buttons);

    connect(m_port, &QSpinBox::valueChanged, this, [this](int v) { OnPortChanged(v); });
    connect(m_confirm, &QPushButton::clicked, this, [this] {
        if (UpdateData(true))
            ExchangeScreen(false);
    });
    connect(m_network, &QPushButton::clicked, this, [this] { OnNetworkConfig(); });
    connect(m_modify, &QPushButton::clicked, this, [this] { OnModifyIp(); });
}

void CLedScreenNetPara::DoDataExchange(CDataExchange& dx)
{
    dx.Text(m_ip, m_strIp);
    dx.Int(m_port, m_nPort, 0, 65535);
}

void CLedScreenNetPara::ExchangeScreen(bool toPage)
{
    CLedScreenObj* s = m_pScreen;
    if (!s || !IsCreated())
        return;
    if (toPage) {
        m_strIp = s->m_strIpAddress;
        m_nPort = s->m_nPort;
        m_nShownPort = m_nPort;
        UpdateData(false);
        return;
    }
    s->m_nPort = m_nPort;
    s->m_strIpAddress = m_strIp;
}

void CLedScreenNetPara::OnPortChanged(int value)
{
    // One step of the spin buttons stays within the range; a typed number does not.
    int port = value;
    if (qAbs(value - m_nShownPort) == 1)
        port = qBound(kMinSpinPort, value, kMaxSpinPort);
    m_nShownPort = port;
    if (port != value) {
        const QSignalBlocker block(m_port);
        m_port->setValue(port);
    }
    m_nPort = port;
    UpdateData(true, m_ip);
    ExchangeScreen(false);
}

void CLedScreenNetPara::TakeConfirmed(const QString& ip, int port)
{
    if (QHostAddress(ip).protocol() != QAbstractSocket::IPv4Protocol || port <= 0 || port > 65535)
        return;
    m_strIp = ip;
    m_nPort = port;
    m_nShownPort = port;
    UpdateData(false);
    ExchangeScreen(false);
}

void CLedScreenNetPara::OnNetworkConfig()
{
    if (!m_pScreen || !CLedNetPageHooks::AskAdvancedCode(window()))
        return;
    QString ip;
    int port = 0;
    if (CLedNetPageHooks::RunNetworkConfig(window(), m_pScreen->m_nCardSeries, m_ip->text(), ip, port))
        TakeConfirmed(ip, port);
}

void CLedScreenNetPara::OnModifyIp()
{
    if (!m_pScreen)
        return;
    UpdateData(true, m_port);
    QString ip;
    int port = 0;
    if (CLedNetPageHooks::RunModifyIp(window(), m_pScreen, m_nPort, m_ip->text(), ip, port))
        TakeConfirmed(ip, port);
}
