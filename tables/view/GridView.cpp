/*
 * Shows a CGridCtrl in a scroll area whose fixed rows and columns stay in place while the rest
 * scrolls. The bars count pixels, but the display starts at a whole row and column:
 * GetTopLeftNonFixedCell turns the bar values into that cell and caches it in m_idTopLeft, and
 * geometry, hit testing and drawing build on it. A change of position or sizes must therefore
 * clear the cache, as SetScrollPos32, ResetScrollBars and scrollContentsBy do. Line, page and
 * wheel steps get their new position from ComputeScroll, and paintEvent leaves the painting to
 * OnDraw.
 */
#include "tables/view/GridView.h"

#include "platform/GdiDraw.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>
#include <climits>
#include <set>

// The grid is borrowed and must outlive the view, whose destructor still calls it. Colours and
// wheel lines are handed to the grid once, as they are at this moment. Both bars start hidden, and
// ResetScrollBars at the end decides which are needed.
CGridView::CGridView(CGridCtrl* grid, QWidget* parent) : QAbstractScrollArea(parent), m_pGrid(grid)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent); // OnDraw paints every pixel
    const QPalette pal = palette();
    m_pGrid->OnSysColorChange(
        QColorToColorRef(pal.color(QPalette::WindowText)), QColorToColorRef(pal.color(QPalette::Base)),
        QColorToColorRef(pal.color(QPalette::Button)), QColorToColorRef(pal.color(QPalette::Mid)));
    m_pGrid->m_crHighlight = QColorToColorRef(pal.color(QPalette::Highlight));
    m_pGrid->m_crHighlightText = QColorToColorRef(pal.color(QPalette::HighlightedText));
    m_pGrid->m_nRowsPerWheelNotch = QApplication::wheelScrollLines();
    m_pGrid->SetObserver(this);
    // actionTriggered comes before the bar takes on its new value, so OnScrollAction can still
    // replace the step the bar was about to make.
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this,
            [this](int action) { OnScrollAction(true, action); });
    connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this,
            [this](int action) { OnScrollAction(false, action); });
    ResetScrollBars();
}

CGridView::~CGridView()
{
    // The grid may live on and must not notify a view that is gone.
    m_pGrid->SetObserver(nullptr);
}

namespace {
// A row or column size as drawing uses it: origins stay within 2^24 pixels, so their sums
// with these stay in int range.
int Span(int size)
{
    return std::min(size, 1 << 26);
}
} // namespace

// ---- geometry

CCellID CGridView::GetTopLeftNonFixedCell(bool bForceRecalculation) const
{
    // An invalid m_idTopLeft means that nothing is cached.
    if (m_idTopLeft.IsValid() && !bForceRecalculation)
        return m_idTopLeft;
    const int hpos = GetScrollPos32(false), vpos = GetScrollPos32(true);
    CCellID id(m_pGrid->GetFixedRowCount(), m_pGrid->GetFixedColumnCount());
    // Leaves out whole columns until they cover the position. With columns of 50 pixels, position
    // 100 leaves out two, and so does 60, so the first column is not shown cut. Stopping at the
    // last column keeps one to return; the rows work alike.
    for (long long right = 0; right < hpos && id.col < m_pGrid->GetColumnCount() - 1;)
        right += m_pGrid->GetColumnWidth(id.col++);
    for (long long bottom = 0; bottom < vpos && id.row < m_pGrid->GetRowCount() - 1;)
        bottom += m_pGrid->GetRowHeight(id.row++);
    m_idTopLeft = id;
    return id;
}

