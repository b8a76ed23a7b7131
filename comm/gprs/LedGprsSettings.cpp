/*
 * Reads and writes the GPRS keys of SysConfig.ini and keeps no copy, so each getter asks the file
 * functions again. Text fetches and trims a value, and Int, Port and Seconds build on it. Values
 * that are no number fall back to the default, while numbers out of range are mostly taken to the
 * nearest bound. The writers refuse what the readers would change.
 */
#include "comm/gprs/LedGprsSettings.h"

#include "comm/gprs/LedRelayFrame.h"
#include "platform/DataFolder.h"
#include "platform/IniFile.h"

#include <QtGlobal>
#include <algorithm>

namespace {

const QString kLink = QStringLiteral("RZ_GPRS");
const QString kServer = QStringLiteral("GPRS");

QString Path()
{
    return DataPath(QStringLiteral("SysConfig.ini"));
}

QString Text(const QString& section, const char* key, const QString& def)
{
    return GetPrivateProfileString(section, QLatin1String(key), def, Path()).trimmed();
}

// An empty, malformed or overflowing number gives the default: "5s" is not read as 5.
int64_t Int(const QString& section, const char* key, int64_t def)
{
    const QString v = Text(section, key, QString());
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    return ok ? int64_t(n) : def;
}

int Port(const QString& section, int def)
{
    const int64_t p = Int(section, "Port", def);
    // Out of range means the default, not the nearest end: 70000 gives 5005. A 0 passes.
    return p >= 0 && p <= 65535 ? int(p) : def;
}

int64_t Seconds(const char* key, int64_t def, int64_t max)
{
    int64_t s = Int(kLink, key, def);
    // A negative value means the default, a large one the maximum: for DelayTime, -1 gives 2000 ms
    // and 90 gives 60000 ms. Bounding before the multiplication keeps it from overflowing.
    if (s < 0)
        s = def;
    return std::min(s, max) * 1000;
}

bool WriteAddress(const QString& section, const QString& address)
{
    const QString v = address.trimmed();
    // An empty address is refused because the getters would answer it with their default.
    if (v.isEmpty())
        return false;
    return WritePrivateProfileString(section, QStringLiteral("Ip"), v, Path());
}

bool WritePort(const QString& section, int port)
{
    // Stricter than Port, which accepts 0 when reading.
    if (port < 1 || port > 65535)
        return false;
    return WritePrivateProfileString(section, QStringLiteral("Port"), QString::number(port), Path());
}

} // namespace

QString CLedGprsSettings::DataCentreAddress()
{
    const QString v = Text(kLink, "Ip", QStringLiteral("192.168.0.100"));
    // Text trims after its default has been applied, so a value of blanks can still arrive here
    // empty.
    return v.isEmpty() ? QStringLiteral("192.168.0.100") : v;
}

int CLedGprsSettings::DataCentrePort()
{
    return Port(kLink, 5005);
}

QString CLedGprsSettings::UserId()
{
    return Text(kLink, "UserId", QStringLiteral("1001"));
}

QString CLedGprsSettings::Password()
{
    return Text(kLink, "Password", QStringLiteral("0000"));
}

bool CLedGprsSettings::UseTls()
{
    return Int(kLink, "Tls", 0) != 0;
}

QString CLedGprsSettings::CaFile()
{
    return Text(kLink, "CaFile", QString());
}

int64_t CLedGprsSettings::DelayMs()
{
    return Seconds("DelayTime", kDefaultDelaySeconds, kMaxDelaySeconds);
}

int64_t CLedGprsSettings::ReplyWaitMs()
{
    return Seconds("ReturnWaitTime", kDefaultReplyWaitSeconds, kMaxReplyWaitSeconds);
}

int CLedGprsSettings::RawDataLen()
{
    // The wide bounds only make the value fit an int. They lie outside 8..1492, so DataLen can
    // still tell that a value was out of range: -5 becomes -1 here and 8 there.
    return int(std::clamp<int64_t>(Int(kLink, "DataLen", 1017), -1, 1 << 20));
}

int CLedGprsSettings::DataLen()
{
    const int raw = RawDataLen();
    // 2000 becomes 1492 and 4 becomes 8. The constants have an int64_t base, so they are cast to
    // int to match %d in the warning.
    const int used = std::clamp<int>(raw, kMinDataLen, kMaxDataLen);
    if (used != raw)
        qWarning("GPRS: DataLen %d is outside %d..%d; %d is used", raw, int(kMinDataLen), int(kMaxDataLen),
                 used);
    return used;
}

