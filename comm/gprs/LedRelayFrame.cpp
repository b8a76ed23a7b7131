/*
 * Builds and parses the frames of the GPRS links. The other builders lay out a body and pass it to
 * Build, which adds the head, so BodyFits judges outgoing frames by the same rule the frame reader
 * applies to incoming ones. A builder that refuses its input returns an empty array, and a parser
 * writes its outputs once its checks have passed.
 */
#include "comm/gprs/LedRelayFrame.h"

QByteArray CLedRelayFrame::Build(uint8_t type, const QByteArray& body)
{
    if (!BodyFits(type, int(body.size())))
        return {};
    QByteArray out;
    out.reserve(kHeadSize + body.size());
    out.append(char(type));
    out.append('\0');
    // Low byte first: a Message body of 1528 bytes (0x05F8) is announced as F8 05.
    out.append(char(body.size() & 0xFF));
    out.append(char((body.size() >> 8) & 0xFF));
    out.append(body);
    return out;
}

QByteArray CLedRelayFrame::BuildAuth(const QString& userId, const QString& password)
{
    const QByteArray u = userId.toUtf8();
    const QByteArray p = password.toUtf8();
    // The limit counts UTF-8 bytes, as the length byte does, so a name with accents may hold fewer
    // than 32 characters.
    if (u.isEmpty() || p.isEmpty() || u.size() > kMaxCredential || p.size() > kMaxCredential)
        return {};
    QByteArray body;
    body.append(char(u.size()));
    body.append(u);
    body.append(char(p.size()));
    body.append(p);
    return Build(Auth, body);
}

QByteArray CLedRelayFrame::BuildResult(uint8_t type, bool ok)
{
    return Build(type, QByteArray(1, ok ? '\1' : '\0'));
}

QByteArray CLedRelayFrame::BuildRegister(const QString& terminalId, const QByteArray& secret)
{
    const QByteArray id = terminalId.toLatin1();
    if (!IsValidTerminalId(id) || secret.isEmpty() || secret.size() > kMaxSecret)
        return {};
    QByteArray body;
    body.append(char(id.size()));
    body.append(id);
    body.append(char(secret.size()));
    body.append(secret);
    return Build(Register, body);
}

bool CLedRelayFrame::BodyFits(uint8_t type, int length)
{
    switch (type) {
    // Two length bytes and two fields of at least one byte make 4; the longest is 2 + 2 * 32 = 66.
    // Register likewise ends at 2 + 31 + 64 = 97.
    case Auth: return length >= 4 && length <= 2 + 2 * kMaxCredential;
    case Message: return length == kMaxBody;
    case AuthResult:
    case SendResult:
    case RegisterResult: return length == 1;
    case Register: return length >= 4 && length <= 2 + kMaxTerminalId + kMaxSecret;
    case Heartbeat: return length == 0;
    case Data: return length >= 1 && length <= kMaxData;
    default: return false;
    }
}

bool CLedRelayFrame::ParseAuth(const QByteArray& body, QByteArray& userId, QByteArray& password)
{
    const auto* p = reinterpret_cast<const uint8_t*>(body.constData());
    const int n = int(body.size());
    if (n < 1)
        return false;
    const int ul = p[0];
    // The last test makes sure the second length byte exists before it is read: with n = 4 and ul
    // = 3, 1 + 3 + 1 is 5 and the body is refused.
    if (ul < 1 || ul > kMaxCredential || 1 + ul + 1 > n)
        return false;
    const int pl = p[1 + ul];
    // The sizes must match exactly, so trailing bytes are refused too: lengths 3 and 5 need a body
    // of 10.
    if (pl < 1 || pl > kMaxCredential || 2 + ul + pl != n)
        return false;
    userId = body.mid(1, ul);
    password = body.mid(2 + ul, pl);
    return true;
}

bool CLedRelayFrame::ParseRegister(const QByteArray& body, QByteArray& terminalId, QByteArray& secret)
{
    const auto* p = reinterpret_cast<const uint8_t*>(body.constData());
    const int n = int(body.size());
    if (n < 1)
        return false;
    const int il = p[0];
    if (il < 1 || il > kMaxTerminalId || 1 + il + 1 > n)
        return false;
    const int sl = p[1 + il];
    if (sl < 1 || sl > kMaxSecret || 2 + il + sl != n)
        return false;
    const QByteArray id = body.mid(1, il);
    if (!IsValidTerminalId(id))
        return false;
    terminalId = id;
    secret = body.mid(2 + il, sl);
    return true;
}

bool CLedRelayFrame::IsValidTerminalId(const QByteArray& id)
{
    if (id.isEmpty() || id.size() > kMaxTerminalId)
        return false;
    for (char c : id) {
        // Explicit ranges do not depend on the locale, and bytes above 127 match none of them.
        const bool ok = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                        c == '-' || c == '_';
        if (!ok)
            return false;
    }
    return true;
}
