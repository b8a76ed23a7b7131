#pragma once

#include <QByteArray>
#include <cstdint>

class CLedAreaObj;
class CLedCardBuffer;

// The frames of a partial update, which replaces one area of the program a card plays
// (models 12 and 13): the 12-byte dynamic header, laid out as the classic header with the
// area's index in byte 9, and the data buffer: address, 0xA9, the area index, the area's
// header record and body, and the XOR of all of it. Builds bytes only; the transports move them.
class CLedDynamicAreaProtocol
{
public:
    static constexpr int kHeaderLen = 12;
    static constexpr int kBlockLen = 505;

    // address twice, 0xA9, colour type + 1, width and height (little-endian), card type
    // code, area index, 0, 0.
    static QByteArray BuildHeader(int address, int colorType, int width, int height, int cardTypeCode,
                                  int areaIndex);
    // Appends the data buffer for the area, compiled with the colour mode and swap flag and
    // alignment 16. False when the compile failed (the buffer says why) or the index does
    // not fit its byte.
    static bool BuildData(CLedCardBuffer& buffer, int address, int areaIndex, CLedAreaObj& area,
                          int colorMode, int colorSwap);
};
