#pragma once

#include "platform/ColorRef.h"
#include "platform/LogFont.h"

// How the text renderers draw: colours, font and line spacing.
struct tagTextStyle
{
    COLORREF m_clrBack = 0;        // background of every page or slice
    COLORREF m_clrText = 0x0000FF; // text colour
    LOGFONTW m_logFont;            // drawn without anti-aliasing whatever its quality says
    int m_nLineSpacing = 1;        // the gap between two lines is this minus 1 pixels
};
