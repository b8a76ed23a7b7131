// Geometry of the design surface without any widget: aligning an area, the tracker's handles, hit
// test and clamps, and where the border tiles go. All rectangles are in LED pixels with exclusive
// right and bottom edges.
#pragma once

#include <vector>

struct LedRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    bool operator==(const LedRect& o) const = default;
};

class CLedSurfaceLayout
{
public:
    enum Align
    {
        ALIGN_LEFT = 1,
        ALIGN_RIGHT = 2,
        ALIGN_UP = 3,
        ALIGN_DOWN = 4,
    };
    // Tracker hits: -1 none, 0-3 corners (top-left, top-right, bottom-right, bottom-left), 4-7 sides
    // (top, right, bottom, left), 8 inside.
    enum Hit
    {
        HIT_NONE = -1,
        HIT_MIDDLE = 8,
    };
    static constexpr int kHandleSize = 6;
    static constexpr int kMinAreaSize = 16;

    // Moves `sel` in `direction` up to the nearest obstacle among `others` (the selected area is not
    // among them), or to the border b of a W x H surface. An area that already touches an obstacle on
    // that side stays where it is.
    static LedRect AlignRect(const LedRect& sel, const std::vector<LedRect>& others, int direction, int width,
                             int height, int border);

    // Side of the handle squares: the handle size, or half the smaller side of a small rectangle.
    static int HandleSize(const LedRect& r, int handleSize = kHandleSize);
    // Bit i set: handle i is shown. Side handles disappear when the rectangle is too small for them.
    static unsigned HandleMask(const LedRect& r, int handleSize = kHandleSize);
    static LedRect HandleRect(const LedRect& r, int handle, int handleSize = kHandleSize);
    static int HitTest(const LedRect& r, int x, int y, int handleSize = kHandleSize);

    // The rectangle after the tracker's handle `hit` went from the press point to (x, y): `start` is the
    // rectangle at the press, (dx, dy) the pointer's travel. The result stays inside the W x H surface
    // minus the border, is at least minW x minH (as far as the surface allows) and never inverted.
    static LedRect TrackRect(const LedRect& start, int hit, int dx, int dy, int width, int height, int border,
                             int minW, int minH);

    // Minimum tracker size of an area whose content measures minW x minH (0 when not measured).
    static int MinSize(int measured) { return measured > kMinAreaSize ? measured : kMinAreaSize; }

    // One border tile: its side (0 top, 1 right, 2 bottom, 3 left) and where it goes in a W x H window.
    // Tiles at the end of a side may reach past the window; the painter clips them.
    struct Tile
    {
        int side = 0;
        LedRect rect;
        bool operator==(const Tile& o) const = default;
    };
    static std::vector<Tile> BorderTiles(int width, int height, int tileLength, int thickness);
};
