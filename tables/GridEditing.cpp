/*
 * Creates tables and applies editing commands to a grid that the caller owns; the code here keeps
 * no state between calls. A new table is sized, emptied, given one heading row and one heading
 * column, then filled. Attribute commands run through ForSelectedCells, which collects the
 * selected cells, changes them, then marks the grid modified and refreshes it once. Appending and
 * deleting work on the grid's structure instead, with deletion guided by the focus cell rather
 * than the selection. Commands that return bool give false when they have nothing valid to act on.
 */
#include "tables/GridEditing.h"

#include "platform/ColorIndex.h"
#include "platform/GdiDraw.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"
#include "tables/GridCtrl.h"
#include "tables/SheetData.h"

#include <algorithm>

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// The cells of a new table: headings numbered, the others empty, centred, `text` on black.
void FillCells(CGridCtrl& grid, const CGridEditing::TableSize& size, COLORREF text, const CSheetData* sheet)
{
    // Row 0 and column 0 hold the heading numbers, and their corner gets no number. Only data
    // cells receive explicit colours; headings keep the grid's own.
    for (int r = 0; r < grid.GetRowCount(); ++r) {
        for (int c = 0; c < grid.GetColumnCount(); ++c) {
            GV_ITEM item;
            item.row = r;
            item.col = c;
            item.mask = GVIF_TEXT | GVIF_FORMAT;
            item.nFormat = DT_CENTER;
            if (r == 0 && c > 0) {
                item.strText = QString::number(c);
            } else if (c == 0 && r > 0) {
                item.strText = QString::number(r);
            } else if (r > 0 && c > 0) {
                item.mask |= GVIF_BKCLR | GVIF_FGCLR;
                item.crBkClr = kBlack;
                item.crFgClr = text;
                // The headings shift the data by one, so grid cell (1, 1) shows sheet cell (0, 0).
                if (sheet)
                    item.strText = sheet->Text(r - 1, c - 1);
            }
            grid.SetItem(item);
        }
    }
    // Both size loops start at 1, which leaves the heading row and column at their own sizes.
    for (int c = 1; c < grid.GetColumnCount(); ++c)
        grid.SetColumnWidth(c, size.colWidth);
    for (int r = 1; r < grid.GetRowCount(); ++r)
        grid.SetRowHeight(r, size.rowHeight);
}

void PrepareEmpty(CGridCtrl& grid, int rows, int cols)
{
    grid.DeleteAllItems();
    grid.SetModified(false);
    const LOGFONTW lf = CGridEditing::DefaultTableFont();
    // SetFont also remeasures the template's margin and default sizes, so it comes before the rows
    // and columns are created.
    grid.GetDefaultCell(false, false)->SetFont(&lf);
    // m_nGridColor is a colour index, while the line colour is set as RGB, hence the conversion.
    grid.SetGridLineColor(ColorIndexToRgb(unsigned(grid.m_nGridColor)));
    grid.SetRowCount(rows);
    grid.SetColumnCount(cols);
    // The fixed counts are parts of the totals, so the totals are set first.
    grid.SetFixedRowCount(1);
    grid.SetFixedColumnCount(1);
}

// Returns a copy, so callers can alter one property and pass the result back through SetFont. A
// missing cell or a cell without a font yields the default table font.
LOGFONTW FontOf(const CGridCellBase* cell)
{
    const LOGFONTW* lf = cell ? cell->GetFont() : nullptr;
    return lf ? *lf : CGridEditing::DefaultTableFont();
}

} // namespace

CGridEditing::TableSize CGridEditing::NewTableSize(int w, int h)
{
    TableSize s;
    w = std::max(w, 0);
    h = std::max(h, 0);
    // Adding the remainder before dividing rounds to the nearest count, with at least one heading
    // and one data column. If kNewColumnWidth were 50, a width of 130 would give (130 + 30) / 50 =
    // 3 columns, and 120 would give 2.
    s.cols = std::max(2, (w + w % kNewColumnWidth) / kNewColumnWidth);
    s.colWidth = kNewColumnWidth;
    // A remainder larger than the column count is shared out in whole pixels. In the same example
    // 30 / 3 widens the columns from 50 to 60; a smaller remainder would add nothing useful.
    if (w % kNewColumnWidth != 0 && w % kNewColumnWidth > s.cols)
        s.colWidth += (w % kNewColumnWidth) / s.cols;
    s.rows = std::max(2, h / kNewRowHeight);
    s.rowHeight = kNewRowHeight;
    if ((h + 16) % kNewRowHeight != 0 && (h + 16) % kNewRowHeight > s.rows)
        s.rowHeight += ((h + 16) % kNewRowHeight) / s.rows;
    // On a sign lower (narrower) than the data rows (columns) the sizes shrink to fit it, so
    // its first page is not empty.
    if (h > 0 && (s.rows - 1) * s.rowHeight > h)
        s.rowHeight = std::max(1, h / (s.rows - 1));
    if (w > 0 && (s.cols - 1) * s.colWidth > w)
        s.colWidth = std::max(1, w / (s.cols - 1));
    return s;
}

