// The selection rectangle of the design surface: handles, the sizing cursor for a point, and moving
// or resizing the selected area with the mouse, kept inside the surface and its program border.
#pragma once

#include "designer/LedSurfaceLayout.h"

#include <Qt>

class QPainter;

class CLedAreaTracker
{
public:
    LedRect m_rect{0, 0, 64, 64};
    LedRect m_rectBound; // the surface, origin (0, 0)
    int m_nBorder = 0;   // program border thickness
    int m_nMinWidth = CLedSurfaceLayout::kMinAreaSize;
    int m_nMinHeight = CLedSurfaceLayout::kMinAreaSize;
    int m_nHandleSize = CLedSurfaceLayout::kHandleSize;

    // Measured content sizes below 16 pixels give 16.
    void SetMinSize(int width, int height);
    int HitTest(int x, int y) const { return CLedSurfaceLayout::HitTest(m_rect, x, y, m_nHandleSize); }
    static Qt::CursorShape CursorFor(int hit);

    // A press at (x, y): starts tracking when it hits the rectangle or a handle.
    bool Begin(int x, int y);
    void MoveTo(int x, int y);
    // Ends tracking at (x, y); true when the rectangle differs from the one at the press.
    bool End(int x, int y);
    // Escape or a right click: the rectangle at the press comes back.
    void Cancel();
    bool IsTracking() const { return m_nHit != CLedSurfaceLayout::HIT_NONE; }
    const LedRect& StartRect() const { return m_start; }

    // The handles, one LED pixel being `zoom` device pixels.
    void Draw(QPainter& painter, int zoom) const;

private:
    int m_nHit = CLedSurfaceLayout::HIT_NONE;
    LedRect m_start;
    int m_x0 = 0;
    int m_y0 = 0;
};