CCellRange CGridView::GetVisibleNonFixedCellRange(RECT* pRect) const
{
    // Walks from the top-left cell until the client edge is reached; the cell that crosses the
    // edge still counts as visible. The rectangle, if asked for, runs from the client's corner,
    // fixed cells included, to the end of the cells or to the client edge, whichever comes first.
    const QRect client = viewport()->rect();
    const CCellID topLeft = GetTopLeftNonFixedCell();
    long long bottom = m_pGrid->GetFixedRowHeight();
    int r = topLeft.row;
    for (; r < m_pGrid->GetRowCount(); ++r) {
        bottom += m_pGrid->GetRowHeight(r);
        if (bottom >= client.height()) {
            bottom = client.height();
            break;
        }
    }
    long long right = m_pGrid->GetFixedColumnWidth();
    int c = topLeft.col;
    for (; c < m_pGrid->GetColumnCount(); ++c) {
        right += m_pGrid->GetColumnWidth(c);
        if (right >= client.width()) {
            right = client.width();
            break;
        }
    }
    if (pRect)
        *pRect = RECT{0, 0, int(right), int(bottom)};
    // A loop that ran out of cells leaves r or c at the count, one past the last index.
    return CCellRange(topLeft.row, topLeft.col, std::min(r, m_pGrid->GetRowCount() - 1),
                      std::min(c, m_pGrid->GetColumnCount() - 1));
}

bool CGridView::GetCellOrigin(int nRow, int nCol, QPoint* p) const
{
    if (!m_pGrid->IsValid(nRow, nCol))
        return false;
    // Origins are relative to the client area, and those of fixed cells do not depend on
    // scrolling. With a fixed width of 30, columns of 50 and column 3 at the top left, column 4
    // starts at 80, and column 1, scrolled out, at 30 - 50 - 50 = -70.
    const CCellID topLeft = GetTopLeftNonFixedCell();
    long long x = 0, y = 0;
    if (nCol < m_pGrid->GetFixedColumnCount()) {
        for (int c = 0; c < nCol; ++c)
            x += m_pGrid->GetColumnWidth(c);
    } else {
        x = m_pGrid->GetFixedColumnWidth();
        for (int c = topLeft.col; c < nCol; ++c)
            x += m_pGrid->GetColumnWidth(c);
        for (int c = nCol; c < topLeft.col; ++c)
            x -= m_pGrid->GetColumnWidth(c);
    }
    if (nRow < m_pGrid->GetFixedRowCount()) {
        for (int r = 0; r < nRow; ++r)
            y += m_pGrid->GetRowHeight(r);
    } else {
        y = m_pGrid->GetFixedRowHeight();
        for (int r = topLeft.row; r < nRow; ++r)
            y += m_pGrid->GetRowHeight(r);
        for (int r = nRow; r < topLeft.row; ++r)
            y -= m_pGrid->GetRowHeight(r);
    }
    // Kept in int range whatever sizes the grid holds; such points lie far off screen.
    constexpr long long kLimit = 1 << 24;
    *p = QPoint(int(std::clamp(x, -kLimit, kLimit)), int(std::clamp(y, -kLimit, kLimit)));
    return true;
}

bool CGridView::GetCellRangeRect(const CCellRange& block, QRect* rect) const
{
    // The part of the range inside the grid.
    const CCellRange range(std::max(block.minRow, 0), std::max(block.minCol, 0),
                           std::min(block.maxRow, m_pGrid->GetRowCount() - 1),
                           std::min(block.maxCol, m_pGrid->GetColumnCount() - 1));
    // A range with no cell inside the grid fails here, because one of its clamped corners is not
    // valid. QRect includes its last pixel, hence the - 1 below: a last column that starts at 80
    // and is 50 wide ends at 129.
    QPoint tl, br;
    if (!GetCellOrigin(range.minRow, range.minCol, &tl) || !GetCellOrigin(range.maxRow, range.maxCol, &br))
        return false;
    *rect = QRect(tl, QPoint(br.x() + Span(m_pGrid->GetColumnWidth(range.maxCol)) - 1,
                             br.y() + Span(m_pGrid->GetRowHeight(range.maxRow)) - 1));
    return true;
}

