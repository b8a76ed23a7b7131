/*
 * Converts between a message struct and its fixed-size wire form, byte by byte, so the struct's
 * layout in memory and the machine's byte order do not matter. Encode and Decode both keep the
 * terminal id terminated and the data length within kMaxData.
 */
#include "comm/gprs/DccMessage.h"

#include <algorithm>
#include <cstring>

QString tagDccMessage::TerminalId() const
{
    const char* end = static_cast<const char*>(std::memchr(szTerminalId, 0, kIdSize));
    // Without a NUL in the field, 31 characters are taken.
    const int n = end ? int(end - szTerminalId) : kIdSize - 1;
    return QString::fromLatin1(szTerminalId, n);
}

void tagDccMessage::SetTerminalId(const QString& id)
{
    // Clears the whole field first, so a shorter id leaves no tail of the previous one.
    std::memset(szTerminalId, 0, kIdSize);
    const QByteArray bytes = id.toLatin1();
    std::memcpy(szTerminalId, bytes.constData(), size_t(std::min<qsizetype>(bytes.size(), kIdSize - 1)));
}

bool tagDccMessage::SetData(const uint8_t* data, int length)
{
    if (length < 0 || length > kMaxData) {
        nDataLen = 0;
        return false;
    }
    if (length > 0)
        std::memcpy(abData, data, size_t(length));
    nDataLen = uint16_t(length);
    return true;
}

QByteArray tagDccMessage::Encode() const
{
    QByteArray out(kSize, '\0');
    char* p = out.data();
    std::memcpy(p, szTerminalId, kIdSize);
    p[kIdSize - 1] = 0;
    p[32] = char(nType);
    p[33] = 0;
    // The length is a public field that can be set without SetData, so it is capped again before
    // the copy.
    const int len = std::min<int>(nDataLen, kMaxData);
    p[34] = char(len & 0xFF);
    p[35] = char((len >> 8) & 0xFF);
    std::memcpy(p + 36, abData, size_t(len));
    return out;
}

bool tagDccMessage::Decode(const QByteArray& bytes, tagDccMessage& out)
{
    if (bytes.size() != kSize)
        return false;
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.constData());
    // Low byte first: 0x2C, 0x01 is 300.
    const int len = p[34] | (p[35] << 8);
    // Tested before anything is written, so a rejected message leaves `out` unchanged.
    if (len > kMaxData)
        return false;
    std::memcpy(out.szTerminalId, p, kIdSize);
    out.szTerminalId[kIdSize - 1] = 0;
    out.nType = p[32];
    out.nReserved = 0;
    out.nDataLen = uint16_t(len);
    std::memset(out.abData, 0, kMaxData);
    std::memcpy(out.abData, p + 36, size_t(len));
    return true;
}
