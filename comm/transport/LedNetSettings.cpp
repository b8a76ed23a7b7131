/*
 * Reads the network settings from the configuration file anew on each call, so a changed value
 * counts from the next read. Ports pass a common range check, and texts are trimmed.
 */
#include "comm/transport/LedNetSettings.h"

#include "platform/DataFolder.h"
#include "platform/IniFile.h"

namespace {

QString ConfigPath()
{
    return DataPath(QStringLiteral("SysConfig.ini"));
}

int Port(const char* key, int def)
{
    const int v = GetPrivateProfileInt(QStringLiteral("Network"), QLatin1String(key), def, ConfigPath());
    // A value outside 0 to 65535 gives the default: 70000 for DirectCardPort yields 5005. Zero
    // passes, so callers that need a real port must check for it.
    return v >= 0 && v <= 65535 ? v : def;
}

} // namespace

int CLedNetSettings::DirectCardPort()
{
    const int port = Port("DirectCardPort", 5005);
    return port > 0 ? port : 5005;
}

int CLedNetSettings::DirectLocalPort()
{
    // Zero is kept here, since binding to port 0 lets the system choose.
    return Port("DirectLocalPort", 5123);
}

QString CLedNetSettings::BroadcastAddress()
{
    const QString v = GetPrivateProfileString(QStringLiteral("Network"), QStringLiteral("BroadcastAddress"),
                                              QStringLiteral("255.255.255.255"), ConfigPath())
                          .trimmed();
    // Covers an entry that is present but blank, for which the default passed above may not apply.
    return v.isEmpty() ? QStringLiteral("255.255.255.255") : v;
}

int CLedNetSettings::CardSearchPort()
{
    const int port = Port("CardSearchPort", 8765);
    return port > 0 ? port : 8765;
}

QString CLedNetSettings::Adapter()
{
    return GetPrivateProfileString(QStringLiteral("Network"), QStringLiteral("Adapter"), QString(),
                                   ConfigPath())
        .trimmed();
}

int CLedNetSettings::ClassicConfigPort()
{
    const int port = Port("ClassicConfigPort", 8765);
    return port > 0 ? port : 8765;
}

QString CLedNetSettings::PublicIpUrl()
{
    return GetPrivateProfileString(QStringLiteral("Network"), QStringLiteral("PublicIpUrl"), QString(),
                                   ConfigPath())
        .trimmed();
}
