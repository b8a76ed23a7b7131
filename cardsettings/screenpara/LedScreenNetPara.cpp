/*
 * Edits the card's address and port, which reach the screen by two routes. Typed values go through
 * the binder: the address waits for the confirm button or a port change. Values from the network
 * and modify-IP dialogs pass the checks of TakeConfirmed, which writes them to the screen and
 * reloads the page.
 */
#include "cardsettings/screenpara/LedScreenNetPara.h"

#include "cardsettings/LedNetPageHooks.h"
#include "forms/FieldBinder.h"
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

void CLedScreenNetPara::BuildPage(QWidget* body)
{
    auto* f = new QFormLayout(body);
    auto label = [&](int textId) {
        auto* l = new QLabel(body);
        SetTextId(l, textId);
        return l;
    };
    m_ip = new QLineEdit(body);
    m_ip->setObjectName(QStringLiteral("cardIp"));
    // Each part is at most 255 and each is optional, so unfinished input such as "192.168."
    // matches too, while "256" does not.
    m_ip->setValidator(new QRegularExpressionValidator(
        QRegularExpression(
            QStringLiteral("^((25[0-5]|2[0-4]\\d|1?\\d?\\d)\\.){0,3}(25[0-5]|2[0-4]\\d|1?\\d?\\d)?$")),
        m_ip));
    f->addRow(label(TextId::kCardIpLabel), m_ip);
    m_port = new QSpinBox(body);
    m_port->setObjectName(QStringLiteral("cardPort"));
    m_port->setRange(0, 65535);
    // Without tracking, a typed port counts once it is complete; otherwise typing 5005 would
    // report 5, 50 and 500 on the way and store the address each time.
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

    const auto screen = ScreenOf();
    // The address typed is the screen's once it is confirmed.
    Binder()
        .Text(m_ip, FieldMember(screen, &CLedScreenObj::m_strIpAddress))
        .WritesOn(CFieldBinder::Field::Writes::OnStore);
    // A port change takes the address typed along.
    Binder().Int(m_port, FieldMember(screen, &CLedScreenObj::m_nPort), 0, 65535).OnEdit([this] {
        // The port is brought into range first, then the typed address is stored with it.
        StepPort();
        Binder().Store(m_ip);
    });

    connect(m_confirm, &QPushButton::clicked, this, [this] { Binder().Store(); });
    connect(m_network, &QPushButton::clicked, this, [this] { OnNetworkConfig(); });
    connect(m_modify, &QPushButton::clicked, this, [this] { OnModifyIp(); });
}

void CLedScreenNetPara::StepPort()
{
    // One step of the spin buttons from the port shown stays within the range; a typed
    // number does not.
    if (!m_pScreen)
        return;
    const int value = m_port->value();
    // The screen must still hold the port from before the change here, as the comparison tells a
    // step from a typed number. From 9000, a step up to 9001 goes back to 9000; 80 typed over 5005
    // stays 80.
    if (qAbs(value - m_pScreen->m_nPort) != 1)
        return;
    const int port = qBound(kMinSpinPort, value, kMaxSpinPort);
    if (port != value) {
        // Blocked so that the correction does not count as another edit and enter this method
        // again.
        const QSignalBlocker block(m_port);
        m_port->setValue(port);
    }
}

void CLedScreenNetPara::TakeConfirmed(const QString& ip, int port)
{
    // An IPv6 address, or the port 0 the callers start with, leaves the screen as it was. The
    // highest port taken is 65535.
    if (!m_pScreen || QHostAddress(ip).protocol() != QAbstractSocket::IPv4Protocol || port <= 0 ||
        port > 65535)
        return;
    m_pScreen->m_strIpAddress = ip;
    m_pScreen->m_nPort = port;
    // Reloading replaces the text still in the edit with the confirmed address.
    LoadScreen();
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
    QString ip;
    int port = 0;
    // The dialog gets the stored port but the address as typed, which may not be confirmed yet.
    if (CLedNetPageHooks::RunModifyIp(window(), m_pScreen, m_pScreen->m_nPort, m_ip->text(), ip, port))
        TakeConfirmed(ip, port);
}