LOGFONTW CGridEditing::DefaultTableFont()
{
    // Weight and character set stay as the system message font has them; only face and height are
    // replaced.
    LOGFONTW lf = CGridDefaultCell::SystemMessageFont();
    lf.SetFaceName(LoadStr(TextId::kTableFontFace));
    lf.lfHeight = kNewFontHeight;
    return lf;
}

void CGridEditing::NewTable(CGridCtrl& grid, int areaWidth, int areaHeight)
{
    const TableSize size = NewTableSize(areaWidth, areaHeight);
    PrepareEmpty(grid, size.rows, size.cols);
    FillCells(grid, size, kRed, nullptr);
    grid.SetFocusCell(1, 1);
}

void CGridEditing::FillFromSheet(CGridCtrl& grid, const CSheetData& sheet, COLORREF textColour)
{
    // One extra row and column make room for the headings. Sizes are the standard ones here, not
    // fitted to a sign's area as in NewTable.
    PrepareEmpty(grid, sheet.rows + 1, sheet.cols + 1);
    FillCells(grid, TableSize{sheet.rows + 1, sheet.cols + 1, kNewRowHeight, kNewColumnWidth}, textColour,
              &sheet);
    grid.SetFocusCell(1, 1);
}

std::vector<CCellID> CGridEditing::SelectedCells(const CGridCtrl& grid)
{
    std::vector<CCellID> cells;
    const CCellRange range = grid.GetSelectedCellRange();
    if (!grid.IsValid(range))
        return cells;
    for (int r = range.minRow; r <= range.maxRow; ++r) {
        for (int c = range.minCol; c <= range.maxCol; ++c) {
            const CGridCellBase* cell = grid.GetCell(r, c);
            // Cells hidden under a merged block are left out, so a change reaches the block
            // through its owner alone. The list can be empty even when the range is valid.
            if (cell && !cell->IsCoveredByMerge())
                cells.emplace_back(r, c);
        }
    }
    return cells;
}

template <typename Change>
bool CGridEditing::ForSelectedCells(CGridCtrl& grid, Change change)
{
    const std::vector<CCellID> cells = SelectedCells(grid);
    if (cells.empty())
        return false;
    // GetCell is dereferenced unchecked because SelectedCells lists only positions that hold a
    // cell. The change must therefore not add or remove rows, columns or cells.
    for (const CCellID& id : cells)
        change(*grid.GetCell(id.row, id.col));
    grid.SetModified(true);
    grid.Refresh();
    return true;
}

bool CGridEditing::ToggleStyle(CGridCtrl& grid, void (*toggle)(LOGFONTW&))
{
    const CCellRange range = grid.GetSelectedCellRange();
    // The top-left selected cell decides the new state for the whole selection, so a mixed
    // selection becomes uniform. Its complete font is applied, which means the other cells take
    // over its face and size too, not just the toggled style.
    const CGridCellBase* reference = grid.IsValid(range) ? grid.GetCell(range.minRow, range.minCol) : nullptr;
    if (!reference)
        return false;
    LOGFONTW lf = FontOf(reference);
    toggle(lf);
    return SetFont(grid, lf);
}

bool CGridEditing::ToggleBold(CGridCtrl& grid)
{
    return ToggleStyle(grid, [](LOGFONTW& lf) { lf.lfWeight = IsBold(lf) ? 400 : 700; });
}

bool CGridEditing::ToggleItalic(CGridCtrl& grid)
{
    return ToggleStyle(grid, [](LOGFONTW& lf) { lf.lfItalic = lf.lfItalic ? 0 : 1; });
}

bool CGridEditing::ToggleUnderline(CGridCtrl& grid)
{
    return ToggleStyle(grid, [](LOGFONTW& lf) { lf.lfUnderline = lf.lfUnderline ? 0 : 1; });
}

bool CGridEditing::SetFont(CGridCtrl& grid, const LOGFONTW& font)
{
    return ForSelectedCells(grid, [&](CGridCellBase& cell) { cell.SetFont(&font); });
}

