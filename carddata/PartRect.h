#pragma once

#include "platform/Archive.h"

// Where one part of a date, count-down or sensor area stands (the layout of the
// preview and the compile), relative to the area's top-left corner, border included.
struct tagPartRect
{
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nLeft = 0;
    int m_nTop = 0;

    bool operator==(const tagPartRect&) const = default;

    // Four int32 in the order width, height, left, top.
    void Serialize(CArchive& ar)
    {
        if (ar.IsStoring())
            ar << int32_t(m_nWidth) << int32_t(m_nHeight) << int32_t(m_nLeft) << int32_t(m_nTop);
        else
            ar >> m_nWidth >> m_nHeight >> m_nLeft >> m_nTop;
    }
};
