#pragma once

#include <cstdint>

class QImage;

// The library's own records of a render request, filled by the interface layer from the caller's
// records, so that the engine does not depend on the interface's layout.

// Number of effect ids: 1 to 41 render, 1 to 33 are listed.
constexpr int kKNEffectCount = 41;
// Largest canvas side and font size in pixels.
constexpr int kKNMaxSize = 4096;
// Most UTF-16 code units of a text: every character of a per-character effect keeps its own outline
// and path, so memory grows with the length.
constexpr int kKNMaxTextLength = 1024;

// Placement flags of the text box inside the canvas.
constexpr int kKNAlignHCenter = 0x02;
constexpr int kKNAlignRight = 0x04;
constexpr int kKNAlignVCenter = 0x10;
constexpr int kKNAlignBottom = 0x20;
constexpr int kKNAlignDrawTrack = 0x80;

// The font of the text: face name (UTF-16, NUL-terminated within its 50 units), em size in pixels
// (low 16 bits, signed), style bits (1 bold, 2 italic, 4 underline, 8 strikeout), ARGB colour.
struct KNFontInfo
{
    char16_t m_szFaceName[50] = {};
    int32_t m_nSize = 0;
    int32_t m_nStyle = 0;
    uint32_t m_clrText = 0;
};

// What to render.
struct KNAnimParam
{
    const char16_t* m_pszText = nullptr; // NUL-terminated; NULL is an empty text
    int32_t m_nEffectId = 0;
    int32_t m_nAlign = 0;
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    uint32_t m_clrBack = 0;
    KNFontInfo m_font;
    uint16_t m_wDelay = 0;
};

// One rendered frame: an image the holder owns, and its delay in 1/100 s.
struct KNFrame
{
    QImage* m_pImage = nullptr;
    uint16_t m_wDelay = 0;
};
