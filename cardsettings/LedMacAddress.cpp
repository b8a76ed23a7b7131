/*
 * Converts a six-byte address from and to two-digit hexadecimal texts, judges whether a card may
 * take it and counts on to the next one. The functions keep no state, and the parsers write
 * through a non-null `out` only once the whole input has passed.
 */
#include "cardsettings/LedMacAddress.h"

bool CLedMacAddress::ParseByte(const QString& text, uint8_t* out)
{
    if (text.size() != 2)
        return false;
    int value = 0;
    for (QChar c : text) {
        const int digit = QStringLiteral("0123456789ABCDEF").indexOf(c.toUpper());
        if (digit < 0)
            return false;
        // "3F" gives 3, then 3 * 16 + 15 = 63; lower-case digits count the same.
        value = value * 16 + digit;
    }
    if (out)
        *out = uint8_t(value);
    return true;
}

bool CLedMacAddress::Parse(const QStringList& texts, Bytes* out)
{
    if (texts.size() != 6)
        return false;
    Bytes mac{};
    for (int i = 0; i < 6; ++i) {
        if (!ParseByte(texts.at(i), &mac[size_t(i)]))
            return false;
    }
    if (out)
        *out = mac;
    return true;
}

bool CLedMacAddress::IsAssignable(const Bytes& mac)
{
    if (mac[0] & 0x01)
        return false;
    bool allZero = true, allFf = true;
    for (uint8_t b : mac) {
        allZero = allZero && b == 0x00;
        allFf = allFf && b == 0xFF;
    }
    return !allZero && !allFf;
}

CLedMacAddress::Bytes CLedMacAddress::Next(const Bytes& mac)
{
    Bytes next = mac;
    // Last bytes 01 FF become 02 00: FF turns to 00 and carries, then 01 takes the carry and ends
    // the loop.
    for (int i = 5; i >= 2; --i) {
        if (next[size_t(i)] < 0xFF) {
            ++next[size_t(i)];
            break;
        }
        next[size_t(i)] = 0x00; // the carry goes on to the byte before it
    }
    return next;
}

QString CLedMacAddress::ByteText(uint8_t value)
{
    // The fill character keeps two digits for small values: 10 gives "0A".
    return QStringLiteral("%1").arg(int(value), 2, 16, QLatin1Char('0')).toUpper();
}

QStringList CLedMacAddress::Texts(const Bytes& mac)
{
    QStringList out;
    for (uint8_t b : mac)
        out << ByteText(b);
    return out;
}
