#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>

// The GPRS settings in SysConfig.ini of the data folder, read where they are used.
//
// [RZ_GPRS], the data-centre link and the GPRS transports:
//   Ip, Port          the relay (data centre): "192.168.0.100", 5005; the whole address is used
//   UserId, Password  the data-centre credentials, 4 decimal digits each ("1001", "0000");
//                     never logged or shown
//   Tls               1: the link runs over TLS (the relay has a certificate); default 0
//   CaFile            a certificate file the relay's certificate must chain to (TLS only);
//                     empty: the system's certificate authorities
//   DelayTime         pause after a block, seconds (default 2, at most 60)
//   ReturnWaitTime    wait for an answer, seconds (default 30, at most 600)
//   DataLen           block length in bytes (default 1017, used within 8..1492)
//   OnlineWaitMs      bound of the online query (default 5000, at most 60000)
//
// [GPRS], the program's own GPRS server:
//   Enabled           1 the server may run; 0 (default) it never does and reports nothing
//   Ip, Port          the address it binds, "192.168.0.100", 5005; nothing else is bound
//   AllowedTerminals  terminal ids separated by ';' that may register (with the project's
//                     terminal ids, which the program adds)
//   RegisterTimeoutMs a connection must register within this (default 10000)
//   IdleTimeoutMs     a registered modem silent this long is dropped (default 90000)
//   MaxConnections    modem connections held in all (0, the default: half the descriptor
//                     limit, the other half staying for the program's own files and links)
//   MaxPerSource      connections held from one address (an IPv6 /64) (default 256)
//   MaxPending        connections not yet registered, in all (default 128)
//   MaxPendingPerSource the same from one address (default 8)
//   RefuseDelayMs     the pause before a refused modem hears of it (default 2000); it
//                     doubles with each failure from the same address, up to 60 s
//
// [GPRS_Terminals], the terminals' secrets: one line per terminal, "<terminal id> = <secret>"
// (1..64 bytes, what the modem's registration carries). A terminal admitted by the project
// or by AllowedTerminals registers only with its secret; one without a secret here is not
// admitted. Never logged or shown.
class CLedGprsSettings
{
public:
    static QString DataCentreAddress();
    static int DataCentrePort();
    static QString UserId();
    static QString Password();
    static bool UseTls();
    static QString CaFile();
    static int64_t DelayMs();
    static int64_t ReplyWaitMs();
    // DataLen as read, before any range is applied.
    static int RawDataLen();
    // DataLen within 8..1492 (a value outside is taken to the nearest end, with a warning).
    static int DataLen();
    static int OnlineWaitMs();

    static bool ServerEnabled();
    static QString ServerAddress();
    static int ServerPort();
    static QStringList ServerAllowedTerminals();
    static int ServerRegisterTimeoutMs();
    static int ServerIdleTimeoutMs();
    // Terminal id -> secret, from [GPRS_Terminals] (ids and secrets that are not well formed
    // are left out, with a warning naming the id).
    static QHash<QString, QByteArray> ServerTerminalSecrets();
    // 0: from the descriptor limit.
    static int ServerMaxConnections();
    static int ServerMaxPerSource();
    static int ServerMaxPending();
    static int ServerMaxPendingPerSource();
    static int ServerRefuseDelayMs();

    // Writers of the GPRS settings dialog. An address is taken trimmed and must not be empty;
    // a port must be 1..65535. False, and nothing written, for a value the readers would not
    // take back as it is or when the file cannot be saved.
    static bool SetDataCentreAddress(const QString& address);
    static bool SetDataCentrePort(int port);
    static bool SetServerAddress(const QString& address);
    static bool SetServerPort(int port);

    enum : int64_t
    {
        kDefaultDelaySeconds = 2,
        kMaxDelaySeconds = 60,
        kDefaultReplyWaitSeconds = 30,
        kMaxReplyWaitSeconds = 600,
        kMinDataLen = 8,
        kMaxDataLen = 1492
    };
};
