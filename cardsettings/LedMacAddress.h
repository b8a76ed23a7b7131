#pragma once

#include <QStringList>
#include <array>
#include <cstdint>

// The MAC address of the MAC dialog: six bytes, MAC1 first, each shown and stored as two
// upper-case hexadecimal digits.
class CLedMacAddress
{
public:
    using Bytes = std::array<uint8_t, 6>;

    // Six texts of exactly two hexadecimal digits each; false for anything else.
    static bool Parse(const QStringList& texts, Bytes* out);
    // One byte's text: two hexadecimal digits; false for anything else.
    static bool ParseByte(const QString& text, uint8_t* out);
    // Whether a card may take the address: not a group address (the lowest bit of the first
    // byte), not all zero, not all FF.
    static bool IsAssignable(const Bytes& mac);
    // The address for the next card: one more, MAC6 being the lowest byte; the carry runs
    // from MAC6 up to MAC3 only, so MAC1 and MAC2 stay and MAC3..MAC6 all FF wraps to 00.
    static Bytes Next(const Bytes& mac);
    // "%02X" of each byte.
    static QStringList Texts(const Bytes& mac);
    static QString ByteText(uint8_t value);
};
