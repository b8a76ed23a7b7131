/*
 * Pure geometry for the design surface: aligning an area, finding and hitting its handles,
 * following a drag and tiling the border. It keeps no state; rectangles come in and new ones go
 * out, in LED pixels with exclusive right and bottom edges. A hit number from HitTest is what
 * TrackRect expects, so the handle numbering has to agree in HandleMask, HandleRect and TrackRect.
 */
#include "designer/LedSurfaceLayout.h"

#include "model/AreaGeometry.h"

#include <algorithm>
#include <cstdlib>

LedRect CLedSurfaceLayout::AlignRect(const LedRect& s, const std::vector<LedRect>& others, int direction,
                                     int width, int height, int b)
{
    LedRect r = s;
    // Touching edges do not overlap: 0 to 20 and 20 to 40 share no row, so such a neighbour does
    // not stop the move.
    const auto overlapsV = [&](const LedRect& o) { return o.bottom > s.top && o.top < s.bottom; };
    const auto overlapsH = [&](const LedRect& o) { return o.left < s.right && o.right > s.left; };
    switch (direction) {
    // The nearest edge wins. For an area from 100 to 150 with border 1 and neighbours ending at 40
    // and 70, the edge is 70 and the result 70 to 120. A neighbour that reaches past the area's
    // left edge is no obstacle.
    case ALIGN_LEFT: {
        int edge = b;
        for (const LedRect& o : others)
            if (overlapsV(o) && o.right <= s.left && o.left < s.left)
                edge = std::max(edge, o.right);
        const int w = s.Width();
        r.left = edge;
        r.right = r.left + w;
        break;
    }
    case ALIGN_RIGHT: {
        // The far sides start at the size less the border: with width 200 and border 2 a 50 wide
        // area lands at 148 to 198 if nothing is in the way.
        int edge = width - b;
        for (const LedRect& o : others)
            if (overlapsV(o) && o.left >= s.right && o.right > s.right)
                edge = std::min(edge, o.left);
        const int w = s.Width();
        r.right = edge;
        r.left = r.right - w;
        break;
    }
    case ALIGN_UP: {
        int edge = b;
        for (const LedRect& o : others)
            if (overlapsH(o) && o.bottom <= s.top && o.top < s.top)
                edge = std::max(edge, o.bottom);
        const int h = s.Height();
        r.top = edge;
        r.bottom = r.top + h;
        break;
    }
    case ALIGN_DOWN: {
        int edge = height - b;
        for (const LedRect& o : others)
            if (overlapsH(o) && o.top >= s.bottom && o.bottom > s.bottom)
                edge = std::min(edge, o.top);
        const int h = s.Height();
        r.bottom = edge;
        r.top = r.bottom - h;
        break;
    }
    default: break;
    }
    return r;
}

// Handles shrink on a small area so that opposite ones do not overlap: with size 8, a 12 x 40 area
// gets handles of 6. The result is at least 1.
int CLedSurfaceLayout::HandleSize(const LedRect& r, int handleSize)
{
    const int w = std::abs(r.Width());
    const int h = std::abs(r.Height());
    if (w < 2 * handleSize || h < 2 * handleSize)
        return std::max(1, std::min(w, h) / 2);
    return handleSize;
}

// Bits 0 to 3 are the corners and always set. Bits 4 and 6, top and bottom, need width; bits 5 and
// 7, right and left, need height. With size 8 the limit is 24 + 4, so the middle handles appear
// from 29 on.
unsigned CLedSurfaceLayout::HandleMask(const LedRect& r, int handleSize)
{
    unsigned mask = 0x0F;
    const int size = handleSize * 3;
    if (std::abs(r.Width()) - size > 4)
        mask |= 0x50;
    if (std::abs(r.Height()) - size > 4)
        mask |= 0xA0;
    return mask;
}

LedRect CLedSurfaceLayout::HandleRect(const LedRect& rect, int handle, int handleSize)
{
    // An inverted rectangle is put in order first, so the handle positions hold for it too.
    LedRect r{std::min(rect.left, rect.right), std::min(rect.top, rect.bottom),
              std::max(rect.left, rect.right), std::max(rect.top, rect.bottom)};
    const int size = HandleSize(r, handleSize);
    const int w = r.Width();
    const int h = r.Height();
    int x = r.left;
    int y = r.top;
    // Corners run clockwise from the top left as 0 to 3, then the edge middles clockwise from the
    // top as 4 to 7.
    switch (handle) {
    case 0: break;
    case 1: x = r.right - size; break;
    case 2: x = r.right - size, y = r.bottom - size; break;
    case 3: y = r.bottom - size; break;
    case 4: x = r.left + (w - size) / 2; break;
    case 5: x = r.right - size, y = r.top + (h - size) / 2; break;
    case 6: x = r.left + (w - size) / 2, y = r.bottom - size; break;
    case 7: y = r.top + (h - size) / 2; break;
    default: return {};
    }
    return {x, y, x + size, y + size};
}

