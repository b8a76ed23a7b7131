#pragma once

#include "model/LedAreaObj.h"
#include "model/LedScreenObj.h"
#include "platform/ColorIndex.h"

// Whether a screen lights red alone (a single-colour screen); no screen keeps every colour.
inline bool IsSingleColourScreen(const CLedScreenObj* screen)
{
    return screen && screen->m_nColorType == 0;
}

// The same for the screen of an area.
inline bool IsSingleColourScreen(const CLedAreaObj& area)
{
    return IsSingleColourScreen(area.GetScreen());
}

// The colour index in which an area's colour is compiled and previewed: what the area's screen
// can show (ScreenColorIndex).
inline int ShownColorIndex(const CLedAreaObj& area, int index)
{
    return ScreenColorIndex(index, IsSingleColourScreen(area));
}
