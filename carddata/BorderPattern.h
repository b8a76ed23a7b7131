#pragma once

// One row of a built-in border pattern table: a tile bitmap 32 pixels wide and
// `thickness` pixels high, drawn for the top edge.
struct tagBorderPattern
{
    int nBitmapId;
    int nTileLength;
    int nThickness;
};

// BORDER_SINGLE: the single-colour patterns; BORDER_MULTI: the multi-colour patterns.
inline constexpr int kBorderSingleCount = 35;
inline constexpr int kBorderMultiCount = 20;
extern const tagBorderPattern g_borderSingle[kBorderSingleCount];
extern const tagBorderPattern g_borderMulti[kBorderMultiCount];