bool CGridEditing::SetFaceName(CGridCtrl& grid, const QString& face)
{
    if (face.isEmpty())
        return false;
    return ForSelectedCells(grid, [&](CGridCellBase& cell) {
        // Starts from the cell's own font, unlike ToggleStyle, so sizes and styles that differ
        // across the selection survive.
        LOGFONTW lf = FontOf(&cell);
        lf.SetFaceName(face);
        cell.SetFont(&lf);
    });
}

bool CGridEditing::SetPointSize(CGridCtrl& grid, int points)
{
    if (points <= 0)
        return false;
    return ForSelectedCells(grid, [&](CGridCellBase& cell) {
        LOGFONTW lf = FontOf(&cell);
        lf.lfHeight = HeightForPoints(points);
        cell.SetFont(&lf);
    });
}

bool CGridEditing::SetAlignment(CGridCtrl& grid, uint32_t align)
{
    // DT_LEFT is zero, so left alignment is the absence of both bits. The mask drops other flags a
    // caller may pass.
    return ForSelectedCells(grid,
                            [&](CGridCellBase& cell) { cell.SetFormat(align & (DT_CENTER | DT_RIGHT)); });
}

bool CGridEditing::SetTextColour(CGridCtrl& grid, COLORREF colour)
{
    return ForSelectedCells(grid, [&](CGridCellBase& cell) { cell.SetTextClr(colour); });
}

// Rewrites the numbers from 1 to close the gap a deletion leaves: headings 1, 2, 4 become 1, 2, 3.
// The corner cell is not touched.
void CGridEditing::NumberHeadings(CGridCtrl& grid, bool rows)
{
    if (rows) {
        for (int r = 1; r < grid.GetRowCount(); ++r)
            grid.SetItemText(r, 0, QString::number(r));
    } else {
        for (int c = 1; c < grid.GetColumnCount(); ++c)
            grid.SetItemText(0, c, QString::number(c));
    }
}

bool CGridEditing::AppendRow(CGridCtrl& grid)
{
    // The focus is remembered before the insertion and put back at the end, so appending does not
    // move the user's position.
    const CCellID focus = grid.GetFocusCell();
    const int row = grid.InsertRow(QString(), -1);
    if (row < 0)
        return false;
    grid.SetRowHeight(row, kNewRowHeight);
    for (int c = 0; c < grid.GetColumnCount(); ++c) {
        CGridCellBase* cell = grid.GetCell(row, c);
        if (!cell)
            continue;
        cell->SetFormat(DT_CENTER);
        // The new cell keeps its face and style; only the height is forced to that of a new table.
        LOGFONTW lf = FontOf(cell);
        lf.lfHeight = kNewFontHeight;
        cell->SetFont(&lf);
        if (c == 0) {
            // With a single heading row the row index is also its number.
            grid.SetItemText(row, 0, QString::number(row));
        } else {
            cell->SetBackClr(kBlack);
            cell->SetTextClr(kRed);
        }
    }
    grid.SetFocusCell(focus.row, focus.col);
    grid.SetModified(true);
    grid.Refresh();
    return true;
}

bool CGridEditing::AppendColumn(CGridCtrl& grid)
{
    const CCellID focus = grid.GetFocusCell();
    const int col = grid.InsertColumn(QString(), kColumnFormat, -1);
    if (col < 0)
        return false;
    grid.SetColumnWidth(col, kNewColumnWidth);
    for (int r = 0; r < grid.GetRowCount(); ++r) {
        CGridCellBase* cell = grid.GetCell(r, col);
        if (!cell)
            continue;
        // Replaces the format given to InsertColumn, so the cells are centred like those of a new
        // table.
        cell->SetFormat(DT_CENTER);
        LOGFONTW lf = FontOf(cell);
        lf.lfHeight = kNewFontHeight;
        cell->SetFont(&lf);
        if (r == 0) {
            grid.SetItemText(0, col, QString::number(col));
        } else {
            cell->SetBackClr(kBlack);
            cell->SetTextClr(kRed);
        }
    }
    grid.SetFocusCell(focus.row, focus.col);
    grid.SetModified(true);
    grid.Refresh();
    return true;
}

