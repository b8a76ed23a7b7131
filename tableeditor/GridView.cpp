/*
 * Draws a CGridCtrl in a scroll area and turns mouse, key, clipboard and input-method events into
 * focus, selection, sizes and cell text. The grid holds the data; the view holds the scroll state,
 * the in-place edit and m_nMouseMode, which a press sets, moves and the auto-scroll timer follow,
 * and a release clears. Geometry runs from the scroll bars through a cached top-left cell to
 * GetCellOrigin, on which drawing and selection rest. A text change asks the owner's begin hook,
 * goes into the cell, and is taken back when the cell or the end hook refuses it.
 */
#include "tableeditor/GridView.h"

#include "platform/GdiDraw.h"
#include "tableeditor/InPlaceEdit.h"
#include "tableeditor/TitleTip.h"
#include "tables/GridClipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <climits>
#include <set>
#include <utility>
#include <vector>

// The grid is borrowed: the view registers itself as its observer and never deletes it, so the
// grid must still be usable when the destructor takes the observer away. Colours and wheel lines
// are copied from the palette and the application once, here.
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
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    // Without tracking, moves with no button down would not arrive, and those choose the divider
    // cursor and the title tip.
    viewport()->setMouseTracking(true);
    m_pAutoScroll = new QTimer(this);
    connect(m_pAutoScroll, &QTimer::timeout, this, &CGridView::OnAutoScroll);
    m_pTitleTip = new CTitleTip(viewport());
    // Both bars send their arrow, page and end actions through OnScrollAction, which replaces Qt's
    // fixed step by the size of a row or column.
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this,
            [this](int action) { OnScrollAction(true, action); });
    connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this,
            [this](int action) { OnScrollAction(false, action); });
    ResetScrollBars();
}

CGridView::~CGridView()
{
    if (m_pEdit)
        delete m_pEdit.data(); // without ending: the grid may already be going
    m_pGrid->SetObserver(nullptr);
}

namespace {
// A row or column size as drawing uses it: origins stay within 2^24 pixels, so their sums
// with these stay in int range.
int Span(int size)
{
    // The largest sum is 67,108,864 + 16,777,216 = 83,886,080, well inside int.
    return std::min(size, 1 << 26);
}
} // namespace

// ---- geometry

CCellID CGridView::GetTopLeftNonFixedCell(bool bForceRecalculation) const
{
    // The cached cell holds until the scroll position or the layout changes; SetScrollPos32,
    // ResetScrollBars and scrollContentsBy drop it. Code that changes sizes or positions another
    // way must drop it or pass bForceRecalculation.
    if (m_idTopLeft.IsValid() && !bForceRecalculation)
        return m_idTopLeft;
    const int hpos = GetScrollPos32(false), vpos = GetScrollPos32(true);
    CCellID id(m_pGrid->GetFixedRowCount(), m_pGrid->GetFixedColumnCount());
    // Walks whole columns until their widths reach the scroll position, so the view starts at a
    // column's edge and not inside one. With columns of 50, position 100 passes two columns and
    // position 120 passes three. The walk stops at the last column, so the result stays a cell of
    // the grid.
    for (long long right = 0; right < hpos && id.col < m_pGrid->GetColumnCount() - 1;)
        right += m_pGrid->GetColumnWidth(id.col++);
    for (long long bottom = 0; bottom < vpos && id.row < m_pGrid->GetRowCount() - 1;)
        bottom += m_pGrid->GetRowHeight(id.row++);
    m_idTopLeft = id;
    return id;
}

// Adds up sizes from the top-left cell until the viewport is full. The last row and column may be
// cut off by its edge and still count as visible. When the cells end first, the loop runs out, the
// index is brought back to the last one, and pRect ends where the cells end, which is how drawing
// knows what lies outside the grid.
CCellRange CGridView::GetVisibleNonFixedCellRange(RECT* pRect) const
{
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
    return CCellRange(topLeft.row, topLeft.col, std::min(r, m_pGrid->GetRowCount() - 1),
                      std::min(c, m_pGrid->GetColumnCount() - 1));
}

// Fixed cells are measured from the viewport's edge, the others from the fixed area and the
// top-left cell. With a fixed width of 40, columns of 50 and top-left column 5, column 7 starts at
// 40 + 100 = 140. A column before the top-left one gets a place further left: column 3 starts at
// 40 - 100 = -60. Merged blocks need that when their first cell has scrolled out.
bool CGridView::GetCellOrigin(int nRow, int nCol, QPoint* p) const
{
    if (!m_pGrid->IsValid(nRow, nCol))
        return false;
    const CCellID topLeft = GetTopLeftNonFixedCell();
    // Summed in 64 bits, because many large sizes could pass the int range before the clamp below.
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
    // Both corners are needed, so one invalid end fails the whole range. QRect counts its second
    // corner as inside, hence the -1: a last column at 100 with width 50 gives a right edge of
    // 149.
    QPoint tl, br;
    if (!GetCellOrigin(range.minRow, range.minCol, &tl) || !GetCellOrigin(range.maxRow, range.maxCol, &br))
        return false;
    *rect = QRect(tl, QPoint(br.x() + Span(m_pGrid->GetColumnWidth(range.maxCol)) - 1,
                             br.y() + Span(m_pGrid->GetRowHeight(range.maxRow)) - 1));
    return true;
}

bool CGridView::GetCellRect(int nRow, int nCol, QRect* rect) const
{
    // The owner of a merged block answers with the rectangle of the block; a cell covered by a
    // block, asked directly, gives its own.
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
    QPoint origin;
    if (!GetCellOrigin(nRow, nCol, &origin))
        return QPoint(0, 0);
    return point - origin;
}

