#pragma once

#include "model/LedAreaObj.h"
#include "model/LedScreenObj.h"
#include "platform/ColorIndex.h"

// The colour index in which an area's colour is compiled and previewed: what the area's screen
// can show (ScreenColorIndex). An area outside a screen keeps its colours.
inline int ShownColorIndex(const CLedAreaObj& area, int index)
{
    const CLedScreenObj* screen = area.GetScreen();
    return ScreenColorIndex(index, screen && screen->m_nColorType == 0);
}
