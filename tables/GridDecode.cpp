#include "tables/GridDecode.h"

#include "platform/ColorIndex.h"
#include "platform/GdiDraw.h"
#include "tables/GridCtrl.h"
#include "tables/GridToBmp.h"

#include <QPainter>
#include <algorithm>
#include <atomic>
#include <set>

namespace {
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr uint8_t NONANTIALIASED_QUALITY = 3;
} // namespace

namespace {
std::atomic<int> g_defaultMaxPages{CGridDecode::kMaxPages};
std::atomic<qint64> g_defaultMaxPageBytes{CGridDecode::kMaxPageBytes};
} // namespace

CGridDecode::CGridDecode()
    : m_pToBmp(std::make_unique<CGridToBmp>()), m_nMaxPages(g_defaultMaxPages),
      m_nMaxPageBytes(g_defaultMaxPageBytes)
{}

void CGridDecode::SetDefaultPageLimits(int maxPages, qint64 maxBytes)
{
    g_defaultMaxPages = maxPages;
    g_defaultMaxPageBytes = maxBytes;
}

CGridDecode::~CGridDecode() = default;

int CGridDecode::Decode(const QString& path, QSize area, std::deque<QImage>& pages, QString* error)
{
    return Decode(path, RECT{0, 0, area.width(), area.height()}, pages, error);
}

int CGridDecode::Decode(const QString& path, const RECT& area, std::deque<QImage>& pages, QString* error)
{
    m_strFile = path;
    // A file that does not load leaves the fresh grid empty: one page of background.
    CGridCtrl grid;
    grid.LoadGridFile(path, error);
    return Render(grid, area, QImage::Format_RGB32,
                  [&](QImage&& page) { pages.push_front(std::move(page)); });
}

int CGridDecode::Decode(const CGridCtrl& grid, QSize area, std::deque<QImage>& pages)
{
    return Render(grid, RECT{0, 0, area.width(), area.height()}, QImage::Format_RGB32,
                  [&](QImage&& page) { pages.push_front(std::move(page)); });
}

int CGridDecode::Decode(const QString& path, QSize area, QImage::Format format, const PageSink& sink,
                        QString* error)
{
    m_strFile = path;
    CGridCtrl grid;
    grid.LoadGridFile(path, error);
    return Render(grid, RECT{0, 0, area.width(), area.height()}, format, sink);
}

int CGridDecode::Decode(const CGridCtrl& grid, QSize area, QImage::Format format, const PageSink& sink)
{
    return Render(grid, RECT{0, 0, area.width(), area.height()}, format, sink);
}

int CGridDecode::PageLimit(QSize area, QImage::Format format, int maxPages, qint64 maxBytes)
{
    const qint64 bytesPerLine =
        (qint64(std::max(area.width(), 0)) * QImage(1, 1, format).depth() + 31) / 32 * 4;
    const qint64 pageBytes = std::max<qint64>(bytesPerLine * std::max(area.height(), 0), 1);
    return int(std::clamp<qint64>(maxBytes / pageBytes, 1, std::max(maxPages, 1)));
}

int CGridDecode::Render(const CGridCtrl& grid, const RECT& area, QImage::Format format, const PageSink& sink)
{
    // Pages are drawn from (0, 0) whatever the area's position, so the preview and the card
    // get the same pixels.
    m_rcArea = RECT{0, 0, qMax(0, area.Width()), qMax(0, area.Height())};
    m_pGrid = &grid;
    m_crGridLine = ShownColour(grid.m_nGridColor);
    Paginate();
    const int count = int(m_arrPages.size());
    const int limit =
        PageLimit(QSize(m_rcArea.Width(), m_rcArea.Height()), format, m_nMaxPages, m_nMaxPageBytes);
    const int handed = std::min(count, limit);
    m_nPagesLeftOut = count - handed;
    // Each page is drawn on the surface from scratch, so the order of drawing is free: first
    // to last, each handed over before the next is drawn.
    for (int i = 0; i < handed; ++i)
        RenderPage(i, format, sink);
    m_pToBmp->RemoveAll();
    m_pGrid = nullptr;
    return 1;
}

std::vector<CGridDecode::_tagPageIndexRange> CGridDecode::PaginateRows(const std::vector<int>& heights,
                                                                       int firstRow, int height)
{
    std::vector<_tagPageIndexRange> pages;
    const int rows = int(heights.size());
    int start = firstRow;
    long long total = 0;
    for (int row = firstRow; row < rows; ++row) {
        const int h = heights[size_t(row)];
        if (total + h > height) {
            pages.push_back({start, row - 1, 0});
            start = row;
            total = 0;
        }
        total += h;
    }
    pages.push_back({start, rows - 1, 0});
    return pages;
}

