/*
 * Packs and unpacks 8-bit channels of a COLORREF and converts it to and from Qt's colour types.
 * Alpha is dropped on the way in, and colours handed to Qt are opaque.
 */
#pragma once

#include <QColor>
#include <QRgb>
#include <cstdint>

// A colour as 0x00BBGGRR: red is 0x0000FF.
using COLORREF = uint32_t;

constexpr COLORREF RGB(int r, int g, int b)
{
    // Each channel keeps its low 8 bits, so 256 becomes 0 and -1 becomes 255.
    return COLORREF(uint8_t(r)) | (COLORREF(uint8_t(g)) << 8) | (COLORREF(uint8_t(b)) << 16);
}
constexpr int GetRValue(COLORREF c)
{
    return int(c & 0xFF);
}
constexpr int GetGValue(COLORREF c)
{
    return int((c >> 8) & 0xFF);
}
constexpr int GetBValue(COLORREF c)
{
    return int((c >> 16) & 0xFF);
}

inline QRgb ColorRefToRgb(COLORREF c)
{
    return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
}
inline QColor ColorRefToQColor(COLORREF c)
{
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}
inline COLORREF RgbToColorRef(QRgb c)
{
    return RGB(qRed(c), qGreen(c), qBlue(c));
}
inline COLORREF QColorToColorRef(const QColor& c)
{
    return RGB(c.red(), c.green(), c.blue());
}
