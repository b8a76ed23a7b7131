#include "model/AreaGeometry.h"

#include "carddata/CardModel.h"

#include <algorithm>

int CAreaGeometry::BoundedWidth(int screenWidth)
{
    return qBound(0, screenWidth, kMaxScreenWidth);
}

int CAreaGeometry::BoundedHeight(int screenHeight)
{
    return qBound(0, screenHeight, kMaxScreenHeight);
}

void CAreaGeometry::FitSpan(int& pos, int& length, int extent, int border)
{
    if (extent - 2 * border < length)
        length = extent - 2 * border;
    if (pos >= extent - border || pos < border)
        pos = border;
    if (extent - pos - border < length)
        pos = extent - length - border;
}

QRect CAreaGeometry::Held(int x, int y, int width, int height, int screenWidth, int screenHeight)
{
    const int sw = BoundedWidth(screenWidth);
    const int sh = BoundedHeight(screenHeight);
    const int hx = qBound(0, x, sw);
    const int hy = qBound(0, y, sh);
    return QRect(hx, hy, qBound(0, width, sw - hx), qBound(0, height, sh - hy));
}

void CAreaGeometry::CorrectStart(int& pos, int length, bool hasScreen, int extent)
{
    pos = std::max(pos, 0);
    if (hasScreen)
        pos = std::max(std::min(pos, extent - length), 0);
}

void CAreaGeometry::CorrectLength(int& length, int pos, bool hasScreen, int extent)
{
    if (length <= 0)
        length = kDefaultLength;
    if (hasScreen)
        length = std::max(std::min(length, extent - pos), 1);
}

int CAreaGeometry::MoveWithin(int start, int length, int low, int high)
{
    if (start <= low)
        start = low;
    if (start + length >= high)
        start = high - length;
    return start;
}

void CAreaGeometry::CutWithin(int& first, int& last, int low, int high)
{
    const int len = std::min(last - first, std::max(high - low, 1));
    if (first < low)
        first = low;
    if (first + len > high)
        first = std::max(high - len, low);
    last = first + len;
}
