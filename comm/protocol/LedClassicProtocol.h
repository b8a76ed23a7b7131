#pragma once

#include <QByteArray>
#include <cstdint>

// The frames of the classic card protocol (series-0 cards): a 12-byte header that the
// card acknowledges with one byte, then the payload as raw bytes in blocks, acknowledged
// the same way. Builds and judges bytes only; the transports move them.
class CLedClassicProtocol
{
public:
    static constexpr int kHeaderLen = 12;
    // Payload block of the serial transport (no pause between blocks).
    static constexpr int kSerialBlockLen = 2048;
    // Payload block of the TCP transports.
    static constexpr int kNetBlockLen = 505;

    // Header: address twice, command code, colour byte, width and height (little-endian),
    // card type code, three zero bytes.
    static QByteArray BuildHeader(int address, int code, int colourByte, int width, int height,
                                  int cardTypeCode);
    // Colour byte of the header and of the parameter payload: 2 on model 4, otherwise
    // the colour type + 1 (1 single colour, 2 double colour).
    static int ColourByte(int cardModel, int colorType);

    // On serial lines the card acknowledges with its address byte.
    static bool IsSerialAck(uint8_t answer, int address) { return answer == uint8_t(address); }
    // On network connections it acknowledges with the byte 1.
    static bool IsNetAck(uint8_t answer) { return answer == 1; }

    // Serial addressing: the header's first byte carries the ninth bit (mark parity), every
    // later byte goes without it (space parity). Models 12 and 13 use no parity at all.
    static int AddressParity(int cardModel);
    static int DataParity(int cardModel);
};