bool CGridDecode::RecreateSurface()
{
    m_surface = QImage();
    if (m_rcArea.IsRectEmpty())
        return false;
    m_surface = QImage(m_rcArea.Width(), m_rcArea.Height(), QImage::Format_RGB32);
    if (m_surface.isNull())
        return false;
    m_surface.fill(ColorRefToRgb(kBlack));
    m_bSurfaceStale = false;
    return true;
}

void CGridDecode::Paginate()
{
    const CGridCtrl& grid = *m_pGrid;
    RecreateSurface();
    m_rcTable = m_rcArea;
    long long tableWidth = 0;
    for (int c = grid.GetFixedColumnCount(); c < grid.GetColumnCount(); ++c)
        tableWidth += grid.GetColumnWidth(c);
    if (m_rcArea.Width() > tableWidth) {
        const int margin = int((m_rcArea.Width() - tableWidth) / 2);
        m_rcTable.left += margin;
        m_rcTable.right -= margin;
    }

    m_arrPages.clear();
    m_pToBmp->RemoveAll();
    std::vector<int> heights(size_t(grid.GetRowCount()));
    for (int r = 0; r < grid.GetRowCount(); ++r)
        heights[size_t(r)] = grid.GetRowHeight(r);
    m_arrPages = PaginateRows(heights, grid.GetFixedRowCount(), m_rcTable.Height());
    // The page bitmaps are made one at a time as the pages are drawn (RenderPage).
    m_bSurfaceStale = true;
}

int CGridDecode::FindPage(int row) const
{
    for (int i = int(m_arrPages.size()) - 1; i >= 0; --i)
        if (m_arrPages[size_t(i)].nStartRow <= row && row <= m_arrPages[size_t(i)].nEndRow)
            return i;
    return -1;
}

void CGridDecode::RenderPage(int index, QImage::Format format, const PageSink& sink)
{
    if (index < 0 || index >= int(m_arrPages.size()))
        return;
    const COLORREF back = ShownColour(m_pGrid->m_nBackColor);
    m_pToBmp->RemoveAll();
    if (m_bSurfaceStale)
        RecreateSurface();
    else if (!m_surface.isNull() && !m_surface.isDetached())
        // The last page still shares the surface's pixels: a new surface, not a copy of them
        // (the background covers all of it).
        m_surface = QImage(m_surface.size(), m_surface.format());
    // A page the surface replaces whole needs no background of its own.
    m_pToBmp->AddPage(m_rcArea, back, format, m_surface.isNull());
    if (!m_surface.isNull()) { // else the page keeps its background
        DrawBackground();
        if (m_pGrid->m_bShowTitle)
            DrawTitle();
        DrawCells(m_arrPages[size_t(index)].nStartRow, m_arrPages[size_t(index)].nEndRow);
        m_pToBmp->RefreshPage(0, m_surface, m_rcArea, back);
    }
    sink(m_pToBmp->TakePage(0));
    m_pToBmp->RemoveAll();
}

COLORREF CGridDecode::ShownColour(int index) const
{
    return ColorIndexToRgb(unsigned(ScreenColorIndex(index, m_bSingleColour)));
}

void CGridDecode::DrawBackground()
{
    QPainter p(&m_surface);
    Gdi::Rectangle(p, m_rcArea, kBlack, ShownColour(m_pGrid->m_nBackColor));
}

void CGridDecode::DrawTitle()
{
    QPainter p(&m_surface);
    LOGFONTW lf = m_pGrid->m_lfTitle;
    lf.lfQuality = NONANTIALIASED_QUALITY;
    const QFont font = m_pGrid->FontFor(lf);
    const QString& title = m_pGrid->m_strTitle;
    RECT calc{0, 0, m_rcArea.Width(), 0};
    const int textHeight =
        Gdi::DrawText(nullptr, font, title, calc, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_CALCRECT);
    RECT band{m_rcArea.left, m_rcArea.top, m_rcArea.right, textHeight + 4};
    // Drawn literally: an ampersand is shown, not taken as a mnemonic mark.
    Gdi::DrawText(&p, font, title, band, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX,
                  ShownColour(m_pGrid->m_nTitleColor));
}