bool CGridView::GetCellRect(int nRow, int nCol, QRect* rect) const
{
    // A cell that holds a merge range gives the rectangle of the whole range, other cells that of
    // their own place.
    const CGridCellBase* cell = m_pGrid->GetCell(nRow, nCol);
    if (cell && cell->IsMerged())
        return GetCellRangeRect(cell->GetMergeRange(), rect);
    QPoint origin;
    if (!GetCellOrigin(nRow, nCol, &origin))
        return false;
    *rect = QRect(origin, QSize(Span(m_pGrid->GetColumnWidth(nCol)), Span(m_pGrid->GetRowHeight(nRow))));
    return true;
}

QPoint CGridView::GetPointInCell(int nRow, int nCol, QPoint point) const
{
    // An invalid cell gives (0, 0), the same as a point on a cell's corner, so the result does not
    // tell the two apart.
    QPoint origin;
    if (!GetCellOrigin(nRow, nCol, &origin))
        return QPoint(0, 0);
    return point - origin;
}

bool CGridView::IsCellVisible(int nRow, int nCol) const
{
    // Cells before the top-left one are scrolled out, a test that fixed cells are spared. Towards
    // the right and bottom it is enough that the origin lies in the client area, so a cell cut by
    // the edge counts as visible.
    if (!m_pGrid->IsValid(nRow, nCol))
        return false;
    const CCellID topLeft = GetTopLeftNonFixedCell();
    if ((nRow >= m_pGrid->GetFixedRowCount() && nRow < topLeft.row) ||
        (nCol >= m_pGrid->GetFixedColumnCount() && nCol < topLeft.col))
        return false;
    QPoint origin;
    GetCellOrigin(nRow, nCol, &origin);
    const QRect client = viewport()->rect();
    return origin.x() < client.width() && origin.y() < client.height();
}

CCellID CGridView::GetCellFromPoint(QPoint point, bool bAllowFixedCellCheck) const
{
    // A point that hits no cell gives a default CCellID. A point in a merged block gives the
    // block's owner, whichever of its cells lies there.
    const CCellID topLeft = GetTopLeftNonFixedCell();
    const int W = m_pGrid->GetFixedColumnWidth(), H = m_pGrid->GetFixedRowHeight();
    CCellID cell;
    if (point.x() < 0 || point.y() < 0)
        return cell;
    // One search for both axes, returning the index whose extent holds pos, or -1. A size of 0
    // does not move the edge, so hidden rows and columns are passed over. With a fixed size of 30,
    // first at 3 and sizes of 50, pos 85 is past column 3, which ends at 80, and falls in column
    // 4, which ends at 130.
    auto find = [](int pos, int fixedSize, int fixedCount, int first, int count, bool allowFixed,
                   auto sizeOf) -> int {
        if (pos < fixedSize) {
            if (!allowFixed)
                return -1;
            long long edge = 0;
            for (int i = 0; i < fixedCount; ++i) {
                edge += sizeOf(i);
                if (pos < edge)
                    return i;
            }
            return -1;
        }
        long long edge = fixedSize;
        for (int i = first; i < count; ++i) {
            edge += sizeOf(i);
            if (pos < edge)
                return i;
        }
        return -1;
    };
    cell.col = find(point.x(), W, m_pGrid->GetFixedColumnCount(), topLeft.col, m_pGrid->GetColumnCount(),
                    bAllowFixedCellCheck, [this](int c) { return m_pGrid->GetColumnWidth(c); });
    cell.row = find(point.y(), H, m_pGrid->GetFixedRowCount(), topLeft.row, m_pGrid->GetRowCount(),
                    bAllowFixedCellCheck, [this](int r) { return m_pGrid->GetRowHeight(r); });
    if (cell.row < 0 || cell.col < 0)
        return CCellID();
    return m_pGrid->GetMergeOwnerCell(cell.row, cell.col);
}

// ---- scrolling

