#pragma once

#include "platform/ColorRef.h"

#include <QString>
#include <cstdint>

class CLedCardBuffer;
struct tagBorderInfo;

// Area type codes: the first byte of an area's card record.
enum
{
    AREA_TEXT = 0,
    AREA_PICTURE = 1,
    AREA_VIDEO = 2,
    AREA_CLOCK = 3,
    AREA_DATE = 4,
    AREA_TIME = 5,
    AREA_TEMPERATURE = 6,
    AREA_HUMIDITY = 7,
    AREA_DYNAMIC = 8,
    AREA_NOISE = 9,
};

// The card data every area kind shares: the area header and the border block, from the
// values an area gives (its content rectangle, its screen's model and series).
class CLedAreaCardWriter
{
public:
    // The values of an area header.
    struct Header
    {
        int typeCode = 0; // the area's type code
        int cardModel = 0;
        int series = 0;
        int border = 0; // the area's border flag (series 2 carries it)
        int x = 0;      // content rectangle in card pixels (inside the border)
        int y = 0;
        int width = 0;
        int height = 0;
        int lastFrameWidth = 0;     // text and dynamic areas
        uint32_t contentOffset = 0; // series 1 and 2: the content's place in the second buffer, plus 2
        int align = 16;
    };

    // Appends the header record.
    static void WriteHeader(CLedCardBuffer& buf, const Header& h);
    // Fails the buffer with a status naming the area when the content rectangle of an area
    // of width x height inside a border of the given thickness is empty (a border as thick
    // as half the area); true when it is not.
    static bool CheckContentRect(int width, int height, int border, const QString& areaName,
                                 CLedCardBuffer& buf);

    // Fails the buffer with a status naming the area: its kind has no card data, so it
    // cannot be sent (rather than sending its header without content).
    static void RefuseKind(const QString& areaName, CLedCardBuffer& buf);
    static constexpr int kTextNoCardData = 65120;

    // Card colour code of a colour: black 3, green 1, yellow 2, anything else red 0.
    static int ColorToCode(COLORREF color);

    // The border block of a border, packed for a series.
    static void WriteBorderBlock(CLedCardBuffer& buf, const tagBorderInfo& border, int colorMode,
                                 int colorSwap, int align, int series);
};
