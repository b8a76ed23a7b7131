#pragma once

#include "platform/ColorRef.h"

#include <QString>

class CArchive;

enum
{
    BORDER_SINGLE = 0,
    BORDER_MULTI = 1,
    BORDER_CUSTOM = 2
};

// Border settings, held alike by areas and programs (a program uses m_bShow as its
// border-on flag; an area keeps it and uses its own m_bBorder).
struct tagBorderInfo
{
    int m_bShow = 0;
    int m_nTileLength = 32;
    int m_nReserved1 = 0;
    int m_nReserved2 = 0;
    COLORREF m_crColor = 0x0000FF;
    int m_nKind = BORDER_SINGLE;
    int m_nIndexSingle = 0; // row of g_borderSingle
    int m_nIndexMulti = 0;  // row of g_borderMulti
    int m_nSpeed = 0;
    int m_nMode = 0;
    int m_nDirection = 0;
    QString m_strPicture;  // custom border picture
    int m_nCustomSize = 4; // custom thickness is m_nCustomSize + 4

    // Writes or reads the border in the order of the project file (which differs
    // from the declared order). Every value is kept as read; the getters below bring
    // rows and the custom size into range where they are used.
    void Serialize(CArchive& ar);

    // A row outside its table counts as row 0 ... its last row (the nearest row); a custom
    // size is held to 0 ... kCustomBorderSizeLimit.
    int GetTileLength() const;
    int GetThickness() const;
    int GetBitmapId() const; // kinds 0 and 1 only
};

inline constexpr int kMaxCustomBorderSize = 4; // the pages offer thicknesses 4 to 8
// The largest custom size drawn: a custom strip is at most as thick as its 32-pixel tile.
inline constexpr int kCustomBorderSizeLimit = 28;
