#pragma once

#include <QRect>

// A rectangle as the Windows drawing calls take it: right and bottom are exclusive, so the
// width is right - left. QRect's right() and bottom() are inclusive; convert with the helpers.
struct RECT
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    // No area: zero or negative width or height.
    bool IsRectEmpty() const { return right <= left || bottom <= top; }
    void OffsetRect(int dx, int dy)
    {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
    void InflateRect(int dx, int dy)
    {
        left -= dx;
        right += dx;
        top -= dy;
        bottom += dy;
    }
    void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
    bool operator==(const RECT&) const = default;

    QRect ToQRect() const { return QRect(left, top, right - left, bottom - top); }
    static RECT FromQRect(const QRect& r) { return {r.x(), r.y(), r.x() + r.width(), r.y() + r.height()}; }
};
