/*
 * Fits spans into a range one axis at a time. ClampSpan turns a side and its border into limits
 * for HoldSpan, Held does this for both axes on bounded sides, and the two drag functions call
 * HoldSpan directly.
 */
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

void CAreaGeometry::HoldSpan(int& pos, int& length, int low, int high)
{
    // An inverted range becomes empty at low, which gives length 0 and start low.
    high = std::max(high, low);
    const int room = high - low;
    if (length <= 0)
        length = kDefaultLength;
    length = std::min(length, room);
    // high - length >= low now, so the start has a place.
    pos = std::clamp(pos, low, high - length);
}

void CAreaGeometry::ClampSpan(int& pos, int& length, int extent, int border)
{
    const int side = std::max(extent, 0);
    // At most half the side, so the borders cannot cross: side 10 with border 8 gives 5.
    const int b = std::clamp(border, 0, side / 2);
    HoldSpan(pos, length, b, side - b);
}

QRect CAreaGeometry::Held(int x, int y, int width, int height, int screenWidth, int screenHeight, int border)
{
    ClampSpan(x, width, BoundedWidth(screenWidth), border);
    ClampSpan(y, height, BoundedHeight(screenHeight), border);
    return QRect(x, y, width, height);
}

int CAreaGeometry::MoveWithin(int start, int length, int low, int high)
{
    HoldSpan(start, length, low, high);
    return start;
}

void CAreaGeometry::CutWithin(int& first, int& last, int low, int high)
{
    // A span past the end is shifted, not cut: [60, 90) in [0, 64) becomes [34, 64).
    int length = last - first;
    HoldSpan(first, length, low, high);
    last = first + length;
}