int CLedGprsSettings::OnlineWaitMs()
{
    return int(std::clamp<int64_t>(Int(kLink, "OnlineWaitMs", 5000), 0, 60000));
}

bool CLedGprsSettings::ServerEnabled()
{
    return Int(kServer, "Enabled", 0) != 0; // off until the user turns it on
}

QString CLedGprsSettings::ServerAddress()
{
    const QString v = Text(kServer, "Ip", QStringLiteral("192.168.0.100"));
    return v.isEmpty() ? QStringLiteral("192.168.0.100") : v;
}

int CLedGprsSettings::ServerPort()
{
    return Port(kServer, 5005);
}

QStringList CLedGprsSettings::ServerAllowedTerminals()
{
    QStringList out;
    // Blank parts are skipped, so "a; ;b" gives two ids. Duplicates stay in the list.
    for (const QString& part : Text(kServer, "AllowedTerminals", QString()).split(';', Qt::SkipEmptyParts))
        if (!part.trimmed().isEmpty())
            out << part.trimmed();
    return out;
}

int CLedGprsSettings::ServerRegisterTimeoutMs()
{
    // The lower bound is 1, so 0 or a negative value becomes 1 ms and does not switch the timeout
    // off.
    return int(std::clamp<int64_t>(Int(kServer, "RegisterTimeoutMs", 10000), 1, 600000));
}

int CLedGprsSettings::ServerIdleTimeoutMs()
{
    return int(std::clamp<int64_t>(Int(kServer, "IdleTimeoutMs", 90000), 1, 3600000));
}

QHash<QString, QByteArray> CLedGprsSettings::ServerTerminalSecrets()
{
    QHash<QString, QByteArray> out;
    const CIniFile ini(Path());
    const QString section = QStringLiteral("GPRS_Terminals");
    for (const QString& key : ini.Keys(section)) {
        const QString id = key.trimmed();
        const QByteArray secret = ini.GetString(section, key).trimmed().toUtf8();
        // The id is checked first, so the warning below names only well-formed ids.
        if (!CLedRelayFrame::IsValidTerminalId(id.toUtf8()))
            continue;
        // The length is counted in UTF-8 bytes, not characters: 33 letters of two bytes each make
        // 66 and are too long for 64.
        if (secret.isEmpty() || secret.size() > CLedRelayFrame::kMaxSecret) {
            qWarning("GPRS: terminal %s has no secret of 1 to %d bytes and is not admitted", qPrintable(id),
                     int(CLedRelayFrame::kMaxSecret));
            continue;
        }
        // When two keys trim to the same id, the later one replaces the earlier.
        out.insert(id, secret);
    }
    return out;
}

int CLedGprsSettings::ServerMaxConnections()
{
    // A negative value becomes 0, which StartServer replaces with the number taken from the
    // descriptor limit.
    return int(std::clamp<int64_t>(Int(kServer, "MaxConnections", 0), 0, 1 << 24));
}

int CLedGprsSettings::ServerMaxPerSource()
{
    return int(std::clamp<int64_t>(Int(kServer, "MaxPerSource", 256), 1, 1 << 24));
}

int CLedGprsSettings::ServerMaxPending()
{
    return int(std::clamp<int64_t>(Int(kServer, "MaxPending", 128), 1, 1 << 24));
}

int CLedGprsSettings::ServerMaxPendingPerSource()
{
    // At least 1, so that a 0 in the file cannot shut out every new connection.
    return int(std::clamp<int64_t>(Int(kServer, "MaxPendingPerSource", 8), 1, 1 << 24));
}

int CLedGprsSettings::ServerRefuseDelayMs()
{
    return int(std::clamp<int64_t>(Int(kServer, "RefuseDelayMs", 2000), 0, 60000));
}

bool CLedGprsSettings::SetDataCentreAddress(const QString& address)
{
    return WriteAddress(kLink, address);
}

bool CLedGprsSettings::SetDataCentrePort(int port)
{
    return WritePort(kLink, port);
}

// A running server keeps its address; the new one is read by the next StartFromConfig.
bool CLedGprsSettings::SetServerAddress(const QString& address)
{
    return WriteAddress(kServer, address);
}

bool CLedGprsSettings::SetServerPort(int port)
{
    return WritePort(kServer, port);
}
