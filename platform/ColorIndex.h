#pragma once

#include "platform/ColorRef.h"

// Colour indexes of areas and tables, as the files store them.
enum
{
    COLORIDX_RED = 0,
    COLORIDX_GREEN = 1,
    COLORIDX_YELLOW = 2,
    COLORIDX_BLACK = 3,
};

// 1 green, 2 yellow, 3 black; 0 and every other value (negative ones too) red.
constexpr COLORREF ColorIndexToRgb(unsigned index)
{
    switch (index) {
    case COLORIDX_GREEN: return RGB(0, 255, 0);
    case COLORIDX_YELLOW: return RGB(255, 255, 0);
    case COLORIDX_BLACK: return RGB(0, 0, 0);
    default: return RGB(255, 0, 0);
    }
}

// The colour index an area's colour is shown in. A single-colour screen lights red alone: every
// colour it cannot show becomes red, black (a dark LED) stays black. Other screens keep it.
constexpr int ScreenColorIndex(int index, bool singleColour)
{
    if (!singleColour || index == COLORIDX_BLACK)
        return index;
    return COLORIDX_RED;
}
