/*
 * Builds the relay's settings from an ini file, beginning with the defaults of the struct. Numbers
 * outside their range are clamped, not rejected, and a bad terminal entry is logged and skipped
 * while the others still load. No failure is reported to the caller; CLedRelayServer::Start checks
 * credentials, certificate and client address later.
 */
#include "relay/LedRelaySettings.h"

#include "comm/gprs/LedRelayFrame.h"
#include "platform/DataFolder.h"
#include "platform/IniFile.h"

#include <algorithm>

CLedRelaySettings CLedRelaySettings::FromIni(const QString& path)
{
    CLedRelaySettings s;
    const CIniFile ini(path);
    const QString sec = QStringLiteral("Relay");
    auto text = [&](const char* key, const QString& def) {
        return ini.GetString(sec, QLatin1String(key), def).trimmed();
    };
    // A ClientPort of 70000 becomes 65535 and one of -1 becomes 0.
    auto num = [&](const char* key, int def, int lo, int hi) {
        return std::clamp(ini.GetInt(sec, QLatin1String(key), def), lo, hi);
    };
    s.clientAddress = text("ClientIp", s.clientAddress);
    s.clientPort = num("ClientPort", s.clientPort, 0, 65535);
    s.modemAddress = text("ModemIp", s.modemAddress);
    s.modemPort = num("ModemPort", s.modemPort, 0, 65535);
    // Empty when not given, which makes CLedRelayServer::Start refuse to run.
    s.userId = text("UserId", QString());
    s.password = text("Password", QString());
    s.certFile = text("CertFile", QString());
    s.keyFile = text("KeyFile", QString());
    const QString terminals = QStringLiteral("Terminals");
    for (const QString& key : ini.Keys(terminals)) {
        const QString id = key.trimmed();
        const QByteArray secret = ini.GetString(terminals, key).trimmed().toUtf8();
        // The second test lets only ASCII through: toLatin1 turns é into one byte and toUtf8 into
        // two, so the results differ. Without it, a character outside Latin-1 would be checked as
        // its replacement.
        if (!CLedRelayFrame::IsValidTerminalId(id.toLatin1()) || id.toLatin1() != id.toUtf8()) {
            qWarning("relay: [Terminals] holds a name that is no terminal id; it is ignored");
            continue;
        }
        // The limit counts UTF-8 bytes, not characters. The warning names the terminal but never
        // its secret.
        if (secret.isEmpty() || secret.size() > CLedRelayFrame::kMaxSecret) {
            qWarning("relay: terminal %s has no secret of 1 to %d bytes and is not admitted", qPrintable(id),
                     int(CLedRelayFrame::kMaxSecret));
            continue;
        }
        s.terminals.insert(id, secret);
    }
    if (!text("AllowedTerminals", QString()).isEmpty())
        qWarning("relay: [Relay] AllowedTerminals is no longer read; list each terminal with its secret "
                 "in [Terminals]");
    s.registerTimeoutMs = num("RegisterTimeoutMs", s.registerTimeoutMs, 1, 600000);
    s.idleTimeoutMs = num("IdleTimeoutMs", s.idleTimeoutMs, 1, 3600000);
    s.authFailDelayMs = num("AuthFailDelayMs", s.authFailDelayMs, 0, 60000);
    s.maxConnections = num("MaxConnections", s.maxConnections, 0, 1 << 24);
    s.maxPerSource = num("MaxPerSource", s.maxPerSource, 1, 1 << 24);
    s.maxPending = num("MaxPending", s.maxPending, 1, 1 << 24);
    s.maxPendingPerSource = num("MaxPendingPerSource", s.maxPendingPerSource, 1, 1 << 24);
    s.clientQueueBytes = num("ClientQueueBytes", s.clientQueueBytes, 4096, 1 << 28);
    s.virtualPorts = num("VirtualPorts", 1, 0, 1) != 0;
    s.portFolder = text("PortFolder", DataPath(QStringLiteral("GprsPorts")));
    return s;
}
