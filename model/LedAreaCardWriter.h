#pragma once

#include <QImage>
#include <cstdint>

class CLedAreaObj;
class CLedCardBuffer;
struct tagBorderInfo;

// The card data every area kind shares: the area header, the border block and the
// pixel packers, read from an area and its screen (through its program).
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
    // The header of an area: its content rectangle, its screen's model and series.
    static Header HeaderOf(const CLedAreaObj& area, uint32_t contentOffset, int align, int lastFrameWidth);

    // The border thickness that narrows the area's content (0 without border).
    static int ContentBorder(const CLedAreaObj& area);
    // Fails the buffer with a status naming the area when its content rectangle is empty
    // (a border as thick as half the area); true when it is not.
    static bool CheckContentRect(const CLedAreaObj& area, CLedCardBuffer& buf);

    // The border block of a border, packed for a series.
    static void WriteBorderBlock(CLedCardBuffer& buf, const tagBorderInfo& border, int colorMode,
                                 int colorSwap, int align, int series);
};
