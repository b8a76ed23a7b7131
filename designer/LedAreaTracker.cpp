/*
 * Turns a mouse drag into a new position or size for one rectangle, and paints the handles that
 * show where it can be gripped. Begin records the hit part, the rectangle and the press point.
 * MoveTo works from that record, and End and Cancel close the drag by resetting the hit code that
 * IsTracking tests. Without a Begin that hit something, the other three change nothing.
 */
#include "designer/LedAreaTracker.h"

#include <QColor>
#include <QPainter>

void CLedAreaTracker::SetMinSize(int width, int height)
{
    m_nMinWidth = CLedSurfaceLayout::MinSize(width);
    m_nMinHeight = CLedSurfaceLayout::MinSize(height);
}

Qt::CursorShape CLedAreaTracker::CursorFor(int hit)
{
    switch (hit) {
    case 0:
    case 2: return Qt::SizeFDiagCursor;
    case 1:
    case 3: return Qt::SizeBDiagCursor;
    case 4:
    case 6: return Qt::SizeVerCursor;
    case 5:
    case 7: return Qt::SizeHorCursor;
    case CLedSurfaceLayout::HIT_MIDDLE: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;
    }
}

bool CLedAreaTracker::Begin(int x, int y)
{
    const int hit = HitTest(x, y);
    if (hit == CLedSurfaceLayout::HIT_NONE)
        return false;
    m_nHit = hit;
    m_start = m_rect;
    m_x0 = x;
    m_y0 = y;
    return true;
}

void CLedAreaTracker::MoveTo(int x, int y)
{
    if (!IsTracking())
        return;
    // The offset is measured from the press and applied to the rectangle at the press, so moves
    // don't add up: pressed at x 10, moves to 13 and 15 pass 3, then 5.
    m_rect = CLedSurfaceLayout::TrackRect(m_start, m_nHit, x - m_x0, y - m_y0, m_rectBound.Width(),
                                          m_rectBound.Height(), m_nBorder, m_nMinWidth, m_nMinHeight);
}

bool CLedAreaTracker::End(int x, int y)
{
    if (!IsTracking())
        return false;
    // The last move must come before the hit code is reset, since MoveTo ignores calls outside a
    // drag.
    MoveTo(x, y);
    m_nHit = CLedSurfaceLayout::HIT_NONE;
    return !(m_rect == m_start);
}

void CLedAreaTracker::Cancel()
{
    if (!IsTracking())
        return;
    m_rect = m_start;
    m_nHit = CLedSurfaceLayout::HIT_NONE;
}

void CLedAreaTracker::Draw(QPainter& painter, int zoom) const
{
    const unsigned mask = CLedSurfaceLayout::HandleMask(m_rect, m_nHandleSize);
    for (int i = 0; i < 8; ++i) {
        if (!(mask & (1u << i)))
            continue;
        const LedRect h = CLedSurfaceLayout::HandleRect(m_rect, i, m_nHandleSize);
        painter.fillRect(h.left * zoom, h.top * zoom, h.Width() * zoom, h.Height() * zoom,
                         QColor(140, 255, 124));
    }
}
