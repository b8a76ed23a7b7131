#include "relay/LedRelaySettings.h"

#include "platform/DataFolder.h"
#include "platform/IniFile.h"

#include <algorithm>

CLedRelaySettings CLedRelaySettings::FromIni(const QString& path)
{
    CLedRelaySettings s;
    const QString sec = QStringLiteral("Relay");
    auto text = [&](const char* key, const QString& def) {
        return GetPrivateProfileString(sec, QLatin1String(key), def, path).trimmed();
    };
    auto num = [&](const char* key, int def, int lo, int hi) {
        return std::clamp(GetPrivateProfileInt(sec, QLatin1String(key), def, path), lo, hi);
    };
    s.clientAddress = text("ClientIp", s.clientAddress);
    s.clientPort = num("ClientPort", s.clientPort, 0, 65535);
    s.modemAddress = text("ModemIp", s.modemAddress);
    s.modemPort = num("ModemPort", s.modemPort, 0, 65535);
    s.userId = text("UserId", s.userId);
    s.password = text("Password", s.password);
    s.certFile = text("CertFile", QString());
    s.keyFile = text("KeyFile", QString());
    for (const QString& id : text("AllowedTerminals", QString()).split(';', Qt::SkipEmptyParts))
        if (!id.trimmed().isEmpty())
            s.allowed << id.trimmed();
    s.registerTimeoutMs = num("RegisterTimeoutMs", s.registerTimeoutMs, 1, 600000);
    s.idleTimeoutMs = num("IdleTimeoutMs", s.idleTimeoutMs, 1, 3600000);
    s.authFailDelayMs = num("AuthFailDelayMs", s.authFailDelayMs, 0, 60000);
    s.virtualPorts = num("VirtualPorts", 1, 0, 1) != 0;
    s.portFolder = text("PortFolder", DataPath(QStringLiteral("GprsPorts")));
    return s;
}