int CGridView::GetScrollPos32(bool vertical) const
{
    return vertical ? verticalScrollBar()->value() : horizontalScrollBar()->value();
}

// The bar clamps pos to its range, so a caller may pass a position past the end.
void CGridView::SetScrollPos32(bool vertical, int pos)
{
    (vertical ? verticalScrollBar() : horizontalScrollBar())->setValue(pos);
    m_idTopLeft = CCellID();
}

// Needed after a change of sizes or counts: decides which bars to show, sets their ranges and
// queues a repaint. While drawing is off only the cache is cleared, and the bars keep their state
// until a later call.
void CGridView::ResetScrollBars()
{
    m_idTopLeft = CCellID();
    if (!m_pGrid->IsAllowDraw())
        return;
    const QSize full = maximumViewportSize(); // the client area with no bar shown
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const int W = m_pGrid->GetFixedColumnWidth(), H = m_pGrid->GetFixedRowHeight();
    int width = full.width(), height = full.height();
    bool vNeeded = false, hNeeded = false;
    long long NH = 0, NW = 0;
    if (width > W && height > H) {
        NH = m_pGrid->GetVirtualHeight() - H;
        NW = m_pGrid->GetVirtualWidth() - W;
        // Each bar takes room from the other axis, so the vertical one is tested, then the
        // horizontal one in the width that is left, then the vertical one again. With height 100,
        // H 20 and NH 80 the rows just fit, but a horizontal bar of 15 leaves 65, and the vertical
        // bar is needed after all.
        if (height - H < NH) {
            vNeeded = true;
            width -= extent;
        }
        if (width - W < NW) {
            hNeeded = true;
            height -= extent;
        }
        vNeeded = height - H < NH;
    }
    // INT_MAX - 1 leaves room for the + 1 in setRange below.
    m_nVScrollMax = vNeeded ? int(std::min<long long>(NH - 1, INT_MAX - 1)) : 0;
    m_nHScrollMax = hNeeded ? int(std::min<long long>(NW - 1, INT_MAX - 1)) : 0;
    m_bVBarShown = vNeeded;
    m_bHBarShown = hNeeded;
    setVerticalScrollBarPolicy(vNeeded ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(hNeeded ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // The last position shows the last row or column at the bottom or right edge.
    const int vPage = vNeeded ? height - H : 0, hPage = hNeeded ? width - W : 0;
    verticalScrollBar()->setPageStep(qMax(1, vPage));
    // With NH 500 and a page of 80 the range is 0 to 499 + 1 - 80 = 420.
    verticalScrollBar()->setRange(0, vNeeded ? qMax(0, m_nVScrollMax + 1 - vPage) : 0);
    horizontalScrollBar()->setPageStep(qMax(1, hPage));
    horizontalScrollBar()->setRange(0, hNeeded ? qMax(0, m_nHScrollMax + 1 - hPage) : 0);
    // Cleared once more, as the new ranges may have changed the positions since the first time.
    m_idTopLeft = CCellID();
    viewport()->update();
}

// Works out the new pixel position for a Win32 scroll code and moves nothing itself. maxPos is the
// last pixel of the scrolling content, beyond the end of the bar's range, so the result may be too
// large; the bar clamps it when it is set.
int CGridView::ComputeScroll(bool vertical, int code, int p) const
{
    const CCellID topLeft = GetTopLeftNonFixedCell();
    const int fixedCount = vertical ? m_pGrid->GetFixedRowCount() : m_pGrid->GetFixedColumnCount();
    const int count = vertical ? m_pGrid->GetRowCount() : m_pGrid->GetColumnCount();
    const int first = vertical ? topLeft.row : topLeft.col;
    const int maxPos = vertical ? m_nVScrollMax : m_nHScrollMax;
    auto sizeOf = [&](int i) { return vertical ? m_pGrid->GetRowHeight(i) : m_pGrid->GetColumnWidth(i); };
    const QRect client = viewport()->rect();
    const int page = vertical ? client.height() - m_pGrid->GetFixedRowHeight()
                              : client.width() - m_pGrid->GetFixedColumnWidth();
    switch (code) {
    case SB_LINEUP:
        // Goes back by the size of the nearest row or column before the first one shown, passing
        // over hidden ones. A position inside a row works too: with rows of 50 and none fixed, 60
        // shows row 2 first, and 60 - 50 = 10 shows row 1 first.
        if (p >= 1 && first > fixedCount) {
            int i = first - 1;
            while (i > fixedCount && sizeOf(i) < 1)
                --i;
            return qMax(0, p - sizeOf(i));
        }
        return p;
    case SB_LINEDOWN:
        // Goes forward by the size of the first row or column from the top left that is not
        // hidden. The sum is made in long long and capped, so a huge size cannot overflow it.
        if (p < maxPos) {
            int i = first;
            while (i < count - 1 && sizeOf(i) <= 0)
                ++i;
            return int(std::min<long long>(INT_MAX, (long long)p + qMax(0, sizeOf(i))));
        }
        return p;
    case SB_PAGEUP: return p >= 1 ? qMax(0, p - page) : p;
    case SB_PAGEDOWN: return p < maxPos ? int(std::min<long long>(maxPos, (long long)p + page)) : p;
    case SB_TOP: return 0;
    case SB_BOTTOM: return maxPos;
    default: return p;
    }
}

void CGridView::OnVScroll(int code)
{
    SetScrollPos32(true, ComputeScroll(true, code, GetScrollPos32(true)));
}

void CGridView::OnHScroll(int code)
{
    SetScrollPos32(false, ComputeScroll(false, code, GetScrollPos32(false)));
}

void CGridView::OnScrollAction(bool vertical, int action)
{
    // value() is still the position before the action, so the step is taken from there and by a
    // whole row or column. setSliderPosition overrides the target the bar had chosen, and Qt then
    // takes the value from it.
    int code = -1;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
    case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
    case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
    case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
    case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
    case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
    default: return; // thumb moves keep the position the bar gives
    }
    QScrollBar* bar = vertical ? verticalScrollBar() : horizontalScrollBar();
    bar->setSliderPosition(ComputeScroll(vertical, code, bar->value()));
}

void CGridView::OnMouseWheel(int delta)
{
    // A setting of -1 means one page for each notch of 120.
    if (m_pGrid->m_nRowsPerWheelNotch == -1) {
        const int pages = delta / 120;
        for (int i = 0; i < std::abs(pages); ++i)
            OnVScroll(pages > 0 ? SB_PAGEUP : SB_PAGEDOWN);
        return;
    }
    // The negative divisor makes up negative: three rows a notch and a delta of 240 give 3 * 240 /
    // -120 = -6, six lines up.
    const int lines = m_pGrid->m_nRowsPerWheelNotch * delta / -120;
    for (int i = 0; i < std::abs(lines); ++i)
        OnVScroll(lines < 0 ? SB_LINEUP : SB_LINEDOWN);
}

// Works in two stages: the first brings the cell into the visible range, the second scrolls on
// until it is shown whole. An invalid cell, or a grid with drawing off, changes nothing.
void CGridView::EnsureVisible(int nRow, int nCol)
{
    if (!m_pGrid->IsAllowDraw() || !m_pGrid->IsValid(nRow, nCol))
        return;
    // Taken once, before any scrolling, as the loops below count their steps from it. With column
    // 7 the last visible and nCol 10, there are three steps to the right, for 8, 9 and 10; hidden
    // columns need none.
    const CCellRange visible = GetVisibleNonFixedCellRange();
    // In Win32 SB_LINERIGHT and SB_LINELEFT have the values of SB_LINEDOWN and SB_LINEUP, the
    // names ComputeScroll tests for.
    for (int c = visible.maxCol + 1; c <= nCol; ++c)
        if (m_pGrid->GetColumnWidth(c) > 0)
            OnHScroll(SB_LINERIGHT);
    for (int c = nCol; c < visible.minCol; ++c)
        if (m_pGrid->GetColumnWidth(c) > 0)
            OnHScroll(SB_LINELEFT);
    for (int r = visible.maxRow + 1; r <= nRow; ++r)
        if (m_pGrid->GetRowHeight(r) > 0)
            OnVScroll(SB_LINEDOWN);
    for (int r = nRow; r < visible.minRow; ++r)
        if (m_pGrid->GetRowHeight(r) > 0)
            OnVScroll(SB_LINEUP);
    const QRect client = viewport()->rect();
    QRect rc;
    // The visible range includes a cell cut by the edge, so the cell may still stick out.
    // Scrolling ends when its right side is in view or when it has reached the fixed columns, so a
    // cell wider than the view stays there with its start showing.
    for (int guard = 0; guard < m_pGrid->GetColumnCount() && GetCellRect(nRow, nCol, &rc) &&
                        rc.right() > client.right() && rc.left() > m_pGrid->GetFixedColumnWidth();
         ++guard) {
        // A position that no longer changes means the bar is at its end, and further steps would
        // do nothing.
        const int before = GetScrollPos32(false);
        OnHScroll(SB_LINERIGHT);
        if (GetScrollPos32(false) == before)
            break;
    }
    // The same for the bottom edge, with a cell taller than the view stopping at the fixed rows.
    for (int guard = 0; guard < m_pGrid->GetRowCount() && GetCellRect(nRow, nCol, &rc) &&
                        rc.bottom() > client.bottom() && rc.top() > m_pGrid->GetFixedRowHeight();
         ++guard) {
        const int before = GetScrollPos32(true);
        OnVScroll(SB_LINEDOWN);
        if (GetScrollPos32(true) == before)
            break;
    }
}

// ---- redrawing

void CGridView::Refresh()
{
    // update() only queues a paint event, and Qt merges several calls into one repaint.
    if (m_pGrid->IsAllowDraw())
        viewport()->update();
}

bool CGridView::RedrawCell(int nRow, int nCol)
{
    // The result tells whether a repaint was queued. For the owner of a merged block, GetCellRect
    // makes that the whole block.
    if (!m_pGrid->IsAllowDraw() || !IsCellVisible(nRow, nCol))
        return false;
    QRect rc;
    if (!GetCellRect(nRow, nCol, &rc))
        return false;
    viewport()->update(rc);
    return true;
}

void CGridView::paintEvent(QPaintEvent* event)
{
    QPainter p(viewport());
    OnDraw(p, event->rect());
}

void CGridView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // ResetScrollBars may show or hide a bar, which resizes the viewport and leads back here; the
    // flag stops that inner call from starting over.
    if (m_bInResize)
        return;
    m_bInResize = true;
    ResetScrollBars();
    m_bInResize = false;
}