int CLedSurfaceLayout::HitTest(const LedRect& r, int x, int y, int handleSize)
{
    const unsigned mask = HandleMask(r, handleSize);
    // Handles are tried before the inside, as they lie within the rectangle and would otherwise
    // never be hit.
    for (int i = 0; i < 8; ++i)
        if ((mask & (1u << i)) && HandleRect(r, i, handleSize).Contains(x, y))
            return i;
    return r.Contains(x, y) ? HIT_MIDDLE : HIT_NONE;
}

// The offsets count from the start of the drag, not from the last move, so limits met on the way
// leave no lasting error.
LedRect CLedSurfaceLayout::TrackRect(const LedRect& start, int hit, int dx, int dy, int width, int height,
                                     int b, int minW, int minH)
{
    const int lo = b;
    const int hiX = width - b;
    const int hiY = height - b;
    LedRect r = start;
    // A move keeps the size and limits only the position.
    if (hit == HIT_MIDDLE) {
        const int w = start.Width();
        const int h = start.Height();
        r.left = CAreaGeometry::MoveWithin(start.left + dx, w, lo, hiX);
        r.top = CAreaGeometry::MoveWithin(start.top + dy, h, lo, hiY);
        r.right = r.left + w;
        r.bottom = r.top + h;
        return r;
    }
    // A corner sets one horizontal and one vertical flag, an edge middle just one.
    const bool movesLeft = hit == 0 || hit == 3 || hit == 7;
    const bool movesRight = hit == 1 || hit == 2 || hit == 5;
    const bool movesTop = hit == 0 || hit == 1 || hit == 4;
    const bool movesBottom = hit == 2 || hit == 3 || hit == 6;
    if (movesLeft)
        r.left = std::max(start.left + dx, lo);
    if (movesRight)
        r.right = std::min(start.right + dx, hiX);
    if (movesTop)
        r.top = std::max(start.top + dy, lo);
    if (movesBottom)
        r.bottom = std::min(start.bottom + dy, hiY);
    // The minimum size moves the dragged edge; then the rectangle is brought back inside the limits
    // (shifted, or cut to the space there is), so it is never empty, inverted or off the surface.
    const int mw = std::max(minW, 1);
    const int mh = std::max(minH, 1);
    // Dragging the left edge of 10 to 60 by 45 leaves 5; with a minimum of 16 the left edge goes
    // back to 44 and the right one stays.
    if (r.Width() < mw) {
        if (movesLeft)
            r.left = r.right - mw;
        else
            r.right = r.left + mw;
    }
    if (r.Height() < mh) {
        if (movesTop)
            r.top = r.bottom - mh;
        else
            r.bottom = r.top + mh;
    }
    // Has to come after the minimum size, which can push an edge outside: a right edge at 10 with
    // minimum 16 puts the left one at -6.
    CAreaGeometry::CutWithin(r.left, r.right, lo, hiX);
    CAreaGeometry::CutWithin(r.top, r.bottom, lo, hiY);
    return r;
}

std::vector<CLedSurfaceLayout::Tile> CLedSurfaceLayout::BorderTiles(int width, int height, int len, int t)
{
    std::vector<Tile> tiles;
    // Also keeps a zero length out of the divisions below.
    if (len <= 0 || t <= 0 || width <= 0 || height <= 0)
        return tiles;
    // Rounded up so the side is fully covered: width 100 with length 32 takes 4 tiles, the last
    // one running to 128.
    const int across = width / len + (width % len ? 1 : 0);
    const int down = height / len + (height % len ? 1 : 0);
    // Sides are numbered 0 top, 1 right, 2 bottom, 3 left. Tiles of neighbouring sides overlap in
    // the corners, so the order in the list matters to whoever draws them.
    for (int i = 0; i < across; ++i)
        tiles.push_back({0, {i * len, 0, i * len + len, t}});
    for (int i = 0; i < down; ++i)
        tiles.push_back({1, {width - t, i * len, width, i * len + len}});
    for (int i = 0; i < across; ++i)
        tiles.push_back({2, {i * len, height - t, i * len + len, height}});
    for (int i = 0; i < down; ++i)
        tiles.push_back({3, {0, i * len, t, i * len + len}});
    return tiles;
}
