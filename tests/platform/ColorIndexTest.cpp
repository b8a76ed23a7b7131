#include "platform/ColorIndex.h"

#include <gtest/gtest.h>

// A single-colour screen shows red and dark only: every other colour index becomes red, black
// stays; other screens keep every index as stored.
TEST(ColorIndex, SingleColourScreensShowRedOrBlack)
{
    struct Case
    {
        int index;
        int single;
        int twoColour;
    } const cases[] = {
        {COLORIDX_RED, COLORIDX_RED, COLORIDX_RED},
        {COLORIDX_GREEN, COLORIDX_RED, COLORIDX_GREEN},
        {COLORIDX_YELLOW, COLORIDX_RED, COLORIDX_YELLOW},
        {COLORIDX_BLACK, COLORIDX_BLACK, COLORIDX_BLACK},
        {7, COLORIDX_RED, 7}, // past the table: red on both (ColorIndexToRgb)
        {-1, COLORIDX_RED, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(ScreenColorIndex(c.index, true), c.single);
        EXPECT_EQ(ScreenColorIndex(c.index, false), c.twoColour);
        EXPECT_EQ(ColorIndexToRgb(unsigned(ScreenColorIndex(c.index, false))),
                  ColorIndexToRgb(unsigned(c.index)));
    }
}
