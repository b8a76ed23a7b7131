#pragma once

#include <QByteArray>
#include <cstdint>

class CLedCardBuffer;

// The frames of a partial update, which replaces one area of the program a card plays
// (models 12 and 13): the 12-byte dynamic header, laid out as the classic header with the
// area's index in byte 9, and the data buffer: address, 0xA9, the area index, the area's
// compiled header record and body, and the XOR of all of it. Builds bytes only; the caller
// compiles the area and the transports move the frames.
class CLedDynamicAreaProtocol
{
public:
    static constexpr int kHeaderLen = 12;
    static constexpr int kBlockLen = 505;
    // The alignment the area is compiled with.
    static constexpr int kAlign = 16;
    // The bytes of the data buffer before the compiled area.
    static constexpr int kDataLead = 3;

    // address twice, 0xA9, colour type + 1, width and height (little-endian), card type
    // code, area index, 0, 0.
    static QByteArray BuildHeader(int address, int colorType, int width, int height, int cardTypeCode,
                                  int areaIndex);
    // False, and the buffer failed, when the area index does not fit its byte.
    static bool CheckAreaIndex(CLedCardBuffer& buffer, int areaIndex);
    // Appends the data buffer around the compiled area. False when the index does not fit
    // its byte or the buffer's limit is passed (the buffer says why).
    static bool BuildData(CLedCardBuffer& buffer, int address, int areaIndex, const QByteArray& area);
};