// A partly visible cell counts as visible. Fixed cells do not scroll, so the top-left test is
// skipped for them and just the far edges are checked.
bool CGridView::IsCellVisible(int nRow, int nCol) const
{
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

// Gives an invalid cell for a point left of or above the viewport, past the last row or column, or
// in the fixed area when fixed cells are not wanted. A point on a covered cell gives the owner of
// its merged block, so callers work with the owner.
CCellID CGridView::GetCellFromPoint(QPoint point, bool bAllowFixedCellCheck) const
{
    const CCellID topLeft = GetTopLeftNonFixedCell();
    const int W = m_pGrid->GetFixedColumnWidth(), H = m_pGrid->GetFixedRowHeight();
    CCellID cell;
    if (point.x() < 0 || point.y() < 0)
        return cell;
    // One search for both directions: it returns the first index whose far edge lies beyond pos,
    // or -1. With sizes 40, 0 and 60, pos 39 gives index 0 and pos 40 gives index 2; a hidden cell
    // adds nothing to the edge and so is never hit.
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

void CGridView::SetScrollPos32(bool vertical, int pos)
{
    (vertical ? verticalScrollBar() : horizontalScrollBar())->setValue(pos);
    // Dropped even when setValue changes nothing, so the next geometry call works from the bar's
    // real value.
    m_idTopLeft = CCellID();
}

void CGridView::ResetScrollBars()
{
    m_idTopLeft = CCellID();
    // With drawing off the bars keep their old ranges, so this has to be called again once drawing
    // is on.
    if (!m_pGrid->IsAllowDraw())
        return;
    // Starting from the size without bars makes the result independent of the bars shown at the
    // moment; otherwise a bar could keep itself needed.
    const QSize full = maximumViewportSize(); // the client area with no bar shown
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const int W = m_pGrid->GetFixedColumnWidth(), H = m_pGrid->GetFixedRowHeight();
    int width = full.width(), height = full.height();
    bool vNeeded = false, hNeeded = false;
    long long NH = 0, NW = 0;
    // When the fixed cells fill the view there is nothing to scroll, and both bars go.
    if (width > W && height > H) {
        NH = m_pGrid->GetVirtualHeight() - H;
        NW = m_pGrid->GetVirtualWidth() - W;
        // The vertical bar is decided first, because it takes width and can make the horizontal
        // one necessary.
        if (height - H < NH) {
            vNeeded = true;
            width -= extent;
        }
        if (width - W < NW) {
            hNeeded = true;
            height -= extent;
        }
        // A horizontal bar takes height, so the vertical need is asked again. With 100 pixels of
        // height, no fixed rows and 95 pixels of rows, no vertical bar is needed until a
        // horizontal bar of 17 leaves 83.
        vNeeded = height - H < NH;
    }
    // This is the last pixel of the scrolled content, not the last position of the bar. The limit
    // of INT_MAX - 1 leaves room for the + 1 in the ranges below.
    m_nVScrollMax = vNeeded ? int(std::min<long long>(NH - 1, INT_MAX - 1)) : 0;
    m_nHScrollMax = hNeeded ? int(std::min<long long>(NW - 1, INT_MAX - 1)) : 0;
    m_bVBarShown = vNeeded;
    m_bHBarShown = hNeeded;
    setVerticalScrollBarPolicy(vNeeded ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(hNeeded ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // The last position shows the last row or column at the bottom or right edge.
    const int vPage = vNeeded ? height - H : 0, hPage = hNeeded ? width - W : 0;
    verticalScrollBar()->setPageStep(qMax(1, vPage));
    // For 1000 pixels of rows and a page of 300, m_nVScrollMax is 999 and the bar runs from 0 to
    // 999 + 1 - 300 = 700.
    verticalScrollBar()->setRange(0, vNeeded ? qMax(0, m_nVScrollMax + 1 - vPage) : 0);
    horizontalScrollBar()->setPageStep(qMax(1, hPage));
    horizontalScrollBar()->setRange(0, hNeeded ? qMax(0, m_nHScrollMax + 1 - hPage) : 0);
    m_idTopLeft = CCellID();
    viewport()->update();
}

// Works out the new position for a scroll code without moving anything; an unknown code or a move
// that is not possible returns p. Results may lie beyond the bar's range, as SB_BOTTOM's does,
// because the bar cuts them to its range when they are set.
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
        if (p >= 1 && first > fixedCount) {
            // Steps by the size of the nearest shown row or column before the first one. If row 5
            // is first, row 4 is hidden and row 3 is 20 high, position 80 becomes 60. Using the
            // hidden row would add a step of 0, and the view would be stuck.
            int i = first - 1;
            while (i > fixedCount && sizeOf(i) < 1)
                --i;
            return qMax(0, p - sizeOf(i));
        }
        return p;
    case SB_LINEDOWN:
        if (p < maxPos) {
            // The step is the size of the first row or column on view, passing over hidden ones,
            // so a line down removes exactly that one from the top. The sum is taken in 64 bits
            // because p and a size together could pass INT_MAX.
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

// The edit is ended first because it is a child of the viewport placed at the cell's old rectangle
// and would not travel with the cell. It also ends before the position is read, so anything the
// end of the edit scrolls is counted.
void CGridView::OnVScroll(int code)
{
    EndEditing();
    m_pTitleTip->Hide();
    SetScrollPos32(true, ComputeScroll(true, code, GetScrollPos32(true)));
}

void CGridView::OnHScroll(int code)
{
    EndEditing();
    m_pTitleTip->Hide();
    SetScrollPos32(false, ComputeScroll(false, code, GetScrollPos32(false)));
}

void CGridView::OnScrollAction(bool vertical, int action)
{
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
    // Qt emits actionTriggered after setting a provisional slider position and before changing the
    // value. So value() is still the old position here, and the slider position set now is the one
    // the bar takes over.
    bar->setSliderPosition(ComputeScroll(vertical, code, bar->value()));
}

void CGridView::OnMouseWheel(int delta)
{
    // A setting of -1 means a page for each notch instead of a number of lines.
    if (m_pGrid->m_nRowsPerWheelNotch == -1) {
        const int pages = delta / 120;
        for (int i = 0; i < std::abs(pages); ++i)
            OnVScroll(pages > 0 ? SB_PAGEUP : SB_PAGEDOWN);
        return;
    }
    // With 3 lines per notch, one notch up (120) gives 3 * 120 / -120 = -3, which is three lines
    // up.
    const int lines = m_pGrid->m_nRowsPerWheelNotch * delta / -120;
    for (int i = 0; i < std::abs(lines); ++i)
        OnVScroll(lines < 0 ? SB_LINEUP : SB_LINEDOWN);
}

// Scrolls by whole lines in two stages. The first four loops bring the cell into the visible range
// taken at the start, with one step for each shown row or column in between; hidden ones get no
// step because a line step passes over them by itself. The last two loops then deal with a cell
// that is in range but cut off at the right or bottom.
void CGridView::EnsureVisible(int nRow, int nCol)
{
    if (!m_pGrid->IsAllowDraw() || !m_pGrid->IsValid(nRow, nCol))
        return;
    const CCellRange visible = GetVisibleNonFixedCellRange();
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
    // Goes on until the cell's right edge fits or its left edge reaches the fixed columns, so a
    // cell wider than the view ends up with its start showing. The position test stops the loop
    // when the bar is at its end, and guard limits it in any case.
    for (int guard = 0; guard < m_pGrid->GetColumnCount() && GetCellRect(nRow, nCol, &rc) &&
                        rc.right() > client.right() && rc.left() > m_pGrid->GetFixedColumnWidth();
         ++guard) {
        const int before = GetScrollPos32(false);
        OnHScroll(SB_LINERIGHT);
        if (GetScrollPos32(false) == before)
            break;
    }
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
    if (m_pGrid->IsAllowDraw())
        viewport()->update();
}

bool CGridView::RedrawCell(int nRow, int nCol)
{
    // A cell out of view needs no paint and gives false. For a cell in view, update() just queues
    // the paint, so several calls in a row end in one paint event.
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
    // The band that follows a divider while it is dragged.
    if (m_nTrackPos >= 0 && m_nMouseMode == MOUSE_SIZING_COL)
        p.fillRect(QRect(m_nTrackPos, 0, 2, viewport()->height()), palette().color(QPalette::Highlight));
    else if (m_nTrackPos >= 0 && m_nMouseMode == MOUSE_SIZING_ROW)
        p.fillRect(QRect(0, m_nTrackPos, viewport()->width(), 2), palette().color(QPalette::Highlight));
}

void CGridView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Showing or hiding a scroll bar changes the viewport's size and brings a resize event while
    // ResetScrollBars is still running; the flag ends that inner call.
    if (m_bInResize)
        return;
    m_bInResize = true;
    EndEditing();
    ResetScrollBars();
    m_bInResize = false;
}

void CGridView::wheelEvent(QWheelEvent* event)
{
    // Fine wheels and touchpads send less than a notch at a time, so the rest is kept. Three
    // events of 50 add up to 150: one notch is scrolled and 30 stays. Division truncates towards
    // zero, so it works the same downwards, with -150 leaving -30.
    m_nWheelRemainder += event->angleDelta().y();
    const int notches = m_nWheelRemainder / 120;
    if (notches != 0) {
        m_nWheelRemainder -= notches * 120;
        OnMouseWheel(notches * 120);
    }
    // Accepted even when no full notch has come together, so a parent does not scroll on the same
    // movement.
    event->accept();
}

// Called by QAbstractScrollArea whenever a bar's value changes, including thumb drags, which do
// not pass through OnVScroll or OnHScroll. The whole viewport is repainted instead of shifted,
// since the picture moves by whole rows and columns and not by the bar's pixels.
void CGridView::scrollContentsBy(int, int)
{
    EndEditing();
    m_pTitleTip->Hide();
    m_idTopLeft = CCellID();
    viewport()->update();
}

// C is the area to paint and V the extent of the visible cells, as OnDraw passes them. The cells
// and grid lines are painted over these fills, so what stays visible is hidden gaps and the space
// beyond the last row or column.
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
    if (V.right < C.right)
        Gdi::FillRect(p, {V.right, C.top, C.right, C.bottom}, outside);
    // Ends at V.right because the fill above already took the full height to the right of it.
    if (V.bottom < C.bottom)
        Gdi::FillRect(p, {C.left, V.bottom, V.right, C.bottom}, outside);
}

// Paints from back to front: background, grid lines, scrolled cells, fixed columns, fixed rows,
// and the corner last. Nothing is painted with drawing off or an empty clip. The lines come before
// the cells, so an ordinary cell has to leave its last pixel column and row free.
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
        // The line goes on the last pixel of each column: with a fixed width of 40 and a column of
        // 50, x becomes 90 and the line is at 89. Hidden columns draw no line, which would
        // otherwise double the one before.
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

    // Holds the owners of the merged blocks already painted, shared by the four passes below.
    std::set<std::pair<int, int>> blocksDrawn;
    auto drawPass = [&](int r0, int r1, int c0, int c1) {
        // A region without fixed rows or columns, or an invalid visible range, has nothing to
        // draw.
        if (r0 < 0 || c0 < 0)
            return;
        for (int r = r0; r <= r1; ++r) {
            const int h = Span(m_pGrid->GetRowHeight(r));
            if (h <= 0)
                continue;
            QPoint rowOrigin;
            if (!GetCellOrigin(r, c0, &rowOrigin))
                continue;
            // Rows come in order from top to bottom, so the first one below the clip ends the
            // pass, while one above it is just skipped. Columns are treated the same way further
            // down.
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
                // The cell is told its place before drawing, since the view looks it up by row and
                // column.
                cell->SetCoords(r, c);
                if (cell->IsMerged() || cell->IsCoveredByMerge()) {
                    const CCellID ownerId = m_pGrid->GetMergeOwnerCell(r, c);
                    CGridCellBase* owner = m_pGrid->GetCell(ownerId.row, ownerId.col);
                    QRect block;
                    // A covered cell is drawn through its owner and never by itself, so if the
                    // owner cannot be found or is not merged, the cell is left out.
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
                    // One pixel less each way keeps the grid line at the cell's right and bottom
                    // edge; fixed cells above get their full size.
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
    auto clipped = [&](const RECT& region, auto&& pass) {
        // The clip is set inside save and restore so that it narrows one pass and does not carry
        // over to the next.
        p.save();
        p.setClipRect(region.ToQRect(), Qt::IntersectClip);
        pass();
        p.restore();
    };
    clipped(RECT{W, H, right, bottom},
            [&] { drawPass(visible.minRow, visible.maxRow, visible.minCol, visible.maxCol); });
    clipped(RECT{0, H, W, bottom}, [&] { drawPass(visible.minRow, visible.maxRow, 0, fixedCols - 1); });
    clipped(RECT{W, 0, right, H}, [&] { drawPass(0, fixedRows - 1, visible.minCol, visible.maxCol); });
    drawPass(0, fixedRows - 1, 0, fixedCols - 1);
}

// ---- the owner

int CGridView::NotifyOwner(int nRow, int nCol, int code)
{
    // The two edit codes are questions to the owner: a negative answer refuses, and without a hook
    // the answer is 0, which allows. The other codes are sent as a signal and give 0.
    switch (code) {
    case GVN_BEGINLABELEDIT: return m_beginEditHook ? m_beginEditHook(nRow, nCol) : 0;
    case GVN_ENDLABELEDIT: return m_endEditHook ? m_endEditHook(nRow, nCol) : 0;
    default: emit gridNotify(code, nRow, nCol); return 0;
    }
}

void CGridView::Changed()
{
    emit tableChanged();
}

bool CGridView::IsCellEditable(int nRow, int nCol) const
{
    return m_bEditable && m_pGrid->IsValid(nRow, nCol) &&
           !(m_pGrid->GetItemState(nRow, nCol) & CELLSTATE_READONLY);
}

bool CGridView::IsCellSelected(int nRow, int nCol) const
{
    return m_bEnableSelection && m_pGrid->IsCellSelected(nRow, nCol);
}

// ---- focus and selection

CCellID CGridView::SetFocusCell(int nRow, int nCol)
{
    return m_pGrid->SetFocusCell(nRow, nCol);
}

bool CGridView::SetSelectedRange(int minRow, int minCol, int maxRow, int maxCol, bool selectCells)
{
    // With selection switched off this does nothing, even for a call that would deselect, so
    // clearing selected cells then needs another way, as PasteTextAt does.
    if (!m_bEnableSelection)
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool done = m_pGrid->SetSelectedRange(minRow, minCol, maxRow, maxCol, selectCells);
    QApplication::restoreOverrideCursor();
    return done;
}

void CGridView::ResetSelectedRange()
{
    m_pGrid->ForgetKeptSelection();
    SetSelectedRange(-1, -1, -1, -1);
    SetFocusCell(-1, -1);
}

void CGridView::SelectAllCells()
{
    if (!m_bEnableSelection)
        return;
    SetSelectedRange(m_pGrid->GetFixedRowCount(), m_pGrid->GetFixedColumnCount(), m_pGrid->GetRowCount() - 1,
                     m_pGrid->GetColumnCount() - 1);
}

// Selects whole columns from the anchor to the given cell, in either direction: with the anchor in
// column 6 and the cell in column 3, columns 3 to 6 are taken. Without an anchor the cell's own
// column is used. Fixed rows are left out, and a cell in a fixed column is ignored. SelectRows
// does the same for rows.
void CGridView::SelectColumns(CCellID cell, bool selectCells)
{
    if (!m_bEnableSelection || cell.col < m_pGrid->GetFixedColumnCount() || !m_pGrid->IsValid(cell))
        return;
    const int anchor = m_idSelectionStart.col < 0 ? cell.col : m_idSelectionStart.col;
    SetSelectedRange(m_pGrid->GetFixedRowCount(), std::min(anchor, cell.col), m_pGrid->GetRowCount() - 1,
                     std::max(anchor, cell.col), selectCells);
}

void CGridView::SelectRows(CCellID cell, bool selectCells)
{
    if (!m_bEnableSelection || cell.row < m_pGrid->GetFixedRowCount() || !m_pGrid->IsValid(cell))
        return;
    const int anchor = m_idSelectionStart.row < 0 ? cell.row : m_idSelectionStart.row;
    SetSelectedRange(std::min(anchor, cell.row), m_pGrid->GetFixedColumnCount(), std::max(anchor, cell.row),
                     m_pGrid->GetColumnCount() - 1, selectCells);
}

void CGridView::SelectCells(CCellID cell, bool selectCells)
{
    if (!m_bEnableSelection || !m_pGrid->IsValid(cell) || cell.row < m_pGrid->GetFixedRowCount() ||
        cell.col < m_pGrid->GetFixedColumnCount())
        return;
    // Here the anchor must be a valid cell as a whole, since both its row and its column count;
    // otherwise the selection is the given cell alone.
    const CCellID anchor = m_pGrid->IsValid(m_idSelectionStart) ? m_idSelectionStart : cell;
    SetSelectedRange(std::min(anchor.row, cell.row), std::min(anchor.col, cell.col),
                     std::max(anchor.row, cell.row), std::max(anchor.col, cell.col), selectCells);
}

// m_nMouseMode decides the shape of the selection. Key moves have no mouse mode, so MovedTo sets
// MOUSE_SELECT_CELLS for the time of its call.
void CGridView::OnSelecting(CCellID cell)
{
    if (!m_bEnableSelection)
        return;
    switch (m_nMouseMode) {
    case MOUSE_SELECT_ALL: SelectAllCells(); break;
    case MOUSE_SELECT_COL: SelectColumns(cell); break;
    case MOUSE_SELECT_ROW: SelectRows(cell); break;
    case MOUSE_SELECT_CELLS: SelectCells(cell); break;
    default: break;
    }
}

void CGridView::OnFixedRowClick(CCellID cell)
{
    if (!m_bFixedRowSelection)
        return;
    // A press where fixed rows and fixed columns meet selects everything. The mode stays set, so
    // moving the mouse on extends the same kind of selection.
    m_nMouseMode = cell.col < m_pGrid->GetFixedColumnCount() ? MOUSE_SELECT_ALL : MOUSE_SELECT_COL;
    OnSelecting(cell);
}

void CGridView::OnFixedColumnClick(CCellID cell)
{
    if (!m_bFixedColumnSelection)
        return;
    m_nMouseMode = cell.row < m_pGrid->GetFixedRowCount() ? MOUSE_SELECT_ALL : MOUSE_SELECT_ROW;
    OnSelecting(cell);
}

// True near either side of a cell in the fixed rows, except the left side of column 0, which has
// no column before it. With a capture range of 3 and a cell 50 wide, offsets 0 to 2 and 48 to 49
// count. A merged header is measured as one cell, so its inner borders cannot be caught.
bool CGridView::IsOverColumnDivider(QPoint point) const
{
    if (point.y() >= m_pGrid->GetFixedRowHeight())
        return false;
    const CCellID cell = GetCellFromPoint(point, true);
    QPoint origin;
    if (!m_pGrid->IsValid(cell) || !GetCellOrigin(cell.row, cell.col, &origin))
        return false;
    const int w = m_pGrid->GetMergedWidth(cell.row, cell.col);
    return (point.x() - origin.x() < m_nResizeCaptureRange && cell.col != 0) ||
           (origin.x() + w - point.x() < m_nResizeCaptureRange);
}

bool CGridView::IsOverRowDivider(QPoint point) const
{
    if (point.x() >= m_pGrid->GetFixedColumnWidth())
        return false;
    const CCellID cell = GetCellFromPoint(point, true);
    QPoint origin;
    if (!m_pGrid->IsValid(cell) || !GetCellOrigin(cell.row, cell.col, &origin))
        return false;
    const int h = m_pGrid->GetMergedHeight(cell.row, cell.col);
    return (point.y() - origin.y() < m_nResizeCaptureRange && cell.row != 0) ||
           (origin.y() + h - point.y() < m_nResizeCaptureRange);
}

// ---- mouse

bool CGridView::viewportEvent(QEvent* event)
{
    // Leave goes to the viewport and arrives here, not in event(). The tip is left alone while a
    // mouse action is under way.
    if (event->type() == QEvent::Leave && m_nMouseMode == MOUSE_NOTHING)
        m_pTitleTip->Hide();
    return QAbstractScrollArea::viewportEvent(event);
}

// Sets the anchor, the focus and the mouse mode for the moves and the release that follow. The
// checks run in a fixed order: a press on the focus cell may open an edit, Ctrl on a selected cell
// takes it out, a press near a divider starts sizing, and what is left starts a selection.
void CGridView::mousePressEvent(QMouseEvent* event)
{
    m_pTitleTip->Hide();
    if (event->button() == Qt::RightButton) {
        // The rest of a right click happens on release; until then the flag keeps title tips away.
        m_bRMouseButtonDown = true;
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    setFocus(Qt::MouseFocusReason);
    m_ptClickDown = point;
    m_bLMouseButtonDown = true;
    m_idClickDownCell = GetCellFromPoint(point, true);
    if (!m_pGrid->IsValid(m_idClickDownCell))
        return;
    const CCellID pressed = m_idClickDownCell;
    // Shift keeps the anchor of the last selection so that the new one grows from it, and takes
    // the focus cell when there is none. A press without Shift starts from the pressed cell.
    if (shift) {
        if (!m_pGrid->IsValid(m_idSelectionStart))
            m_idSelectionStart = GetFocusCell();
    } else {
        m_idSelectionStart = pressed;
    }
    EndEditing();

    // A press on the focus cell's text opens the edit on release.
    QRect rc;
    if (pressed == GetFocusCell() && !ctrl && GetCellRect(pressed.row, pressed.col, &rc) &&
        rc.contains(point) && IsCellEditable(pressed.row, pressed.col)) {
        // A move before the release turns this into MOUSE_PREPARE_DRAG, whose release clears the
        // selection instead of opening the edit.
        m_nMouseMode = MOUSE_PREPARE_EDIT;
        return;
    }
    const bool selected = IsCellSelected(pressed.row, pressed.col);
    if (selected && ctrl) {
        // Ctrl on a selected cell takes it (with Shift, the block from the anchor) out.
        SetFocusCell(pressed.row, pressed.col);
        if (shift)
            SelectCells(pressed, false);
        else
            SetSelectedRange(pressed.row, pressed.col, pressed.row, pressed.col, false);
        return;
    }
    const bool overDivider = IsOverColumnDivider(point) || IsOverRowDivider(point);
    const bool fixed =
        pressed.row < m_pGrid->GetFixedRowCount() || pressed.col < m_pGrid->GetFixedColumnCount();
    // A press on a divider leaves the focus where it is, since it is about the size and not the
    // cell. A header cannot have the focus, so a press on one takes it away.
    if (!selected && !overDivider) {
        if (fixed)
            SetFocusCell(-1, -1);
        else
            SetFocusCell(pressed.row, pressed.col);
    }

    // The mode normally comes from the last mouse move; this covers a press with no move before it
    // over the divider.
    if (m_nMouseMode == MOUSE_NOTHING) {
        if (m_bAllowColumnResize && IsOverColumnDivider(point)) {
            m_nMouseMode = MOUSE_OVER_COL_DIVIDE;
            viewport()->setCursor(Qt::SizeHorCursor);
        } else if (m_bAllowRowResize && IsOverRowDivider(point)) {
            m_nMouseMode = MOUSE_OVER_ROW_DIVIDE;
            viewport()->setCursor(Qt::SizeVerCursor);
        }
    }

    if (m_nMouseMode == MOUSE_OVER_COL_DIVIDE) {
        m_nMouseMode = MOUSE_SIZING_COL;
        QPoint origin;
        GetCellOrigin(pressed.row, pressed.col, &origin);
        RECT visible;
        GetVisibleNonFixedCellRange(&visible);
        const int last = m_pGrid->GetColumnCount() - 1;
        // A last column narrower than the capture range, even one of width 0, cannot be caught by
        // its own cell. A press near the end of the cells therefore means that column, so that it
        // can be pulled open again.
        if (m_pGrid->GetColumnWidth(last) < m_nResizeCaptureRange &&
            std::abs(point.x() - visible.right) < m_nResizeCaptureRange) {
            m_idClickDownCell.col = last;
        } else if (point.x() - origin.x() < m_nResizeCaptureRange && pressed.col > 0) {
            // On the left edge: the column before is sized (passing over hidden ones unless
            // they may be dragged open).
            int col = pressed.col - 1;
            // With widths 50, 0 and 50, a press on the left edge of column 2 first gives column 1,
            // then passes on to column 0.
            while (!m_bHiddenColUnhide && col > 0 && m_pGrid->GetColumnWidth(col) == 0)
                --col;
            // The stored cell is changed because the release sizes the column it finds there.
            m_idClickDownCell.col = col;
        }
        m_nTrackPos = point.x();
        viewport()->update();
    } else if (m_nMouseMode == MOUSE_OVER_ROW_DIVIDE) {
        m_nMouseMode = MOUSE_SIZING_ROW;
        QPoint origin;
        GetCellOrigin(pressed.row, pressed.col, &origin);
        RECT visible;
        GetVisibleNonFixedCellRange(&visible);
        const int last = m_pGrid->GetRowCount() - 1;
        if (m_pGrid->GetRowHeight(last) < m_nResizeCaptureRange &&
            std::abs(point.y() - visible.bottom) < m_nResizeCaptureRange) {
            m_idClickDownCell.row = last;
        } else if (point.y() - origin.y() < m_nResizeCaptureRange && pressed.row > 0) {
            // The same choice for rows: the top edge belongs to the row before.
            int row = pressed.row - 1;
            while (!m_bHiddenRowUnhide && row > 0 && m_pGrid->GetRowHeight(row) == 0)
                --row;
            m_idClickDownCell.row = row;
        }
        m_nTrackPos = point.y();
        viewport()->update();
    } else {
        NotifyOwner(pressed.row, pressed.col, GVN_ITEMCHANGING);
        // The order matters: the older kept selection goes first, then Ctrl keeps the present one
        // so that the new block is added to it. The other way round, nothing would be kept.
        m_pGrid->ForgetKeptSelection();
        if (ctrl)
            m_pGrid->KeepSelection();
        if (pressed.row < m_pGrid->GetFixedRowCount()) {
            OnFixedRowClick(pressed);
        } else if (pressed.col < m_pGrid->GetFixedColumnCount()) {
            OnFixedColumnClick(pressed);
        } else {
            m_nMouseMode = MOUSE_SELECT_CELLS;
            OnSelecting(pressed);
            // Just a cell selection scrolls by itself when the mouse leaves the view; row and
            // column selections do not start the timer.
            m_pAutoScroll->start(m_nTimerInterval);
        }
    }
    m_ptLastMouse = point;
    NotifyOwner(-1, -1, GVN_PRESSDONE);
}

// With the left button down it carries on what the press began; with no button down it looks for
// dividers, sets the mode and cursor for the next press, and shows the title tip. Moves outside
// the viewport change nothing but the stored mouse position.
void CGridView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    const bool inside = viewport()->rect().contains(point);
    if (m_bLMouseButtonDown && m_nMouseMode != MOUSE_NOTHING && m_pGrid->IsValid(m_idClickDownCell)) {
        m_ptLastMouse = point; // the auto-scroll follows the mouse outside the window too
        if (!inside)
            return;
        switch (m_nMouseMode) {
        case MOUSE_SELECT_ALL:
        case MOUSE_SELECT_COL:
        case MOUSE_SELECT_ROW:
        case MOUSE_SELECT_CELLS: {
            const CCellID cell = GetCellFromPoint(point, true);
            // The focus follows the mouse, so the same cell again means that there is nothing new
            // to select.
            if (!m_pGrid->IsValid(cell) || cell == GetFocusCell())
                break;
            OnSelecting(cell);
            const bool fixed =
                cell.row < m_pGrid->GetFixedRowCount() || cell.col < m_pGrid->GetFixedColumnCount();
            // In column and row mode the focus may go to a fixed cell, so that the test above also
            // stops repeated work along the headers. In the other modes the focus stays out of the
            // fixed cells.
            if (!fixed || m_nMouseMode == MOUSE_SELECT_COL || m_nMouseMode == MOUSE_SELECT_ROW)
                SetFocusCell(cell.row, cell.col);
            break;
        }
        case MOUSE_SIZING_COL:
            m_nTrackPos = point.x();
            viewport()->update();
            break;
        case MOUSE_SIZING_ROW:
            m_nTrackPos = point.y();
            viewport()->update();
            break;
        case MOUSE_PREPARE_EDIT:
        // The first move after a press on the focus cell cancels the edit that the release would
        // have opened.
        case MOUSE_PREPARE_DRAG: m_nMouseMode = MOUSE_PREPARE_DRAG; break;
        default: break;
        }
        return;
    }
    if (!inside)
        return;
    if (!m_bLMouseButtonDown) {
        if (m_bAllowColumnResize && IsOverColumnDivider(point)) {
            viewport()->setCursor(Qt::SizeHorCursor);
            m_nMouseMode = MOUSE_OVER_COL_DIVIDE;
        } else if (m_bAllowRowResize && IsOverRowDivider(point)) {
            viewport()->setCursor(Qt::SizeVerCursor);
            m_nMouseMode = MOUSE_OVER_ROW_DIVIDE;
        } else {
            // The arrow is set just when a divider is left, not on each move.
            if (m_nMouseMode != MOUSE_NOTHING)
                viewport()->setCursor(Qt::ArrowCursor);
            m_nMouseMode = MOUSE_NOTHING;
        }
        if (m_nMouseMode == MOUSE_NOTHING)
            ShowTitleTip(point);
        else
            m_pTitleTip->Hide();
    }
    m_ptLastMouse = point;
}

// Finishes what the mode stands for, then goes back to MOUSE_NOTHING. A right release is handled
// by itself and leaves the mode alone.
void CGridView::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::RightButton) {
        m_bRMouseButtonDown = false;
        EndEditing();
        const CCellID cell = GetCellFromPoint(point, true);
        if (!m_pGrid->IsValid(cell)) {
            NotifyOwner(-1, -1, GVN_RCLICK);
            return;
        }
        SetFocusCell(-1, -1);
        // A right click on a header gives the focus to the nearest cell that is not fixed: with
        // one fixed row, a click on (0, 3) focuses (1, 3), while the owner is told (0, 3).
        SetFocusCell(std::max(cell.row, m_pGrid->GetFixedRowCount()),
                     std::max(cell.col, m_pGrid->GetFixedColumnCount()));
        NotifyOwner(cell.row, cell.col, GVN_RCLICK);
        return;
    }
    // The second release of a double click ends here, because mouseDoubleClickEvent does not set
    // the button flag.
    if (event->button() != Qt::LeftButton || !m_bLMouseButtonDown)
        return;
    m_bLMouseButtonDown = false;
    m_pAutoScroll->stop();
    // For a sizing drag this holds the column or row chosen by the press, which need not be the
    // one under the mouse.
    const CCellID pressed = m_idClickDownCell;

    switch (m_nMouseMode) {
    case MOUSE_PREPARE_EDIT: {
        const CCellID focus = GetFocusCell();
        OnEditCell(focus.row, focus.col, GetPointInCell(focus.row, focus.col, point), CInPlaceEdit::kMouse);
        break;
    }
    case MOUSE_PREPARE_DRAG:
        NotifyOwner(pressed.row, pressed.col, GVN_CLICK);
        NotifyOwner(pressed.row, pressed.col, GVN_ITEMCHANGING);
        ResetSelectedRange();
        NotifyOwner(GetFocusCell().row, GetFocusCell().col, GVN_ITEMCHANGED);
        break;
    case MOUSE_SIZING_COL: {
        // A track position of -1 takes the band off at the next paint.
        m_nTrackPos = -1;
        // A click on a divider without a drag leaves the width alone.
        if (point != m_ptClickDown && point != QPoint(0, 0)) {
            const CCellID owner = m_pGrid->GetMergeOwnerCell(pressed.row, pressed.col);
            QPoint origin;
            if (GetCellOrigin(owner.row, owner.col, &origin)) {
                int span = std::max(point.x() - origin.x(), 0);
                if (!m_bAllowColHide)
                    span = std::max(span, 1);
                // The drag sets the width of the whole merged block, and the owner's column takes
                // the difference. For a block at 100 made of columns 40 and 30, a release at 190
                // gives a span of 90 and a width of 90 + 40 - 70 = 60, so the block becomes 60 +
                // 30 = 90.
                const int width =
                    span + m_pGrid->GetColumnWidth(owner.col) - m_pGrid->GetMergedWidth(owner.row, owner.col);
                // Dragging a block to less than its other columns take would give a negative
                // width; 0 hides the column instead.
                m_pGrid->SetColumnWidth(owner.col, std::max(width, 0));
                // A changed width moves the ranges of the bars and the top-left cell, so both are
                // worked out again before the repaint.
                ResetScrollBars();
                Changed();
            }
        }
        Refresh();
        NotifyOwner(GetFocusCell().row, GetFocusCell().col, GVN_COLRESIZED);
        break;
    }
    case MOUSE_SIZING_ROW: {
        m_nTrackPos = -1;
        if (point != m_ptClickDown && point != QPoint(0, 0)) {
            const CCellID owner = m_pGrid->GetMergeOwnerCell(pressed.row, pressed.col);
            QPoint origin;
            if (GetCellOrigin(owner.row, owner.col, &origin)) {
                int span = std::max(point.y() - origin.y(), 0);
                if (!m_bAllowRowHide)
                    span = std::max(span, 1);
                // The same difference for rows: just the owner's row of a merged block changes its
                // height.
                const int height =
                    span + m_pGrid->GetRowHeight(owner.row) - m_pGrid->GetMergedHeight(owner.row, owner.col);
                m_pGrid->SetRowHeight(owner.row, std::max(height, 0));
                ResetScrollBars();
                Changed();
            }
        }
        Refresh();
        NotifyOwner(GetFocusCell().row, GetFocusCell().col, GVN_ROWRESIZED);
        break;
    }
    default:
        // The selection is reported before the click, so a click handler finds the owner already
        // told of the new selection.
        NotifyOwner(GetFocusCell().row, GetFocusCell().col, GVN_ITEMCHANGED);
        NotifyOwner(pressed.row, pressed.col, GVN_CLICK);
        break;
    }
    // Set back before clicked() is emitted, so its receivers find the view idle.
    m_nMouseMode = MOUSE_NOTHING;
    viewport()->setCursor(Qt::ArrowCursor);
    if (m_pGrid->IsValid(pressed))
        emit clicked();
}

// On a divider it fits the column or row to its contents; on an ordinary editable cell it opens
// the edit. The owner hears of a double click on a cell, fixed or not, but not of one that was
// used for fitting.
void CGridView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    const CCellID cell = GetCellFromPoint(point, true);
    if (!m_pGrid->IsValid(cell))
        return;
    QPoint origin;
    GetCellOrigin(cell.row, cell.col, &origin);
    if (m_bAllowColumnResize && IsOverColumnDivider(point)) {
        int col = cell.col;
        // The left edge belongs to the column before, and hidden columns are passed over, so the
        // column that is fitted is the shown one whose border was clicked. If there is none,
        // nothing happens.
        if (point.x() - origin.x() < m_nResizeCaptureRange)
            --col;
        while (col >= 0 && m_pGrid->GetColumnWidth(col) == 0)
            --col;
        if (col < 0)
            return;
        m_pGrid->AutoSizeColumn(col, m_pGrid->m_nAutoSizeStyle, true);
        Refresh();
        Changed();
        return;
    }
    if (m_bAllowRowResize && IsOverRowDivider(point)) {
        int row = cell.row;
        if (point.y() - origin.y() < m_nResizeCaptureRange)
            --row;
        while (row >= 0 && m_pGrid->GetRowHeight(row) == 0)
            --row;
        if (row < 0)
            return;
        m_pGrid->AutoSizeRow(row, true);
        Refresh();
        Changed();
        return;
    }
    const bool fixed = cell.row < m_pGrid->GetFixedRowCount() || cell.col < m_pGrid->GetFixedColumnCount();
    QRect rc;
    if (!fixed && m_pGrid->IsValid(m_idClickDownCell) && GetCellRect(cell.row, cell.col, &rc) &&
        rc.contains(point))
        OnEditCell(cell.row, cell.col, GetPointInCell(cell.row, cell.col, point), CInPlaceEdit::kMouse);
    NotifyOwner(cell.row, cell.col, GVN_DBLCLK);
}

// While the mouse is held outside the cell area, each tick moves the focus one cell that way as an
// arrow key would, then selects up to the cell at the edge. MovedTo leaves the selection and the
// anchor alone here, because the mouse mode is not MOUSE_NOTHING.
void CGridView::OnAutoScroll()
{
    if (!m_bLMouseButtonDown || m_nMouseMode != MOUSE_SELECT_CELLS) {
        m_pAutoScroll->stop();
        return;
    }
    const QRect client = viewport()->rect();
    const QPoint p = m_ptLastMouse;
    // Keeps the point that is looked up inside the viewport when the mouse is far away. The inner
    // max stops the upper limit from falling below 0 in an empty viewport, which std::clamp does
    // not allow.
    const int x = std::clamp(p.x(), 0, std::max(client.width() - 1, 0));
    const int y = std::clamp(p.y(), 0, std::max(client.height() - 1, 0));
    if (p.y() >= client.height()) {
        OnKeyDown(CInPlaceEdit::kDown, Qt::NoModifier);
        OnSelecting(GetCellFromPoint(QPoint(x, client.height() - 1), true));
    } else if (p.y() < m_pGrid->GetFixedRowHeight()) {
        OnKeyDown(CInPlaceEdit::kUp, Qt::NoModifier);
        // One pixel below the fixed rows lies the first scrolled row, so the selection does not
        // run into the header.
        OnSelecting(GetCellFromPoint(QPoint(x, m_pGrid->GetFixedRowHeight() + 1), true));
    }
    if (p.x() >= client.width()) {
        OnKeyDown(CInPlaceEdit::kRight, Qt::NoModifier);
        OnSelecting(GetCellFromPoint(QPoint(client.width() - 1, y), true));
    } else if (p.x() < m_pGrid->GetFixedColumnWidth()) {
        OnKeyDown(CInPlaceEdit::kLeft, Qt::NoModifier);
        OnSelecting(GetCellFromPoint(QPoint(m_pGrid->GetFixedColumnWidth() + 1, y), true));
    }
}

void CGridView::ShowTitleTip(QPoint point)
{
    if (!m_bTitleTips || m_bRMouseButtonDown) {
        m_pTitleTip->Hide();
        return;
    }
    // While the mouse stays in the rectangle of the current tip nothing is done; hiding and
    // showing it on each move would make it flicker.
    if (!m_pTitleTip->HoverRect().isEmpty() && m_pTitleTip->HoverRect().contains(point))
        return;
    m_pTitleTip->Hide();
    const CCellID id = GetCellFromPoint(point, true);
    const CGridCellBase* cell = m_pGrid->GetCell(id.row, id.col);
    QRect rc;
    // No tip for a point off the cells, an empty cell or the cell being edited, where it would
    // cover the edit.
    if (!cell || cell->GetText().isEmpty() || cell->IsEditing() || !GetCellRect(id.row, id.col, &rc))
        return;
    m_pTitleTip->Show(rc, cell->GetText(), 0, rc, cell->GetFontObject(), m_crTipTextColor, m_crTipBackColor);
}

// ---- keys

bool CGridView::event(QEvent* event)
{
    // Tab and Shift+Tab move between cells instead of to the next window.
    if (event->type() == QEvent::KeyPress && m_bHandleTabKey) {
        auto* key = static_cast<QKeyEvent*>(event);
        // QWidget::event uses Tab to move the focus before keyPressEvent sees it, so it has to be
        // caught here. Ctrl+Tab is passed on.
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
            !(key->modifiers() & Qt::ControlModifier)) {
            keyPressEvent(key);
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void CGridView::keyPressEvent(QKeyEvent* event)
{
    m_pTitleTip->Hide();
    // Turns Qt keys into the codes that OnKeyDown and the in-place edit share, so a key that ended
    // an edit can be handed on as it is.
    static const QHash<int, int> keys = {{Qt::Key_Left, CInPlaceEdit::kLeft},
                                         {Qt::Key_Right, CInPlaceEdit::kRight},
                                         {Qt::Key_Up, CInPlaceEdit::kUp},
                                         {Qt::Key_Down, CInPlaceEdit::kDown},
                                         {Qt::Key_PageUp, CInPlaceEdit::kPrior},
                                         {Qt::Key_PageDown, CInPlaceEdit::kNext},
                                         {Qt::Key_Home, CInPlaceEdit::kHome},
                                         {Qt::Key_End, CInPlaceEdit::kEnd},
                                         {Qt::Key_Tab, CInPlaceEdit::kTab},
                                         {Qt::Key_Backtab, CInPlaceEdit::kTab},
                                         {Qt::Key_Delete, 46},
                                         {Qt::Key_Insert, 45},
                                         {Qt::Key_F2, 113},
                                         {Qt::Key_C, 'C'},
                                         {Qt::Key_X, 'X'},
                                         {Qt::Key_V, 'V'},
                                         {Qt::Key_A, 'A'}};
    Qt::KeyboardModifiers mods = event->modifiers();
    // Qt reports Shift+Tab as Backtab; with Shift added, one Tab case in OnKeyDown handles both
    // directions.
    if (event->key() == Qt::Key_Backtab)
        mods |= Qt::ShiftModifier;
    const bool ctrl = mods & Qt::ControlModifier;
    const auto it = keys.constFind(event->key());
    const bool valid = m_pGrid->IsValid(GetFocusCell());
    if (it != keys.constEnd() && valid) {
        const bool letter = *it == 'C' || *it == 'X' || *it == 'V' || *it == 'A';
        // The letters are commands just with Ctrl. Without it they fall through and are typed into
        // the cell.
        if (!letter || ctrl) {
            OnKeyDown(*it, mods);
            event->accept();
            return;
        }
    }
    // Characters open the edit on the focus cell with what was typed.
    const QString text = event->text();
    // Enter arrives as a carriage return and Backspace as a backspace character; they are not
    // printable but open the edit too, with a key code in place of text.
    const bool printable = !text.isEmpty() && (text[0].isPrint() || text[0] == u'\r' || text[0] == u'\b');
    if (valid && !ctrl && m_nMouseMode == MOUSE_NOTHING && printable && event->key() != Qt::Key_Escape) {
        const CCellID focus = GetFocusCell();
        if (text[0] == u'\r')
            OnEditCell(focus.row, focus.col, QPoint(-1, -1), CInPlaceEdit::kEnter);
        else if (text[0] == u'\b')
            OnEditCell(focus.row, focus.col, QPoint(-1, -1), CInPlaceEdit::kBack);
        else
            OnEditCell(focus.row, focus.col, QPoint(-1, -1), 0, text);
        event->accept();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void CGridView::inputMethodEvent(QInputMethodEvent* event)
{
    const CCellID focus = GetFocusCell();
    // Text finished in an input method opens the edit as typed characters do. With an edit already
    // open, or no focus cell, the event goes to the base class.
    if (!event->commitString().isEmpty() && m_pGrid->IsValid(focus) && !m_pEdit) {
        OnEditCell(focus.row, focus.col, QPoint(-1, -1), 0, event->commitString());
        event->accept();
        return;
    }
    QAbstractScrollArea::inputMethodEvent(event);
}

void CGridView::focusOutEvent(QFocusEvent* event)
{
    m_pTitleTip->Hide();
    QAbstractScrollArea::focusOutEvent(event);
}

// Looks from col in steps of 1 or -1, without testing col itself, and gives -1 when no shown
// column is left. So fixedCols - 1 with step 1 finds the first shown column, and the column count
// with step -1 finds the last.
int CGridView::NextVisibleCol(int col, int step) const
{
    for (int c = col + step; c >= m_pGrid->GetFixedColumnCount() && c < m_pGrid->GetColumnCount(); c += step)
        if (m_pGrid->GetColumnWidth(c) > 0)
            return c;
    return -1;
}

int CGridView::NextVisibleRow(int row, int step) const
{
    for (int r = row + step; r >= m_pGrid->GetFixedRowCount() && r < m_pGrid->GetRowCount(); r += step)
        if (m_pGrid->GetRowHeight(r) > 0)
            return r;
    return -1;
}

// Handles one key for the focus cell; key presses, the auto-scroll and an edit ended by a key all
// come here. Commands act and return at once, the moving keys work out next, and MovedTo then
// carries out the move.
void CGridView::OnKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    const CCellID focus = GetFocusCell();
    if (!m_pGrid->IsValid(focus))
        return;
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool shift = modifiers & Qt::ShiftModifier;
    // The clipboard keys come before the switch, because Insert means copy with Ctrl and paste
    // with Shift, and nothing alone.
    if (ctrl && (key == 'C' || key == 45)) {
        OnEditCopy();
        return;
    }
    if (ctrl && key == 'X') {
        OnEditCut();
        return;
    }
    if ((ctrl && key == 'V') || (shift && key == 45)) {
        OnEditPaste();
        return;
    }
    if (ctrl && key == 'A') {
        OnEditSelectAll();
        return;
    }
    const int fixedRows = m_pGrid->GetFixedRowCount(), fixedCols = m_pGrid->GetFixedColumnCount();
    const int rows = m_pGrid->GetRowCount(), cols = m_pGrid->GetColumnCount();
    CCellID next = focus;
    switch (key) {
    case 46: ClearSelectedCells(); return;
    case 113: OnEditCell(focus.row, focus.col, QPoint(-1, -1), CInPlaceEdit::kMouse); return;
    case CInPlaceEdit::kLeft:
        // Without a shown column on that side next stays the focus cell, and the key does nothing.
        if (int c = NextVisibleCol(focus.col, -1); c >= 0)
            next.col = c;
        break;
    case CInPlaceEdit::kRight:
        if (int c = NextVisibleCol(focus.col, 1); c >= 0)
            next.col = c;
        break;
    case CInPlaceEdit::kUp:
        if (int r = NextVisibleRow(focus.row, -1); r >= 0)
            next.row = r;
        break;
    case CInPlaceEdit::kDown:
        if (int r = NextVisibleRow(focus.row, 1); r >= 0)
            next.row = r;
        break;
    case CInPlaceEdit::kTab:
        if (!shift) {
            // At the last shown column Tab goes to the first shown column of the next shown row;
            // in the last row it stays. With Shift it runs the same way backwards.
            if (int c = NextVisibleCol(focus.col, 1); c >= 0) {
                next.col = c;
            } else if (int r = NextVisibleRow(focus.row, 1); r >= 0) {
                const int first = NextVisibleCol(fixedCols - 1, 1);
                if (first >= 0)
                    next = CCellID(r, first);
            }
        } else {
            if (int c = NextVisibleCol(focus.col, -1); c >= 0) {
                next.col = c;
            } else if (int r = NextVisibleRow(focus.row, -1); r >= 0) {
                const int last = NextVisibleCol(cols, -1);
                if (last >= 0)
                    next = CCellID(r, last);
            }
        }
        break;
    case CInPlaceEdit::kPrior:
    case CInPlaceEdit::kNext: {
        // The focus moves by as many rows as the view did: if the top row goes from 10 to 25, a
        // focus in row 12 goes to row 27. When the view cannot scroll further, the focus jumps to
        // the first or last row.
        const int before = GetTopLeftNonFixedCell().row;
        OnVScroll(key == CInPlaceEdit::kPrior ? SB_PAGEUP : SB_PAGEDOWN);
        const int moved = GetTopLeftNonFixedCell(true).row - before;
        if (moved == 0)
            next.row = key == CInPlaceEdit::kPrior ? fixedRows : rows - 1;
        else
            next.row = std::clamp(focus.row + moved, fixedRows, rows - 1);
        break;
    }
    case CInPlaceEdit::kHome:
        OnHScroll(SB_TOP);
        if (ctrl) {
            OnVScroll(SB_TOP);
            // A hidden first row is passed over. NextVisibleRow gives -1 if no shown row follows,
            // and the max turns that into the first row that is not fixed.
            next.row = m_pGrid->GetRowHeight(fixedRows) > 0
                           ? fixedRows
                           : std::max(NextVisibleRow(fixedRows, 1), fixedRows);
        } else if (m_pGrid->GetRowHeight(next.row) <= 0) {
            // Without Ctrl the row stays, unless it is hidden, when the next shown row is taken.
            next.row = std::max(NextVisibleRow(next.row, 1), fixedRows);
        }
        next.col = m_pGrid->GetColumnWidth(fixedCols) > 0 ? fixedCols
                                                          : std::max(NextVisibleCol(fixedCols, 1), fixedCols);
        break;
    case CInPlaceEdit::kEnd: {
        OnHScroll(SB_BOTTOM);
        if (ctrl) {
            OnVScroll(SB_BOTTOM);
            int r = rows - 1;
            while (r > fixedRows + 1 && m_pGrid->GetRowHeight(r) <= 0)
                --r;
            next.row = r;
        } else if (m_pGrid->GetRowHeight(next.row) <= 0) {
            int r = next.row;
            while (r > fixedRows + 1 && m_pGrid->GetRowHeight(r) <= 0)
                --r;
            next.row = r;
        }
        // Starts at the last column and goes back over hidden ones.
        int c = cols - 1;
        while (c > fixedCols + 1 && m_pGrid->GetColumnWidth(c) <= 0)
            --c;
        next.col = c;
        break;
    }
    default: return;
    }
    if (next != focus)
        MovedTo(next, key, modifiers);
}

// Does a key move in order: selection with its two notices, then the focus, then scrolling, then a
// repaint.
void CGridView::MovedTo(CCellID next, int key, Qt::KeyboardModifiers modifiers)
{
    if (!m_pGrid->IsValid(next))
        return;
    if (m_nMouseMode == MOUSE_NOTHING) {
        m_pGrid->ForgetKeptSelection();
        m_nMouseMode = MOUSE_SELECT_CELLS;
        // Shift keeps the anchor, so the selection grows from it. With Tab, Shift just means
        // backwards, so the anchor moves along.
        if (!(modifiers & Qt::ShiftModifier) || key == CInPlaceEdit::kTab)
            m_idSelectionStart = next;
        NotifyOwner(next.row, next.col, GVN_ITEMCHANGING);
        OnSelecting(next);
        NotifyOwner(next.row, next.col, GVN_ITEMCHANGED);
        // Has to be set back, or the next mouse move would take the key's selection for a mouse
        // drag and typing would no longer open the edit.
        m_nMouseMode = MOUSE_NOTHING;
    }
    SetFocusCell(next.row, next.col);
    EnsureVisible(next.row, next.col);
    Refresh();
}

// ---- editing

CInPlaceEdit* CGridView::GetEditWnd() const
{
    return m_pEdit.data();
}

// Opens the in-place edit on a cell, or adds typed text to the one already open. The cell must be
// editable, be scrolled into view and be allowed by the owner's begin hook; if one of these fails,
// nothing is opened.
void CGridView::OnEditCell(int nRow, int nCol, QPoint, int key, const QString& typed)
{
    m_pTitleTip->Hide();
    if (!IsCellEditable(nRow, nCol))
        return;
    // Scrolls before the rectangle is taken, since the edit is placed by it.
    EnsureVisible(nRow, nCol);
    QRect rc;
    if (!IsCellVisible(nRow, nCol) || !GetCellRect(nRow, nCol, &rc))
        return;
    if (NotifyOwner(nRow, nCol, GVN_BEGINLABELEDIT) < 0)
        return;
    CGridCellBase* cell = m_pGrid->GetCell(nRow, nCol);
    if (m_pEdit) {
        // Already editing: the typed text goes to the edit.
        if (!typed.isEmpty())
            m_pEdit->insertPlainText(typed);
        return;
    }
    cell->SetEditing(true);
    m_pEdit = new CInPlaceEdit(viewport(), rc.adjusted(0, 0, 1, 1), nRow, nCol, cell->GetText(), key, typed,
                               [this](int row, int col, const QString& text, int lastKey) {
                                   // Cleared first, so the calls below find no open edit:
                                   // EndEditing does nothing, and OnEditCell at the end can make a
                                   // new one. Clearing the pointer does not delete the edit.
                                   m_pEdit.clear();
                                   OnEndEditCell(row, col, text);
                                   RedrawCell(row, col);
                                   if (lastKey != 0 && isVisible())
                                       setFocus(Qt::OtherFocusReason); // ended by a key: back to the grid
                                   // Tab and the moving keys go on to the next cell.
                                   if (lastKey == CInPlaceEdit::kTab ||
                                       (lastKey >= CInPlaceEdit::kPrior && lastKey <= CInPlaceEdit::kDown)) {
                                       // The keys held now tell Tab from Shift+Tab. Ctrl is taken
                                       // out so that Home or End stays in the row and does not
                                       // jump to the end of the grid.
                                       const Qt::KeyboardModifiers mods = QApplication::keyboardModifiers();
                                       OnKeyDown(lastKey, mods & ~Qt::ControlModifier);
                                       const CCellID focus = GetFocusCell();
                                       // If the key could not move the focus, the edit opens again
                                       // on the same cell.
                                       OnEditCell(focus.row, focus.col, QPoint(-1, -1), lastKey);
                                   }
                               });
    m_pEdit->setFont(cell->GetFontObject());
    connect(m_pEdit.data(), &CInPlaceEdit::textGrew, this, [this](int row, int height) {
        // The row grows with the text but does not shrink while typing. The edit is then placed
        // afresh, because the cell's rectangle has changed.
        if (height > m_pGrid->GetRowHeight(row) && m_pGrid->SetRowHeight(row, height)) {
            QRect rect;
            if (m_pEdit && GetCellRect(m_pEdit->GetRow(), m_pEdit->GetCol(), &rect))
                m_pEdit->setGeometry(rect.adjusted(0, 0, 1, 1));
            Refresh();
            Changed();
        }
    });
}

bool CGridView::ValidateEdit(int nRow, int nCol, const QString& text)
{
    CGridCellBase* cell = m_pGrid->GetCell(nRow, nCol);
    return cell ? cell->ValidateEdit(text) : true;
}

// Takes the result of an edit. The new text is in the cell while the cell and the end hook judge
// it, which lets the owner read it there, since the hook gets just the row and column. A refusal
// puts the old text back, and OnEndEdit is called in either case.
void CGridView::OnEndEditCell(int nRow, int nCol, const QString& text)
{
    CGridCellBase* cell = m_pGrid->GetCell(nRow, nCol);
    if (!cell)
        return;
    const QString old = cell->GetText();
    if (text != old) {
        cell->SetText(text);
        // The owner is asked just when the cell's own check has passed.
        if (ValidateEdit(nRow, nCol, text) && NotifyOwner(nRow, nCol, GVN_ENDLABELEDIT) >= 0) {
            m_pGrid->SetModified(true, nRow, nCol);
            RedrawCell(nRow, nCol);
            Changed();
        } else {
            cell->SetText(old);
        }
    }
    cell->OnEndEdit();
    RedrawCell(nRow, nCol);
}

void CGridView::EndEditing()
{
    // Ending the edit stores text, may scroll and may move on to the next cell, and those steps
    // call EndEditing again; the flag makes that inner call do nothing.
    if (m_pEdit && !m_bInEndEdit) {
        m_bInEndEdit = true;
        m_pEdit->EndEdit();
        m_bInEndEdit = false;
    }
}

// Changes a cell by the same questions as an edit but without opening one. False means refused or
// unchanged. It emits no tableChanged, so that a caller with many cells can do it once at the end.
bool CGridView::SetCellTextChecked(int nRow, int nCol, const QString& text)
{
    if (!IsCellEditable(nRow, nCol) || NotifyOwner(nRow, nCol, GVN_BEGINLABELEDIT) < 0)
        return false;
    CGridCellBase* cell = m_pGrid->GetCell(nRow, nCol);
    const QString old = cell->GetText();
    if (text == old)
        return false;
    cell->SetText(text);
    if (cell->ValidateEdit(text) && NotifyOwner(nRow, nCol, GVN_ENDLABELEDIT) >= 0) {
        m_pGrid->SetModified(true, nRow, nCol);
        return true;
    }
    cell->SetText(old);
    return false;
}

void CGridView::ClearSelectedCells()
{
    if (!m_bEditable)
        return;
    bool changed = false;
    // The call stands left of the || so that it runs for each cell; the other way round, clearing
    // would stop after the first change.
    for (const CCellID& id : m_pGrid->GetSelectedCells())
        changed = SetCellTextChecked(id.row, id.col, QString()) || changed;
    if (changed) {
        Refresh();
        Changed();
    }
}

// ---- clipboard

QMimeData* CGridView::BuildCopyData() const
{
    // Null when nothing is selected; otherwise the caller owns the data until the clipboard takes
    // it over. The cells go in twice: as plain text for other programs, and in the grid's own
    // format, which PasteTextAt prefers.
    const CCellRange range = m_pGrid->GetSelectedCellRange();
    if (!m_pGrid->IsValid(range))
        return nullptr;
    const CGridClipboard::Rows rows = CGridClipboard::CopyRows(*m_pGrid, range);
    auto* data = new QMimeData;
    data->setText(CGridClipboard::BuildText(rows));
    data->setData(QString::fromLatin1(CGridClipboard::kMimeType), CGridClipboard::BuildCells(rows));
    return data;
}

bool CGridView::SetPastedText(int nRow, int nCol, QStringView text)
{
    if (!IsCellEditable(nRow, nCol) || NotifyOwner(nRow, nCol, GVN_BEGINLABELEDIT) < 0)
        return false;
    CGridCellBase* cell = m_pGrid->GetCell(nRow, nCol);
    if (cell->GetText() == text)
        return false;
    // The text goes into the spare string, which the cell takes; its old string becomes the
    // spare, or goes back when the edit is refused. A cell whose old text was no shorter
    // allocates nothing.
    m_strSpare.resize(text.size());
    if (!text.isEmpty())
        std::copy(text.begin(), text.end(), m_strSpare.data());
    // With "old" in the cell and "new" in the spare, this leaves "new" in the cell and "old" in
    // the spare; after a refusal the second swap turns it back.
    cell->SwapText(m_strSpare);
    if (cell->ValidateEdit(cell->GetText()) && NotifyOwner(nRow, nCol, GVN_ENDLABELEDIT) >= 0) {
        m_pGrid->SetModified(true, nRow, nCol);
        return true;
    }
    cell->SwapText(m_strSpare);
    return false;
}

// Pastes rows of fields from the given cell to the right and down, cutting off what runs past the
// grid. False means that there was no usable data or the first cell is not editable; true does not
// promise a change, as single cells may refuse their text.
bool CGridView::PasteTextAt(int nRow, int nCol, const QMimeData* data, bool selectPasted)
{
    if (!data || !m_pGrid->IsValid(nRow, nCol) || !IsCellEditable(nRow, nCol))
        return false;
    // The clipboard is read a row at a time and each row pasted as it is read: no copy of
    // all of its cells is made.
    const QString mime = QString::fromLatin1(CGridClipboard::kMimeType);
    CGridClipboard::CellsReader cells;
    // The grid's own format is used when it is there and opens; otherwise plain text serves.
    const bool exact = data->hasFormat(mime) && cells.Open(data->data(mime));
    if (!exact && !data->hasText())
        return false;
    const QString text = exact ? QString() : data->text();
    CGridClipboard::TextReader lines(text);
    // The fields are views and not copies, so the text and the readers are declared out here to
    // outlive the loop.
    std::vector<QStringView> fields;
    const auto next = [&] { return exact ? cells.Next(fields) : lines.Next(fields); };

    const int rowCount = m_pGrid->GetRowCount();
    const int colCount = m_pGrid->GetColumnCount();
    int maxRow = -1, maxCol = -1;
    bool changed = false;
    // Each pasted row and its last pasted column, for a grid that cannot select: its pasted
    // cells are deselected after the loop.
    std::vector<std::pair<int, int>> pastedRows;
    int r = nRow;
    while (next()) {
        // Pasting three lines at row 4 with row 5 hidden fills rows 4, 6 and 7.
        while (r < rowCount && m_pGrid->GetRowHeight(r) <= 0)
            ++r; // rows of height 0 take no line
        if (r >= rowCount)
            break;
        int c = nCol;
        // Stays -1 when no field of the line found a column; the line still uses up its row.
        int last = -1;
        for (const QStringView field : fields) {
            while (c < colCount && m_pGrid->GetColumnWidth(c) <= 0)
                ++c;
            if (c >= colCount)
                break;
            // The call comes first so that it is made for each field even after a change.
            changed = SetPastedText(r, c, field) || changed;
            last = c++;
        }
        if (last >= 0) {
            maxRow = r;
            // Lines may differ in length, so the selection below reaches to the widest one.
            maxCol = std::max(maxCol, last);
            if (!m_bEnableSelection)
                pastedRows.emplace_back(r, last);
        }
        ++r;
    }
    // With selection on, the whole selection is replaced; a grid that cannot select any more
    // deselects the pasted cells.
    for (const auto& [row, last] : pastedRows) {
        for (int col = nCol; col <= last; ++col) {
            const uint32_t state = m_pGrid->GetItemState(row, col);
            if (m_pGrid->GetColumnWidth(col) > 0 && (state & CELLSTATE_SELECTED))
                m_pGrid->SetItemState(row, col, state & ~CELLSTATE_SELECTED);
        }
    }
    if (selectPasted && maxRow >= 0) {
        m_pGrid->ForgetKeptSelection();
        SetSelectedRange(nRow, nCol, maxRow, maxCol);
    } else {
        ResetSelectedRange();
    }
    Refresh();
    if (changed)
        Changed();
    return true;
}

void CGridView::OnEditCopy()
{
    if (QMimeData* data = BuildCopyData())
        QGuiApplication::clipboard()->setMimeData(data);
}

void CGridView::OnEditCut()
{
    if (!m_bEditable)
        return;
    QMimeData* data = BuildCopyData();
    if (!data)
        return;
    // Copied before the cells are cleared. The clipboard now owns the data. Read-only cells are
    // copied but keep their text, since clearing refuses them.
    QGuiApplication::clipboard()->setMimeData(data);
    ClearSelectedCells();
}

void CGridView::OnEditPaste()
{
    if (!m_bEditable)
        return;
    CCellID target;
    const CCellRange range = m_pGrid->GetSelectedCellRange();
    // Pastes at the top-left of the selection, else at the focus cell, else at the first cell on
    // view.
    if (m_pGrid->IsValid(range))
        target = range.GetTopLeft();
    else if (m_pGrid->IsValid(GetFocusCell()))
        target = GetFocusCell();
    else
        target = GetTopLeftNonFixedCell();
    if (!m_pGrid->IsValid(target))
        return;
    // With an edit open on that very cell, the text goes in at its cursor instead of replacing the
    // cell.
    if (m_pEdit && m_pEdit->GetRow() == target.row && m_pEdit->GetCol() == target.col) {
        m_pEdit->paste();
        return;
    }
    PasteTextAt(target.row, target.col, QGuiApplication::clipboard()->mimeData(), true);
}

void CGridView::OnEditSelectAll()
{
    NotifyOwner(m_idClickDownCell.row, m_idClickDownCell.col, GVN_ITEMCHANGING);
    SelectAllCells();
    NotifyOwner(GetFocusCell().row, GetFocusCell().col, GVN_ITEMCHANGED);
}

bool CGridView::CanCopy() const
{
    return m_pGrid->GetSelectedCount() > 0;
}

bool CGridView::CanCut() const
{
    return m_bEditable && m_pGrid->GetSelectedCount() > 0;
}

bool CGridView::CanPaste() const
{
    // Asks about the focus cell alone; without a valid one the answer is false. Either clipboard
    // format is enough, as PasteTextAt reads both.
    const CCellID focus = GetFocusCell();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return IsCellEditable(focus.row, focus.col) && data &&
           (data->hasText() || data->hasFormat(QString::fromLatin1(CGridClipboard::kMimeType)));
}
