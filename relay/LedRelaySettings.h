#pragma once

#include <QString>
#include <QStringList>

// What the relay runs with, from its INI file (relay.ini in the data folder unless given),
// section [Relay]:
//   ClientIp, ClientPort     where the program's data-centre clients connect ("127.0.0.1", 5005)
//   ModemIp, ModemPort       where the modems connect ("127.0.0.1", 5006); only these
//                            addresses are bound
//   UserId, Password         the credentials clients must present ("1001", "0000")
//   CertFile, KeyFile        PEM certificate and key: when both load, clients speak TLS only
//   AllowedTerminals         terminal ids that may register, separated by ';'
//   RegisterTimeoutMs        a modem or client must register or authenticate within (10000)
//   IdleTimeoutMs            a registered modem silent this long is dropped (90000)
//   AuthFailDelayMs          the pause before a refused client hears of it (2000)
//   VirtualPorts             1 (default): one pseudo-terminal per registered terminal
//   PortFolder               where the pseudo-terminals are linked by terminal id
//                            (GprsPorts in the data folder)
struct CLedRelaySettings
{
    QString clientAddress = QStringLiteral("127.0.0.1");
    int clientPort = 5005;
    QString modemAddress = QStringLiteral("127.0.0.1");
    int modemPort = 5006;
    QString userId = QStringLiteral("1001");
    QString password = QStringLiteral("0000");
    QString certFile;
    QString keyFile;
    QStringList allowed;
    int registerTimeoutMs = 10000;
    int idleTimeoutMs = 90000;
    int authFailDelayMs = 2000;
    bool virtualPorts = true;
    QString portFolder;

    static CLedRelaySettings FromIni(const QString& path);
};
