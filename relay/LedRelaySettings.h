#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

// What the relay runs with, from its INI file (relay.ini in the data folder unless given).
//
// Section [Relay]:
//   ClientIp, ClientPort     where the program's data-centre clients connect ("127.0.0.1", 5005)
//   ModemIp, ModemPort       where the modems connect ("127.0.0.1", 5006); only these
//                            addresses are bound
//   UserId, Password         the credentials clients must present; no defaults: without
//                            both the relay does not start. Never logged
//   CertFile, KeyFile        PEM certificate and its key: when given, clients speak TLS only
//                            (1.2 with ECDHE suites, or 1.3); a key that does not belong to
//                            the certificate stops the relay from starting
//   RegisterTimeoutMs        a modem or client must register or authenticate within (10000)
//   IdleTimeoutMs            a registered modem silent this long is dropped (90000)
//   AuthFailDelayMs          the pause before a refused client or modem hears of it (2000);
//                            it doubles with each failure from the same address, up to 60 s
//   MaxConnections           connections held in all, clients and modems (0, the default:
//                            as many as the descriptor limit allows, three descriptors a
//                            modem with its virtual port; a larger value is used as given)
//   MaxPerSource             connections held from one address (an IPv6 /64) (256)
//   MaxPending               connections not yet authenticated or registered, in all (128)
//   MaxPendingPerSource      the same from one address (8)
//   ClientQueueBytes         what may wait to go out to one client (1048576): past it the
//                            relay reads no more from that client, and drops (and counts)
//                            terminal data for it
//   VirtualPorts             1 (default): one pseudo-terminal per registered terminal
//   PortFolder               where the pseudo-terminals are linked by terminal id
//                            (GprsPorts in the data folder); it belongs to this relay: links
//                            left there are removed at start
//
// Section [Terminals], the allow-list: one line per terminal, "<terminal id> = <secret>"
// (the secret 1..64 bytes, what the modem's registration carries). An id without a secret
// is not admitted. Secrets are never logged.
struct CLedRelaySettings
{
    QString clientAddress = QStringLiteral("127.0.0.1");
    int clientPort = 5005;
    QString modemAddress = QStringLiteral("127.0.0.1");
    int modemPort = 5006;
    QString userId;
    QString password;
    QString certFile;
    QString keyFile;
    QHash<QString, QByteArray> terminals;
    int registerTimeoutMs = 10000;
    int idleTimeoutMs = 90000;
    int authFailDelayMs = 2000;
    int maxConnections = 0;
    int maxPerSource = 256;
    int maxPending = 128;
    int maxPendingPerSource = 8;
    int clientQueueBytes = 1 << 20;
    bool virtualPorts = true;
    QString portFolder;

    static CLedRelaySettings FromIni(const QString& path);
};