bool CGridEditing::DeleteRows(CGridCtrl& grid)
{
    const CCellID focus = grid.GetFocusCell();
    if (grid.GetRowCount() <= 1 || grid.GetColumnCount() <= 1 || !grid.IsValid(focus))
        return false;
    // A focus inside a merged block stands for the block, so the rows it spans go together. The
    // range is read now, before unmerging changes it, and is clamped so that heading rows survive.
    const CCellID owner = grid.GetMergeOwnerCell(focus.row, focus.col);
    const CGridCellBase* ownerCell = grid.GetCell(owner.row, owner.col);
    const bool block = ownerCell && ownerCell->IsMerged();
    const int first =
        block ? std::max(ownerCell->GetMergeRange().minRow, grid.GetFixedRowCount()) : focus.row;
    const int last = block ? std::min(ownerCell->GetMergeRange().maxRow, grid.GetRowCount() - 1) : focus.row;
    // Blocks touching a non-fixed cell of those rows are dissolved first.
    for (const CCellRange& r : grid.GetMergedRanges())
        if (r.maxRow >= first && r.minRow <= last && r.maxCol >= grid.GetFixedColumnCount())
            grid.UnmergeCells(r.minRow, r.minCol, r.maxRow, r.maxCol);
    // Deleting from the bottom keeps the remaining indexes valid. For rows 2 to 4 the order is 4,
    // 3, 2; going upwards, removing 2 would turn old row 3 into row 2.
    for (int r = last; r >= first; --r)
        grid.DeleteRow(r);
    NumberHeadings(grid, true);
    const CCellID anchor = block ? owner : focus;
    int row = anchor.row;
    // If the last rows went, the focus moves up to the new last row: deleting row 4 of a five-row
    // grid leaves it on row 3.
    if (row >= grid.GetRowCount())
        row = grid.GetRowCount() - 1;
    grid.SetFocusCell(row, anchor.col);
    grid.SetModified(true);
    grid.Refresh();
    return true;
}

bool CGridEditing::DeleteColumns(CGridCtrl& grid)
{
    const CCellID focus = grid.GetFocusCell();
    if (grid.GetRowCount() <= 1 || grid.GetColumnCount() <= 1 || !grid.IsValid(focus))
        return false;
    const CCellID owner = grid.GetMergeOwnerCell(focus.row, focus.col);
    const CGridCellBase* ownerCell = grid.GetCell(owner.row, owner.col);
    const bool block = ownerCell && ownerCell->IsMerged();
    // The same scheme as DeleteRows with the axes swapped: a block's columns go together, but
    // never the heading columns it may reach into.
    const int first =
        block ? std::max(ownerCell->GetMergeRange().minCol, grid.GetFixedColumnCount()) : focus.col;
    const int last =
        block ? std::min(ownerCell->GetMergeRange().maxCol, grid.GetColumnCount() - 1) : focus.col;
    // Blocks overlapping the doomed columns are dissolved first, except those lying wholly in the
    // heading rows.
    for (const CCellRange& r : grid.GetMergedRanges())
        if (r.maxCol >= first && r.minCol <= last && r.maxRow >= grid.GetFixedRowCount())
            grid.UnmergeCells(r.minRow, r.minCol, r.maxRow, r.maxCol);
    for (int c = last; c >= first; --c)
        grid.DeleteColumn(c);
    NumberHeadings(grid, false);
    const CCellID anchor = block ? owner : focus;
    int col = anchor.col;
    if (col >= grid.GetColumnCount())
        col = grid.GetColumnCount() - 1;
    grid.SetFocusCell(anchor.row, col);
    grid.SetModified(true);
    grid.Refresh();
    return true;
}

bool CGridEditing::MergeSelection(CGridCtrl& grid)
{
    const CCellRange range = grid.GetSelectedCellRange();
    if (!grid.IsValid(range))
        return false;
    // Existing blocks are split first so that the new one does not overlap them. The result true
    // means the selection was valid, not that cells were joined.
    grid.UnmergeSelectedCells();
    grid.MergeSelectedCells();
    grid.SetModified(true);
    return true;
}

bool CGridEditing::SplitSelection(CGridCtrl& grid)
{
    // A valid selection without any merged block still returns true and marks the grid modified.
    if (!grid.IsValid(grid.GetSelectedCellRange()))
        return false;
    grid.UnmergeSelectedCells();
    grid.SetModified(true);
    return true;
}

bool CGridEditing::SetSelectionColumnWidth(CGridCtrl& grid, int width)
{
    const CCellRange range = grid.GetSelectedCellRange();
    // Zero is accepted: CGridDecode skips columns without width, so such a column disappears from
    // the pages.
    if (!grid.IsValid(range) || width < 0)
        return false;
    for (int c = range.minCol; c <= range.maxCol; ++c)
        grid.SetColumnWidth(c, width);
    grid.SetModified(true);
    grid.Refresh();
    return true;
}

bool CGridEditing::SetSelectionRowHeight(CGridCtrl& grid, int height)
{
    const CCellRange range = grid.GetSelectedCellRange();
    // Zero is allowed here too; the row then takes no space on a page and is not drawn.
    if (!grid.IsValid(range) || height < 0)
        return false;
    for (int r = range.minRow; r <= range.maxRow; ++r)
        grid.SetRowHeight(r, height);
    grid.SetModified(true);
    grid.Refresh();
    return true;
}