namespace {

// One cell or block: the grid lines in the line colour on all four sides (the rectangle
// grows by a pixel right and bottom so that neighbours share their lines), the inside in
// the background, the text centred vertically and laid out by the cell's format.
void DrawCellBox(QPainter& p, const CGridCellBase& cell, const RECT& rc, COLORREF line)
{
    const COLORREF back = cell.GetBackClr() == CLR_DEFAULT ? kWhite : cell.GetBackClr();
    const COLORREF text = cell.GetTextClr() == CLR_DEFAULT ? kBlack : cell.GetTextClr();
    const QFont font = cell.GetFontObject();
    Gdi::Rectangle(p, {rc.left, rc.top, rc.right + 1, rc.bottom + 1}, line, back);

    const QString str = cell.GetText();
    if (str.isEmpty())
        return;
    // Measured and broken into lines once; the same lines are drawn.
    const uint32_t format = (cell.GetFormat() & ~DT_CALCRECT) | DT_NOPREFIX;
    const Gdi::TextLayout layout = Gdi::LayoutText(font, str, rc.Width(), format, p.device());
    RECT textRect = rc;
    textRect.top = rc.top + (rc.Height() - layout.height) / 2;
    if (textRect.top < rc.top)
        textRect = rc;
    // Cell text on the sign is literal: an ampersand is not a mnemonic mark.
    Gdi::DrawLaidOutText(p, font, layout, textRect, format, text);
}

} // namespace

namespace {
// Coordinates far outside any page, kept in int range whatever sizes a file holds.
int ClampCoord(long long v)
{
    constexpr long long kLimit = 1 << 24;
    return int(std::clamp(v, -kLimit, kLimit));
}
} // namespace

void CGridDecode::DrawCells(int firstRow, int lastRow)
{
    const CGridCtrl& grid = *m_pGrid;
    QPainter p(&m_surface);
    const int page = FindPage(firstRow);
    std::set<std::pair<int, int>> continued; // blocks from earlier pages already drawn here
    // Sums over a block's columns or rows, clipped to the grid whatever range a block holds.
    auto widthOf = [&](int c0, int c1) {
        long long w = 0;
        for (int c = std::max(c0, 0); c <= std::min(c1, grid.GetColumnCount() - 1); ++c)
            w += qMax(0, grid.GetColumnWidth(c));
        return w;
    };
    auto heightOf = [&](int r0, int r1) {
        long long h = 0;
        for (int r = std::max(r0, 0); r <= std::min(r1, grid.GetRowCount() - 1); ++r)
            h += qMax(0, grid.GetRowHeight(r));
        return h;
    };

    long long y = m_rcTable.top;
    for (int row = firstRow; row <= lastRow && y < m_rcTable.bottom; ++row) {
        const int h = grid.GetRowHeight(row);
        if (h <= 0)
            continue;
        long long x = m_rcTable.left;
        for (int col = grid.GetFixedColumnCount(); col < grid.GetColumnCount() && x < m_rcArea.right; ++col) {
            const int w = grid.GetColumnWidth(col);
            if (w <= 0)
                continue;
            const long long left = x, top = y;
            x += w;
            const CGridCellBase* cell = grid.GetCell(row, col);
            if (!cell)
                continue;
            if (cell->IsMerged()) {
                const CCellRange range = cell->GetMergeRange();
                const long long right = left + widthOf(range.minCol, range.maxCol);
                long long bottom = top + heightOf(range.minRow, range.maxRow);
                // Rows of the block beyond this page are taken off; a first row taller than
                // the page stays and is cut by the page edge like a plain cell.
                for (int r = std::min(range.maxRow, grid.GetRowCount() - 1);
                     bottom > m_rcTable.bottom && r > row; --r)
                    bottom -= qMax(0, grid.GetRowHeight(r));
                DrawCellBox(p, *cell,
                            RECT{ClampCoord(left), ClampCoord(top), ClampCoord(right), ClampCoord(bottom)},
                            m_crGridLine);
            } else if (cell->IsCoveredByMerge()) {
                const CCellID ownerId = cell->GetMergeOwner();
                const CGridCellBase* owner = grid.GetCell(ownerId.row, ownerId.col);
                if (!owner || !owner->IsMerged() || !owner->GetMergeRange().InRange(row, col))
                    continue; // positions cannot be computed
                const CCellRange range = owner->GetMergeRange();
                if (FindPage(range.minRow) == page)
                    continue; // the owner draws the block on this page
                if (!continued.insert({ownerId.row, ownerId.col}).second)
                    continue; // drawn once per page
                const long long blockLeft = left - widthOf(range.minCol, col - 1);
                long long blockTop = top - heightOf(range.minRow, row - 1);
                const long long blockRight = blockLeft + widthOf(range.minCol, range.maxCol);
                const long long blockBottom = blockTop + heightOf(range.minRow, range.maxRow);
                for (int r = std::max(range.minRow, 0); blockTop < m_rcTable.top && r <= range.maxRow; ++r)
                    blockTop += qMax(0, grid.GetRowHeight(r));
                DrawCellBox(p, *owner,
                            RECT{ClampCoord(blockLeft), ClampCoord(blockTop), ClampCoord(blockRight),
                                 ClampCoord(blockBottom)},
                            m_crGridLine);
            } else {
                DrawCellBox(p, *cell,
                            RECT{ClampCoord(left), ClampCoord(top), ClampCoord(x), ClampCoord(top + h)},
                            m_crGridLine);
            }
        }
        y += h;
    }
}