void CGridView::wheelEvent(QWheelEvent* event)
{
    // Fine wheels and touchpads send less than 120 at a time, so the rest is kept until it makes a
    // notch. Three events of 50 make 150: one notch is scrolled and 30 stay. Division rounds
    // towards zero, so this holds in both directions.
    m_nWheelRemainder += event->angleDelta().y();
    const int notches = m_nWheelRemainder / 120;
    if (notches != 0) {
        m_nWheelRemainder -= notches * 120;
        OnMouseWheel(notches * 120);
    }
    event->accept();
}

void CGridView::scrollContentsBy(int, int)
{
    // Qt calls this when a bar's value changes. The pixels are not shifted by the distance given,
    // since the fixed cells stay in place and the others move by whole rows and columns; the
    // entire viewport is painted again.
    m_idTopLeft = CCellID();
    viewport()->update();
}

// C is the area to paint and V the area the cells take up, as OnDraw passes them. What lies past V
// must be filled as well, because Qt does not clear the viewport before painting when
// WA_OpaquePaintEvent is set.
void CGridView::EraseBackground(QPainter& p, const RECT& C, const RECT& V)
{
    const int W = m_pGrid->GetFixedColumnWidth(), H = m_pGrid->GetFixedRowHeight();
    const COLORREF corner = m_pGrid->GetDefaultCell(true, true)->GetBackClr();
    const COLORREF fixedCol = m_pGrid->GetDefaultCell(false, true)->GetBackClr();
    const COLORREF fixedRow = m_pGrid->GetDefaultCell(true, false)->GetBackClr();
    const COLORREF ordinary = m_pGrid->GetDefaultCell(false, false)->GetBackClr();
    const COLORREF outside = m_pGrid->GetGridBkColor();
    if (C.left < W && C.top < H)
        Gdi::FillRect(p, {C.left, C.top, W, H}, corner);
    if (C.left < W && C.top < V.bottom)
        Gdi::FillRect(p, {C.left, C.top, W, V.bottom}, fixedCol);
    if (C.top < H && W < C.right && C.left < V.right)
        Gdi::FillRect(p, {W - 1, C.top, V.right, H}, fixedRow);
    Gdi::FillRect(
        p,
        {std::max(C.left, W), std::max(C.top, H), std::min(C.right, V.right), std::min(C.bottom, V.bottom)},
        ordinary);
    // This strip takes the full height of the clip, so the one below the cells needs to reach only
    // to V.right.
    if (V.right < C.right)
        Gdi::FillRect(p, {V.right, C.top, C.right, C.bottom}, outside);
    if (V.bottom < C.bottom)
        Gdi::FillRect(p, {C.left, V.bottom, V.right, C.bottom}, outside);
}

