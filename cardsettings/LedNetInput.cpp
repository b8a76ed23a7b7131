/*
 * Parses and checks typed network settings, returning the first problem found or Ok with the
 * parsed values. CheckStatic and CheckServer build on the small address helpers, which treat an
 * address as one 32-bit number with the first byte on top. Results are collected locally and
 * copied to a non-null `out` only when everything has passed.
 */
#include "cardsettings/LedNetInput.h"

#include "platform/LegacyText.h"

#include <QStringList>

namespace {

uint32_t ToU32(const LedIpv4& a)
{
    return (uint32_t(a[0]) << 24) | (uint32_t(a[1]) << 16) | (uint32_t(a[2]) << 8) | uint32_t(a[3]);
}

} // namespace

bool CLedNetInput::ParseIpv4(const QString& text, LedIpv4* out)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    LedIpv4 a{};
    for (int i = 0; i < 4; ++i) {
        const QString& p = parts.at(i);
        // Leading zeros are refused because some readers take them as octal: "0" passes, "010"
        // does not. Three digits at most also keep the sum below from overflowing.
        if (p.isEmpty() || p.size() > 3 || (p.size() > 1 && p.at(0) == QLatin1Char('0')))
            return false;
        int v = 0;
        for (QChar c : p) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
            v = v * 10 + (c.unicode() - '0');
        }
        if (v > 255)
            return false;
        a[size_t(i)] = uint8_t(v);
    }
    if (out)
        *out = a;
    return true;
}

QString CLedNetInput::Ipv4Text(const LedIpv4& a)
{
    return QStringLiteral("%1.%2.%3.%4").arg(int(a[0])).arg(int(a[1])).arg(int(a[2])).arg(int(a[3]));
}

int CLedNetInput::MaskPrefix(const LedIpv4& mask)
{
    const uint32_t m = ToU32(mask);
    const uint32_t inverted = ~m;
    if ((inverted & (inverted + 1)) != 0) // the host part must be ones from the right
        return -1;
    int prefix = 0;
    for (uint32_t bit = 0x80000000u; bit && (m & bit); bit >>= 1)
        ++prefix;
    // Prefixes 31 and 32 are refused, as they leave no host besides the network and broadcast
    // addresses.
    return prefix >= 1 && prefix <= 30 ? prefix : -1;
}

LedIpv4 CLedNetInput::PrefixMask(int prefix)
{
    // The ends are handled apart because shifting a 32-bit value by 32 is undefined. Prefix 24
    // gives ~((1 << 8) - 1) = 0xFFFFFF00.
    const uint32_t m = prefix <= 0 ? 0 : prefix >= 32 ? 0xFFFFFFFFu : ~((1u << (32 - prefix)) - 1);
    return {uint8_t(m >> 24), uint8_t(m >> 16), uint8_t(m >> 8), uint8_t(m)};
}

bool CLedNetInput::IsUnicast(const LedIpv4& a, bool allowLoopback)
{
    if (a[0] == 0 || a[0] >= 224)
        return false; // "this network", multicast, reserved and the limited broadcast
    if (a[0] == 127)
        return allowLoopback;
    return true;
}

bool CLedNetInput::IsHostOf(const LedIpv4& address, const LedIpv4& mask)
{
    // An all-zero host part names the network and an all-ones part is its broadcast; with prefix
    // 24, last bytes 1 to 254 pass.
    const uint32_t host = ToU32(address) & ~ToU32(mask);
    return host != 0 && host != ~ToU32(mask);
}

bool CLedNetInput::SameSubnet(const LedIpv4& a, const LedIpv4& b, const LedIpv4& mask)
{
    return (ToU32(a) & ToU32(mask)) == (ToU32(b) & ToU32(mask));
}

CLedNetInput::Problem CLedNetInput::CheckStatic(const QString& ip, const QString& mask,
                                                const QString& gateway, int port, tagStaticAddress* out,
                                                bool allowLoopback, bool optionalGateway)
{
    tagStaticAddress s;
    if (!ParseIpv4(ip.trimmed(), &s.ip) || !IsUnicast(s.ip, allowLoopback))
        return BadAddress;
    // The mask is checked before the host and gateway tests, which rely on it being contiguous. A
    // bad address is therefore reported either before the mask or after it.
    if (!ParseIpv4(mask.trimmed(), &s.mask) || MaskPrefix(s.mask) < 0)
        return BadMask;
    if (!IsHostOf(s.ip, s.mask))
        return BadAddress;
    if (!(optionalGateway && gateway.trimmed().isEmpty())) {
        // The gateway must be a host of the same subnet and differ from the address itself.
        if (!ParseIpv4(gateway.trimmed(), &s.gateway) || !SameSubnet(s.ip, s.gateway, s.mask) ||
            !IsHostOf(s.gateway, s.mask) || s.gateway == s.ip)
            return BadGateway;
    }
    if (!IsPort(port))
        return BadPort;
    s.port = port;
    if (out)
        *out = s;
    return Ok;
}

CLedNetInput::Problem CLedNetInput::CheckServer(const QString& ip, int port, int minPort, int maxPort,
                                                const QString& terminalName, tagServer* out)
{
    tagServer s;
    if (!ParseIpv4(ip.trimmed(), &s.ip) || !IsUnicast(s.ip))
        return BadServerAddress;
    if (port < minPort || port > maxPort || !IsPort(port))
        return BadServerPort;
    s.port = port;
    s.terminalName = TerminalNameBytes(terminalName);
    // An empty result is how TerminalNameBytes reports a name that is missing, too long or not
    // encodable.
    if (s.terminalName.isEmpty())
        return BadTerminalName;
    if (out)
        *out = s;
    return Ok;
}

QByteArray CLedNetInput::TerminalNameBytes(const QString& name)
{
    if (name.isEmpty())
        return QByteArray();
    const QByteArray bytes = EncodeLegacyText(name);
    // The limit counts encoded bytes, not characters. Decoding again and comparing catches
    // characters the legacy encoding cannot hold, which would otherwise be stored altered.
    if (bytes.size() > CLedNetConfigFrames::kTerminalNameBytes || DecodeLegacyText(bytes) != name)
        return QByteArray();
    return bytes;
}
