/*
 * Builds the replies to the screen-type query and the card search, and recognises the search
 * request and the classic network configuration. The functions keep no state: replies depend on
 * the arguments and the fixed parameter constants, and both reply builders start with the same
 * seven bytes from Head().
 */
#include "SimQueryAnswers.h"

namespace {

uint8_t Xor(const QByteArray& a)
{
    uint8_t x = 0;
    for (char c : a)
        x ^= uint8_t(c);
    return x;
}

void Le16(QByteArray& out, int v)
{
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}

void Head(QByteArray& out, const SimCardConfig& c)
{
    out.append(char(c.address));
    out.append(char(c.queryCardCode));
    // Low byte first: a width of 320 is sent as 40 01.
    Le16(out, c.width);
    Le16(out, c.height);
    out.append(char(c.colourType + 1));
}

} // namespace

namespace SimQuery {

QByteArray TypeAnswer(const SimCardConfig& c, bool packet)
{
    using namespace SimQuery;
    QByteArray a;
    if (packet) {
        const char header[6] = {char(c.address), 0, 29, 0, char(0xB2), 0};
        a.append(header, 6);
    }
    Head(a, c);
    if (c.queryModel >= 8 && c.queryModel <= 13)
        a.append(char(c.cardVariant));
    if (packet) {
        for (int v : {kOePolarity, kDataPolarity, kRowOrder, kDotClock, kLineBlanking, kColorSwap, kDataType,
                      kDecoder138, kScanParam3, (kModuleType << 4) | kScanMode})
            a.append(char(v));
        for (int v : kScanValues)
            a.append(char(v));
        // The checksum covers everything before it, the header included.
        a.append(char(Xor(a)));
        return a;
    }
    a.append(char(kRowOrder));
    // Models 12 and 13 get module type and scan mode as two bytes, 02 and 03; the others get them
    // packed in one, 0x23, after the dot clock.
    if (c.queryModel == 12 || c.queryModel == 13) {
        a.append(char(kModuleType));
        a.append(char(kScanMode));
    } else {
        a.append(char(kDotClock));
        a.append(char((kModuleType << 4) | kScanMode));
    }
    for (int v : {kScanParam1, kScanParam2, kScanParam3, kColorSwap, kDataType, kOePolarity, kDataPolarity,
                  kDecoder138})
        a.append(char(v));
    // The fields make 18 bytes, or 19 with the variant byte.
    while (a.size() < 20)
        a.append('\0');
    return a;
}

QByteArray SearchReply(const SimCardConfig& c, const QByteArray& ip, const QByteArray& gateway,
                       const QByteArray& mask, int udpPort, const QByteArray& mac)
{
    QByteArray r;
    Head(r, c);
    const int m = c.queryModel;
    if ((m >= 8 && m <= 13) || m == 22 || m == 23)
        r.append(char(c.cardVariant));
    for (int v : {kRowOrder, kDotClock, (kModuleType << 4) | kScanMode, kScanParam1, kScanParam2, kScanParam3,
                  kColorSwap, kDataType, kOePolarity, kDataPolarity, kDecoder138})
        r.append(char(v));
    // The padding evens out the optional variant byte, so the addresses start at offset 19: 19 +
    // 12 + 2 + 6 = 39.
    while (r.size() < 19)
        r.append('\0');
    r += ip.left(4) + gateway.left(4) + mask.left(4);
    Le16(r, udpPort);
    r += mac.left(6);
    return r;
}

bool IsSearchRequest(const QByteArray& b)
{
    if (b.size() != 19)
        return false;
    // The length is given because the text contains a zero byte, at which a plain conversion would
    // stop.
    const QByteArray head("\x01\x01\x02\x02\x03\x03\xF3\x00ledcarder", 17);
    return b.left(17) == head && uint8_t(b.at(17)) == Xor(head) && uint8_t(b.at(18)) == 0xAA;
}

bool IsClassicNetConfig(const QByteArray& b)
{
    if (b.size() < 10 || b.left(7) != QByteArray("\x01\x01\x02\x02\x03\x03\xF1", 7))
        return false;
    const int mode = uint8_t(b.at(7));
    // Mode 0 has a fixed length; in mode 1 byte 14 adds to 17, so a value of 5 means 22 bytes.
    // Other modes give -1, which no size equals.
    const int length = mode == 0 ? 24 : mode == 1 && b.size() > 14 ? 17 + uint8_t(b.at(14)) : -1;
    return b.size() == length && uint8_t(b.at(length - 2)) == Xor(b.left(length - 2)) &&
           uint8_t(b.at(length - 1)) == 0xAA;
}

} // namespace SimQuery