// The order matters: backgrounds first, then the grid lines, then the cells over both.
void CGridView::OnDraw(QPainter& p, const QRect& clipRect)
{
    if (!m_pGrid->IsAllowDraw() || clipRect.isEmpty())
        return;
    const RECT clip = RECT::FromQRect(clipRect);
    RECT visibleRect;
    const CCellRange visible = GetVisibleNonFixedCellRange(&visibleRect);
    EraseBackground(p, clip, visibleRect);

    const int W = m_pGrid->GetFixedColumnWidth(), H = m_pGrid->GetFixedRowHeight();
    const COLORREF line = m_pGrid->GetGridLineColor();
    const int lines = m_pGrid->GetGridLines();
    if (lines == GVL_VERT || lines == GVL_BOTH) {
        // A line lies on the last pixel of its column: with W 30 and a width of 50 it is at x =
        // 79. Hidden columns get no line.
        long long x = W;
        for (int c = visible.minCol; c <= visible.maxCol && c >= 0 && x < visibleRect.right; ++c) {
            const int w = m_pGrid->GetColumnWidth(c);
            if (w <= 0)
                continue;
            x += w;
            if (x - 1 < visibleRect.right)
                Gdi::Line(p, int(x - 1), H, int(x - 1), visibleRect.bottom, line);
        }
    }
    if (lines == GVL_HORZ || lines == GVL_BOTH) {
        long long y = H;
        for (int r = visible.minRow; r <= visible.maxRow && r >= 0 && y < visibleRect.bottom; ++r) {
            const int h = m_pGrid->GetRowHeight(r);
            if (h <= 0)
                continue;
            y += h;
            if (y - 1 < visibleRect.bottom)
                Gdi::Line(p, W, int(y - 1), visibleRect.right, int(y - 1), line);
        }
    }

    // The owners of the merged blocks already drawn in this call.
    std::set<std::pair<int, int>> blocksDrawn;
    // Draws the cells of one region, with r1 and c1 included. An empty region, such as r1 = -1
    // when there are no fixed rows, runs no loop.
    auto drawPass = [&](int r0, int r1, int c0, int c1) {
        if (r0 < 0 || c0 < 0)
            return;
        for (int r = r0; r <= r1; ++r) {
            const int h = Span(m_pGrid->GetRowHeight(r));
            if (h <= 0)
                continue;
            QPoint rowOrigin;
            if (!GetCellOrigin(r, c0, &rowOrigin))
                continue;
            // Rows run downwards, so the first one below the clip ends the pass, while one above
            // it is only skipped. The columns do the same at the right and left edges.
            if (rowOrigin.y() >= clip.bottom)
                break;
            if (rowOrigin.y() + h <= clip.top)
                continue;
            for (int c = c0; c <= c1; ++c) {
                const int w = Span(m_pGrid->GetColumnWidth(c));
                if (w <= 0)
                    continue;
                QPoint origin;
                GetCellOrigin(r, c, &origin);
                if (origin.x() >= clip.right)
                    break;
                if (origin.x() + w <= clip.left)
                    continue;
                CGridCellBase* cell = m_pGrid->GetCell(r, c);
                if (!cell)
                    continue;
                cell->SetCoords(r, c);
                // Whichever cell of a block is reached, its owner does the drawing, with its own
                // coordinates and the rectangle of the whole block.
                if (cell->IsMerged() || cell->IsCoveredByMerge()) {
                    const CCellID ownerId = m_pGrid->GetMergeOwnerCell(r, c);
                    CGridCellBase* owner = m_pGrid->GetCell(ownerId.row, ownerId.col);
                    QRect block;
                    if (!owner || !owner->IsMerged() || !GetCellRangeRect(owner->GetMergeRange(), &block))
                        continue;
                    // A block is drawn once, by whichever of its cells comes first, so a block
                    // whose owner has scrolled out is still drawn whole.
                    if (!blocksDrawn.insert({ownerId.row, ownerId.col}).second)
                        continue;
                    owner->SetCoords(ownerId.row, ownerId.col);
                    owner->Draw(&p, ownerId.row, ownerId.col,
                                RECT{block.left(), block.top(), block.right(), block.bottom()}, true);
                } else if (cell->IsFixed()) {
                    cell->Draw(&p, r, c, RECT{origin.x(), origin.y(), origin.x() + w, origin.y() + h}, false);
                } else {
                    // One pixel less than a fixed cell gets, to the right and below: a column at
                    // 30 with a width of 50 ends at 79, the place of the grid line.
                    cell->Draw(&p, r, c, RECT{origin.x(), origin.y(), origin.x() + w - 1, origin.y() + h - 1},
                               false);
                }
            }
        }
    };
    const int fixedRows = m_pGrid->GetFixedRowCount(), fixedCols = m_pGrid->GetFixedColumnCount();
    // Each pass stays in its own region, so a block whose owner scrolled out does not
    // paint under the fixed rows or columns.
    const int right = std::max(clip.right, visibleRect.right),
              bottom = std::max(clip.bottom, visibleRect.bottom);
    // Confines one pass to its region. IntersectClip keeps the clip already set on the painter in
    // force, and restore lifts the region before the next pass.
    auto clipped = [&](const RECT& region, auto&& pass) {
        p.save();
        p.setClipRect(region.ToQRect(), Qt::IntersectClip);
        pass();
        p.restore();
    };
    clipped(RECT{W, H, right, bottom},
            [&] { drawPass(visible.minRow, visible.maxRow, visible.minCol, visible.maxCol); });
    clipped(RECT{0, H, W, bottom}, [&] { drawPass(visible.minRow, visible.maxRow, 0, fixedCols - 1); });
    clipped(RECT{W, 0, right, H}, [&] { drawPass(0, fixedRows - 1, visible.minCol, visible.maxCol); });
    // The corner comes last. Its rows and columns are both fixed, so nothing in it moves with the
    // bars, and it is drawn without a region of its own.
    drawPass(0, fixedRows - 1, 0, fixedCols - 1);
}
