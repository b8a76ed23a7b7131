/*
 * Keeps a table's cells, sizes, selection, focus and merged blocks, and changes them together.
 * Cells are heap objects held by row in m_RowData, which CreateCell fills and DestroyCell empties.
 * Selection is kept twice, as a state bit in the cell and as an entry in m_SelectedCellMap, and
 * merges live in the cells themselves. Structural changes therefore take the merges out, move or
 * destroy cells, adjust the ranges and put them back, and inserting or deleting also drops
 * selection and focus first. Drawing is left to an observer, told through Refresh and
 * ResetScrollBars while redraw is allowed.
 */
#include "tables/GridCtrl.h"

#include "platform/GdiDraw.h"
#include "platform/StringTable.h"

#include "platform/TextIds.h"
#include <algorithm>
#include <climits>
#include <cstring>

namespace {
constexpr int IDS_TABLE_TITLE = TextId::kTableTitle;   // "表格"
constexpr int IDS_TITLE_FACE = TextId::kTableFontFace; // "宋体"
} // namespace

CGridCtrl::CGridCtrl(int nRows, int nCols, int nFixedRows, int nFixedCols)
    : m_pCellClass(RUNTIME_CLASS(CGridCell)), m_cellDefault(std::make_unique<CGridDefaultCell>()),
      m_cellFixedColDefault(std::make_unique<CGridDefaultCell>()),
      m_cellFixedRowDefault(std::make_unique<CGridDefaultCell>()),
      m_cellCornerDefault(std::make_unique<CGridDefaultCell>())
{
    // The four default cells must be ready before the counts are set below, because CreateCell
    // copies format and font from them and new rows and columns take their sizes from them.
    for (CGridDefaultCell* def : {m_cellDefault.get(), m_cellFixedColDefault.get(),
                                  m_cellFixedRowDefault.get(), m_cellCornerDefault.get()}) {
        def->SetGrid(this);
        def->SetTextClr(m_crWindowText);
        def->SetBackClr(def == m_cellDefault.get() ? m_crWindowColor : m_cr3DFace);
    }
    m_crGridBkColor = m_crShadow;

    m_lfTitle = CGridDefaultCell::SystemMessageFont();
    // A negative lfHeight asks for a character height, here 16 units, rather than a cell height.
    m_lfTitle.lfHeight = -16;
    m_lfTitle.SetFaceName(LoadStr(IDS_TITLE_FACE));
    m_strTitle = LoadStr(IDS_TABLE_TITLE);

    // Fixed counts come last and may enlarge the grid: 0 rows with 2 fixed rows ends as 2 rows,
    // because SetFixedRowCount calls SetRowCount when it needs more.
    SetRowCount(nRows);
    SetColumnCount(nCols);
    SetFixedRowCount(nFixedRows);
    SetFixedColumnCount(nFixedCols);
    // The count setters above call SetModified, so the flag is cleared after them to let a new
    // grid start unmodified.
    m_bModified = false;
}

CGridCtrl::~CGridCtrl()
{
    // DeleteAllItems notifies through Refresh or ResetScrollBars; with the observer gone first,
    // nobody is called back about a grid that is being destroyed.
    m_pObserver = nullptr;
    DeleteAllItems();
}

// ---- cells

CGridCellBase* CGridCtrl::GetCell(int nRow, int nCol) const
{
    // Null stands both for a position outside the grid and for a slot whose cell could not be
    // created, so callers test the result.
    if (!IsValid(nRow, nCol))
        return nullptr;
    return m_RowData[size_t(nRow)][size_t(nCol)];
}

CGridDefaultCell* CGridCtrl::GetDefaultCell(bool bFixedRow, bool bFixedCol) const
{
    if (bFixedRow && bFixedCol)
        return m_cellCornerDefault.get();
    if (bFixedRow)
        return m_cellFixedRowDefault.get();
    if (bFixedCol)
        return m_cellFixedColDefault.get();
    return m_cellDefault.get();
}

bool CGridCtrl::IsValid(const CCellRange& range) const
{
    // Only the far sides are compared with the counts; the range's own IsValid has to answer for
    // the near ones.
    return range.IsValid() && range.maxRow < m_nRows && range.maxCol < m_nCols;
}

bool CGridCtrl::SetDefaultCellType(const CRuntimeClass* cellClass)
{
    if (!cellClass || !cellClass->IsDerivedFrom(RUNTIME_CLASS(CGridCellBase)))
        return false;
    // Only cells created from now on get the new class; existing cells are not rebuilt.
    m_pCellClass = cellClass;
    return true;
}

// Builds a cell for a position but does not store it: the caller puts the pointer into m_RowData,
// and DestroyCell deletes it later. Null when there is no usable class or it creates nothing.
CGridCellBase* CGridCtrl::CreateCell(int nRow, int nCol)
{
    if (!m_pCellClass || !m_pCellClass->IsDerivedFrom(RUNTIME_CLASS(CGridCellBase)))
        return nullptr;
    auto* cell = static_cast<CGridCellBase*>(m_pCellClass->CreateObject());
    if (!cell)
        return nullptr;
    cell->SetGrid(this);
    cell->SetCoords(nRow, nCol);
    uint32_t state = cell->GetState();
    // The fixed bits follow the fixed counts at this moment. When SetFixedRowCount or
    // SetFixedColumnCount enlarges the grid, its count is still the old one here, so it marks the
    // new cells itself afterwards.
    if (nCol < m_nFixedCols)
        state |= CELLSTATE_FIXED | CELLSTATE_FIXEDCOL;
    if (nRow < m_nFixedRows)
        state |= CELLSTATE_FIXED | CELLSTATE_FIXEDROW;
    cell->SetState(state);
    if (const CGridDefaultCell* def = cell->GetDefaultCell()) {
        cell->SetFormat(def->GetFormat());
        cell->SetFont(def->GetFont());
    }
    return cell;
}

// Must run while the position is still inside the counts and m_RowData, so callers shrink or erase
// only afterwards.
void CGridCtrl::DestroyCell(int nRow, int nCol)
{
    // State 0 takes the position out of m_SelectedCellMap, which would otherwise go on naming a
    // deleted cell.
    SetItemState(nRow, nCol, 0);
    delete m_RowData[size_t(nRow)][size_t(nCol)];
    m_RowData[size_t(nRow)][size_t(nCol)] = nullptr;
}

QString CGridCtrl::GetItemText(int nRow, int nCol) const
{
    const CGridCellBase* cell = GetCell(nRow, nCol);
    return cell ? cell->GetText() : QString();
}

bool CGridCtrl::SetItemText(int nRow, int nCol, const QString& text)
{
    CGridCellBase* cell = GetCell(nRow, nCol);
    if (!cell)
        return false;
    cell->SetText(text);
    SetModified(true, nRow, nCol);
    return true;
}

bool CGridCtrl::SetItem(const GV_ITEM& item)
{
    CGridCellBase* cell = GetCell(item.row, item.col);
    if (!cell)
        return false;
    // Marks the cell even when the mask is empty, and comes before the state is written: with
    // GVIF_STATE, nState then replaces the whole state word, CELLSTATE_MODIFIED included, while
    // the grid's own flag stays set.
    SetModified(true, item.row, item.col);
    if (item.mask & GVIF_TEXT)
        cell->SetText(item.strText);
    if (item.mask & GVIF_PARAM)
        cell->SetData(item.lParam);
    if (item.mask & GVIF_IMAGE)
        cell->SetImage(item.iImage);
    // Goes through SetItemState rather than the cell, so that the selection map follows
    // CELLSTATE_SELECTED.
    if (item.mask & GVIF_STATE)
        SetItemState(item.row, item.col, item.nState);
    if (item.mask & GVIF_FORMAT)
        cell->SetFormat(item.nFormat);
    if (item.mask & GVIF_BKCLR)
        cell->SetBackClr(item.crBkClr);
    if (item.mask & GVIF_FGCLR)
        cell->SetTextClr(item.crFgClr);
    if (item.mask & GVIF_FONT)
        cell->SetFont(&item.lfFont);
    if (item.mask & GVIF_MARGIN)
        cell->SetMargin(item.nMargin);
    return true;
}

uint32_t CGridCtrl::GetItemState(int nRow, int nCol) const
{
    const CGridCellBase* cell = GetCell(nRow, nCol);
    return cell ? cell->GetState() : 0;
}

// The way to change a cell's selected bit: it keeps the bit and m_SelectedCellMap in step. The
// given state replaces all the bits, so callers that change one bit pass the old state with that
// bit altered.
bool CGridCtrl::SetItemState(int nRow, int nCol, uint32_t state)
{
    CGridCellBase* cell = GetCell(nRow, nCol);
    if (!cell)
        return false;
    // Any single change may break up the block that SetSelectedRange remembered, so its shortcut
    // is switched off until a whole range is selected again.
    m_selectedBlock = CCellRange();
    if (state & CELLSTATE_SELECTED)
        m_SelectedCellMap.insert(SelectionKey(nRow, nCol), CCellID(nRow, nCol));
    else
        m_SelectedCellMap.remove(SelectionKey(nRow, nCol));
    cell->SetState(state);
    return true;
}

bool CGridCtrl::GetModified(int nRow, int nCol) const
{
    if (nRow < 0 || nCol < 0)
        return m_bModified;
    return GetItemState(nRow, nCol) & CELLSTATE_MODIFIED;
}

// A negative row or column addresses the grid's own flag, otherwise one cell. Marking a cell marks
// the grid too, but unmarking a cell leaves the grid's flag as it was.
void CGridCtrl::SetModified(bool bModified, int nRow, int nCol)
{
    if (nRow < 0 || nCol < 0) {
        m_bModified = bModified;
    } else if (CGridCellBase* cell = GetCell(nRow, nCol)) {
        if (bModified) {
            cell->SetState(cell->GetState() | CELLSTATE_MODIFIED);
            m_bModified = true;
        } else {
            cell->SetState(cell->GetState() & ~CELLSTATE_MODIFIED);
        }
    }
    // An unmodified grid holds no modified cells, so clearing the grid's flag clears the bit in
    // every cell. This visits the whole grid, whereas setting the flag costs nothing extra.
    if (!m_bModified) {
        for (GridRow& row : m_RowData)
            for (CGridCellBase* cell : row)
                if (cell)
                    cell->SetState(cell->GetState() & ~CELLSTATE_MODIFIED);
    }
}

// ---- selection and focus

CCellRange CGridCtrl::GetSelectedCellRange() const
{
    // Starts inside out so that the first cell sets all four sides. With nothing selected it is
    // returned that way, minimum above maximum, and callers must test it. The result is a bounding
    // box: cells (2,5) and (4,1) give rows 2 to 4 and columns 1 to 5, unselected cells included.
    CCellRange range(m_nRows, m_nCols, -1, -1);
    for (const CCellID& cell : m_SelectedCellMap) {
        range.minRow = std::min(range.minRow, cell.row);
        range.minCol = std::min(range.minCol, cell.col);
        range.maxRow = std::max(range.maxRow, cell.row);
        range.maxCol = std::max(range.maxCol, cell.col);
    }
    return range;
}

std::vector<CCellID> CGridCtrl::GetSelectedCells() const
{
    std::vector<CCellID> cells;
    cells.reserve(m_SelectedCellMap.size());
    for (const CCellID& cell : m_SelectedCellMap)
        cells.push_back(cell);
    // Sorted by row and then by column, so the result does not depend on the order in which the
    // map yields its entries.
    std::sort(cells.begin(), cells.end(), [](const CCellID& a, const CCellID& b) {
        return a.row != b.row ? a.row < b.row : a.col < b.col;
    });
    return cells;
}

void CGridCtrl::DeselectAllCells()
{
    // Writes the cells directly instead of calling SetItemState, which would remove entries from
    // the map being walked. m_PrevSelectedCellMap is left alone.
    for (const CCellID& id : m_SelectedCellMap)
        if (CGridCellBase* cell = GetCell(id.row, id.col))
            cell->SetState(cell->GetState() & ~CELLSTATE_SELECTED);
    m_SelectedCellMap.clear();
    m_selectedBlock = CCellRange();
}

// Selects or deselects a block and returns whether the clamped range lies in the grid. When
// selecting, cells outside the block lose their selection unless m_PrevSelectedCellMap keeps them;
// an invalid range then deselects everything. When deselecting, only cells of the block change.
bool CGridCtrl::SetSelectedRange(int minRow, int minCol, int maxRow, int maxCol, bool selectCells)
{
    // Fixed cells are not selected: with one fixed row, rows 0 to 3 become 1 to 3, and 0 to 0
    // becomes 1 to 1. A side of -1 is passed on unclamped.
    if (minRow != -1)
        minRow = std::max(minRow, m_nFixedRows);
    if (maxRow != -1)
        maxRow = std::max(maxRow, m_nFixedRows);
    if (minCol != -1)
        minCol = std::max(minCol, m_nFixedCols);
    if (maxCol != -1)
        maxCol = std::max(maxCol, m_nFixedCols);
    const CCellRange range(minRow, minCol, maxRow, maxCol);
    const bool valid = IsValid(range);
    // Selecting the block that is the whole selection already (a paste over the cells it
    // pasted last) visits no cell.
    const bool exactBlock = selectCells && valid && m_PrevSelectedCellMap.isEmpty();
    // m_selectedBlock survives only while neither SetItemState nor DeselectAllCells has run, so an
    // equal range means that these very cells are still the selection.
    if (exactBlock && range == m_selectedBlock) {
        Refresh();
        return true;
    }
    if (selectCells && !valid) {
        DeselectAllCells();
    } else if (selectCells) {
        // The selection becomes the kept cells and the range: only cells that leave it are
        // deselected (dragging over a large block does not rebuild it at every step).
        std::vector<CCellID> leaving;
        // The cells to drop are gathered first because removing them from the map during this walk
        // would disturb the iteration.
        for (const CCellID& id : m_SelectedCellMap) {
            const bool kept = IsValid(id) && m_PrevSelectedCellMap.contains(SelectionKey(id.row, id.col));
            if (!kept && !(IsValid(id) && range.InRange(id)))
                leaving.push_back(id);
        }
        for (const CCellID& id : leaving) {
            if (CGridCellBase* cell = GetCell(id.row, id.col))
                cell->SetState(cell->GetState() & ~CELLSTATE_SELECTED);
            m_SelectedCellMap.remove(SelectionKey(id.row, id.col));
        }
        for (const CCellID& id : m_PrevSelectedCellMap) {
            if (!IsValid(id))
                continue;
            const uint32_t state = GetItemState(id.row, id.col);
            // The bit and the map entry are both tested, since a cell's state can also be written
            // without passing through SetItemState.
            if (!(state & CELLSTATE_SELECTED) || !m_SelectedCellMap.contains(SelectionKey(id.row, id.col)))
                SetItemState(id.row, id.col, state | CELLSTATE_SELECTED);
        }
    }
    if (valid) {
        if (selectCells)
            m_SelectedCellMap.reserve(std::max(qsizetype(m_SelectedCellMap.size()),
                                               qsizetype(maxRow - minRow + 1) * (maxCol - minCol + 1)));
        for (int r = minRow; r <= maxRow; ++r) {
            for (int c = minCol; c <= maxCol; ++c) {
                const uint32_t state = GetItemState(r, c);
                // Cells that already have the wanted state are skipped, which spares the map work
                // when a dragged range grows by one row.
                if (bool(state & CELLSTATE_SELECTED) != selectCells)
                    SetItemState(r, c,
                                 selectCells ? (state | CELLSTATE_SELECTED) : (state & ~CELLSTATE_SELECTED));
            }
        }
    }
    // Set after the loops, because each SetItemState call in them resets it.
    m_selectedBlock = exactBlock ? range : CCellRange();
    Refresh();
    return valid;
}

void CGridCtrl::ClearFocus()
{
    if (CGridCellBase* cell = GetCell(m_idFocusCell.row, m_idFocusCell.col))
        cell->SetState(cell->GetState() & ~CELLSTATE_FOCUSED);
    m_idFocusCell = CCellID();
}

// Moves the focus and returns the cell that had it before. A negative row or column takes the
// focus away. A fixed position moves to the first free one: with one fixed row and one fixed
// column, (0,0) focuses (1,1). A position past the end leaves no cell focused.
CCellID CGridCtrl::SetFocusCell(int nRow, int nCol)
{
    const CCellID previous = m_idFocusCell;
    if (nRow >= 0 && nCol >= 0) {
        nRow = std::max(nRow, m_nFixedRows);
        nCol = std::max(nCol, m_nFixedCols);
    }
    // Nothing changed, so no repaint is asked for. A remembered position that is no longer in the
    // grid does not count as unchanged.
    if (previous == CCellID(nRow, nCol) && (nRow < 0 || IsValid(nRow, nCol)))
        return previous;
    ClearFocus();
    if (nRow < 0 || nCol < 0) {
        Refresh();
        return previous;
    }
    if (CGridCellBase* cell = GetCell(nRow, nCol)) {
        m_idFocusCell = CCellID(nRow, nCol);
        cell->SetState(cell->GetState() | CELLSTATE_FOCUSED);
    }
    Refresh();
    return previous;
}

// Selection and focus are stored as positions, which would name other cells once rows or columns
// move. The methods that insert, delete or change fixed counts call this first.
void CGridCtrl::ResetSelectionAndFocus()
{
    m_PrevSelectedCellMap.clear();
    DeselectAllCells();
    ClearFocus();
}

// ---- counts and structure

bool CGridCtrl::SetRowCount(int nRows)
{
    if (nRows < 0 || nRows > kMaxRows)
        return false;
    if (nRows == m_nRows)
        return true;
    if (nRows < m_nFixedRows)
        m_nFixedRows = nRows;
    // Done while the focused cell still exists, so that its state bit can be cleared as well as
    // the position.
    if (m_idFocusCell.row >= nRows)
        ClearFocus();
    if (nRows < m_nRows) {
        // Block ranges are stored in their top-left cells, so they are read out before any cell is
        // destroyed.
        std::vector<CCellRange> merges = TakeMerges();
        for (int r = nRows; r < m_nRows; ++r)
            for (int c = 0; c < m_nCols; ++c)
                DestroyCell(r, c);
        // m_nRows is lowered only after the cells are gone: DestroyCell reaches them through
        // GetCell, which refuses rows beyond the count.
        m_RowData.resize(size_t(nRows));
        m_arRowHeights.resize(size_t(nRows));
        m_nRows = nRows;
        // Blocks are cut at the new last row; blocks left with one cell are dissolved.
        for (CCellRange& range : merges)
            range.maxRow = std::min(range.maxRow, nRows - 1);
        RestoreMerges(merges);
    } else {
        m_RowData.reserve(size_t(nRows));
        while (m_nRows < nRows) {
            m_arRowHeights.push_back(m_cellDefault->GetHeight());
            // The row starts with null slots and is counted before its cells are created, so a
            // cell that cannot be created leaves a null slot rather than a short row.
            m_RowData.emplace_back(size_t(m_nCols), nullptr);
            const int r = m_nRows++;
            for (int c = 0; c < m_nCols; ++c)
                m_RowData[size_t(r)][size_t(c)] = CreateCell(r, c);
        }
    }
    SetModified();
    ResetScrollBars();
    Refresh();
    return true;
}

bool CGridCtrl::SetColumnCount(int nCols)
{
    if (nCols < 0 || nCols > kMaxCols)
        return false;
    if (nCols == m_nCols)
        return true;
    if (nCols < m_nFixedCols)
        m_nFixedCols = nCols;
    if (m_idFocusCell.col >= nCols)
        ClearFocus();
    if (nCols < m_nCols) {
        std::vector<CCellRange> merges = TakeMerges();
        for (int r = 0; r < m_nRows; ++r) {
            for (int c = nCols; c < m_nCols; ++c)
                DestroyCell(r, c);
            m_RowData[size_t(r)].resize(size_t(nCols));
        }
        m_arColWidths.resize(size_t(nCols));
        m_nCols = nCols;
        // With 4 columns left, a block over columns 2 to 6 becomes 2 to 3, while one over 5 to 6
        // becomes 5 to 3 and is dropped by RestoreMerges.
        for (CCellRange& range : merges)
            range.maxCol = std::min(range.maxCol, nCols - 1);
        RestoreMerges(merges);
    } else {
        const int old = m_nCols;
        // New columns take their width from the fixed-column default cell, whereas new rows in
        // SetRowCount take their height from the ordinary one.
        m_arColWidths.resize(size_t(nCols), m_cellFixedColDefault->GetWidth());
        m_nCols = nCols;
        for (int r = 0; r < m_nRows; ++r) {
            m_RowData[size_t(r)].resize(size_t(nCols), nullptr);
            for (int c = old; c < nCols; ++c)
                m_RowData[size_t(r)][size_t(c)] = CreateCell(r, c);
        }
    }
    SetModified();
    ResetScrollBars();
    Refresh();
    return true;
}

bool CGridCtrl::SetFixedRowCount(int nFixedRows)
{
    if (nFixedRows < 0)
        return false;
    if (nFixedRows == m_nFixedRows)
        return true;
    ResetSelectionAndFocus();
    // Asking for more fixed rows than there are rows enlarges the grid. If that is refused, the
    // selection and focus are already gone but the fixed count is unchanged.
    if (nFixedRows > m_nRows && !SetRowCount(nFixedRows))
        return false;
    // Only rows whose status changes are visited: going from 1 to 3 fixed rows touches rows 1 and
    // 2, and so does going back.
    const int lo = std::min(nFixedRows, m_nFixedRows), hi = std::max(nFixedRows, m_nFixedRows);
    for (int r = lo; r < hi; ++r) {
        for (int c = 0; c < m_nCols; ++c) {
            CGridCellBase* cell = GetCell(r, c);
            if (!cell)
                continue;
            uint32_t state = cell->GetState();
            if (r < nFixedRows) {
                state |= CELLSTATE_FIXED | CELLSTATE_FIXEDROW;
            } else {
                state &= ~CELLSTATE_FIXEDROW;
                // A cell in a fixed column is still fixed after its row is freed, so it loses only
                // the row bit and keeps CELLSTATE_FIXED.
                if (c >= m_nFixedCols)
                    state &= ~CELLSTATE_FIXED;
            }
            cell->SetState(state);
        }
    }
    m_nFixedRows = nFixedRows;
    ResetScrollBars();
    Refresh();
    return true;
}

bool CGridCtrl::SetFixedColumnCount(int nFixedCols)
{
    if (nFixedCols < 0)
        return false;
    if (nFixedCols == m_nFixedCols)
        return true;
    ResetSelectionAndFocus();
    if (nFixedCols > m_nCols && !SetColumnCount(nFixedCols))
        return false;
    const int lo = std::min(nFixedCols, m_nFixedCols), hi = std::max(nFixedCols, m_nFixedCols);
    for (int r = 0; r < m_nRows; ++r) {
        for (int c = lo; c < hi; ++c) {
            CGridCellBase* cell = GetCell(r, c);
            if (!cell)
                continue;
            uint32_t state = cell->GetState();
            if (c < nFixedCols) {
                state |= CELLSTATE_FIXED | CELLSTATE_FIXEDCOL;
            } else {
                state &= ~CELLSTATE_FIXEDCOL;
                // The counterpart of SetFixedRowCount: a cell in a fixed row stays fixed when its
                // column is freed.
                if (r >= m_nFixedRows)
                    state &= ~CELLSTATE_FIXED;
            }
            cell->SetState(state);
        }
    }
    m_nFixedCols = nFixedCols;
    ResetScrollBars();
    Refresh();
    return true;
}

// Inserts before nCol, or appends when nCol is negative or equal to the column count. Returns the
// new column's index, or -1 for a position among the fixed columns or past the end, or when a
// limit is reached.
int CGridCtrl::InsertColumn(const QString& heading, uint32_t nFormat, int nCol)
{
    if (nCol >= 0 && (nCol < m_nFixedCols || nCol > m_nCols))
        return -1;
    if (m_nCols >= kMaxCols)
        return -1;
    if (nCol == m_nCols)
        nCol = -1;
    ResetSelectionAndFocus();
    // The heading goes into row 0, so a grid without rows gets one first.
    if (m_nRows < 1 && !SetRowCount(1))
        return -1;

    std::vector<CCellRange> merges;
    // Appending moves no cell, so the merges can stay in place.
    if (nCol >= 0)
        merges = TakeMerges();
    const int newCol = nCol < 0 ? m_nCols : nCol;
    // The width starts at 0 and is measured from the heading once the cells exist.
    m_arColWidths.insert(m_arColWidths.begin() + newCol, 0);
    ++m_nCols;
    for (int r = 0; r < m_nRows; ++r) {
        GridRow& row = m_RowData[size_t(r)];
        row.insert(row.begin() + newCol, nullptr);
        row[size_t(newCol)] = CreateCell(r, newCol);
    }
    if (nCol >= 0) {
        // Blocks at or after the position move right; a block the new column splits grows.
        for (CCellRange& range : merges) {
            // With a new column 3, a block over 3 to 4 moves to 4 to 5, one over 2 to 3 grows to 2
            // to 4, and one over 1 to 2 stays.
            if (range.minCol >= newCol) {
                ++range.minCol;
                ++range.maxCol;
            } else if (range.maxCol >= newCol) {
                ++range.maxCol;
            }
        }
        RestoreMerges(merges);
    }
    SetItemText(0, newCol, heading);
    for (int r = 0; r < m_nRows; ++r)
        if (CGridCellBase* cell = GetCell(r, newCol))
            cell->SetFormat(nFormat);
    if (CGridCellBase* head = GetCell(0, newCol))
        m_arColWidths[size_t(newCol)] = head->GetTextExtent(heading).width();
    if (m_idFocusCell.col >= newCol && m_idFocusCell.col >= 0)
        m_idFocusCell.col++;
    ResetScrollBars();
    SetModified();
    return newCol;
}

// Works as InsertColumn does, but appends only for a negative nRow: a position equal to the row
// count is refused with -1.
int CGridCtrl::InsertRow(const QString& heading, int nRow)
{
    if (nRow >= 0 && (nRow < m_nFixedRows || nRow >= m_nRows))
        return -1;
    if (m_nRows >= kMaxRows)
        return -1;
    ResetSelectionAndFocus();
    if (m_nCols < 1 && !SetColumnCount(1))
        return -1;

    std::vector<CCellRange> merges;
    if (nRow >= 0)
        merges = TakeMerges();
    const int newRow = nRow < 0 ? m_nRows : nRow;
    m_arRowHeights.insert(m_arRowHeights.begin() + newRow, 0);
    m_RowData.insert(m_RowData.begin() + newRow, GridRow(size_t(m_nCols), nullptr));
    ++m_nRows;
    for (int c = 0; c < m_nCols; ++c)
        m_RowData[size_t(newRow)][size_t(c)] = CreateCell(newRow, c);
    if (nRow >= 0) {
        for (CCellRange& range : merges) {
            if (range.minRow >= newRow) {
                ++range.minRow;
                ++range.maxRow;
            } else if (range.maxRow >= newRow) {
                ++range.maxRow;
            }
        }
        RestoreMerges(merges);
    }
    SetItemText(newRow, 0, heading);
    // An empty heading gives no text to measure, so the row gets the fixed-row default height
    // instead.
    if (heading.isEmpty())
        m_arRowHeights[size_t(newRow)] = m_cellFixedRowDefault->GetHeight();
    else if (CGridCellBase* cell = GetCell(newRow, 0))
        m_arRowHeights[size_t(newRow)] = cell->GetTextExtent(heading).height();
    if (m_idFocusCell.row >= newRow && m_idFocusCell.row >= 0)
        m_idFocusCell.row++;
    ResetScrollBars();
    SetModified();
    return newRow;
}

bool CGridCtrl::DeleteColumn(int nCol)
{
    if (nCol < 0 || nCol >= m_nCols)
        return false;
    ResetSelectionAndFocus();
    std::vector<CCellRange> merges = TakeMerges();
    for (int r = 0; r < m_nRows; ++r) {
        // The cell is destroyed while its slot is still in the row; erasing first would bring the
        // next column's cell under this index and delete that one.
        DestroyCell(r, nCol);
        m_RowData[size_t(r)].erase(m_RowData[size_t(r)].begin() + nCol);
    }
    m_arColWidths.erase(m_arColWidths.begin() + nCol);
    --m_nCols;
    // Deleting a fixed column leaves one fixed column fewer; the next free column does not take
    // its place.
    if (nCol < m_nFixedCols)
        --m_nFixedCols;
    // Blocks after the column move left; a block the column cuts loses it.
    for (CCellRange& range : merges) {
        // Deleting column 3 moves a block over 4 to 6 to 3 to 5 and cuts 2 to 4 to 2 to 3. A block
        // lying wholly in column 3 becomes 3 to 2, which RestoreMerges drops.
        if (range.minCol > nCol) {
            --range.minCol;
            --range.maxCol;
        } else if (range.maxCol >= nCol) {
            --range.maxCol;
        }
    }
    RestoreMerges(merges);
    ResetScrollBars();
    SetModified();
    return true;
}

bool CGridCtrl::DeleteRow(int nRow)
{
    if (nRow < 0 || nRow >= m_nRows)
        return false;
    ResetSelectionAndFocus();
    std::vector<CCellRange> merges = TakeMerges();
    for (int c = 0; c < m_nCols; ++c)
        DestroyCell(nRow, c);
    m_RowData.erase(m_RowData.begin() + nRow);
    m_arRowHeights.erase(m_arRowHeights.begin() + nRow);
    --m_nRows;
    if (nRow < m_nFixedRows)
        --m_nFixedRows;
    for (CCellRange& range : merges) {
        if (range.minRow > nRow) {
            --range.minRow;
            --range.maxRow;
        } else if (range.maxRow >= nRow) {
            --range.maxRow;
        }
    }
    RestoreMerges(merges);
    ResetScrollBars();
    SetModified();
    return true;
}

bool CGridCtrl::DeleteAllItems()
{
    ResetSelectionAndFocus();
    m_arRowHeights.clear();
    m_arColWidths.clear();
    // The loops and DestroyCell depend on the counts and on m_RowData, so both are reset only
    // after this.
    for (int r = 0; r < m_nRows; ++r)
        for (int c = 0; c < m_nCols; ++c)
            DestroyCell(r, c);
    m_RowData.clear();
    m_idFocusCell = CCellID();
    m_nRows = m_nCols = m_nFixedRows = m_nFixedCols = 0;
    m_storedMerges = StoredMerges();
    ResetScrollBars();
    SetModified();
    return true;
}

// ---- sizes

int CGridCtrl::GetRowHeight(int nRow) const
{
    // The result is -1 outside the grid, while 0 is a real height: that of a hidden row, which the
    // clipboard copy leaves out.
    return nRow >= 0 && nRow < m_nRows ? m_arRowHeights[size_t(nRow)] : -1;
}

int CGridCtrl::GetColumnWidth(int nCol) const
{
    return nCol >= 0 && nCol < m_nCols ? m_arColWidths[size_t(nCol)] : -1;
}

bool CGridCtrl::SetRowHeight(int nRow, int height)
{
    if (nRow < 0 || nRow >= m_nRows || height < 0)
        return false;
    m_arRowHeights[size_t(nRow)] = height;
    ResetScrollBars();
    return true;
}

bool CGridCtrl::SetColumnWidth(int nCol, int width)
{
    if (nCol < 0 || nCol >= m_nCols || width < 0)
        return false;
    m_arColWidths[size_t(nCol)] = width;
    ResetScrollBars();
    return true;
}

// The fixed rows' and columns' sums, capped so that client coordinates stay in int range.
static constexpr long long kMaxFixedSpan = 1 << 30;

int CGridCtrl::GetFixedRowHeight() const
{
    long long h = 0;
    for (int r = 0; r < m_nFixedRows; ++r)
        h += m_arRowHeights[size_t(r)];
    // Summed in 64 bits and cut at 2^30 = 1073741824, so the conversion to int cannot overflow.
    return int(std::min(h, kMaxFixedSpan));
}

int CGridCtrl::GetFixedColumnWidth() const
{
    long long w = 0;
    for (int c = 0; c < m_nFixedCols; ++c)
        w += m_arColWidths[size_t(c)];
    return int(std::min(w, kMaxFixedSpan));
}

long long CGridCtrl::GetVirtualHeight() const
{
    // Not capped like the fixed sums: the total of all rows may exceed the int range, hence the
    // wider return type.
    long long h = 0;
    for (int v : m_arRowHeights)
        h += v;
    return h;
}

long long CGridCtrl::GetVirtualWidth() const
{
    long long w = 0;
    for (int v : m_arColWidths)
        w += v;
    return w;
}

bool CGridCtrl::AutoSizeColumn(int nCol, int nAutoSizeStyle, bool bResetScroll)
{
    // A column of width 0 is hidden and stays so; sizing it to its text would make it appear.
    if (nCol < 0 || nCol >= m_nCols || m_arColWidths[size_t(nCol)] == 0)
        return false;
    const int style = nAutoSizeStyle ? nAutoSizeStyle : m_nAutoSizeStyle;
    // Bit 1 of the style takes in the fixed rows and bit 2 the others. With 2 fixed rows out of
    // 10, style 1 measures rows 0 to 1, style 2 rows 2 to 9 and style 3 all of them. Style 0 means
    // the grid's own setting.
    const int first = (style & 1) ? 0 : m_nFixedRows;
    const int last = (style & 2) ? m_nRows - 1 : m_nFixedRows - 1;
    int width = 0;
    for (int r = first; r <= last; ++r)
        if (const CGridCellBase* cell = GetCell(r, nCol))
            width = std::max(width, cell->GetCellExtent().width());
    m_arColWidths[size_t(nCol)] = width;
    // A caller sizing many columns can pass false and have the layout reported once at the end.
    if (bResetScroll)
        ResetScrollBars();
    return true;
}

bool CGridCtrl::AutoSizeRow(int nRow, bool bResetScroll)
{
    if (nRow < 0 || nRow >= m_nRows || m_arRowHeights[size_t(nRow)] == 0)
        return false;
    int height = 0;
    for (int c = 0; c < m_nCols; ++c)
        if (const CGridCellBase* cell = GetCell(nRow, c))
            height = std::max(height, cell->GetCellExtent().height());
    m_arRowHeights[size_t(nRow)] = height;
    if (bResetScroll)
        ResetScrollBars();
    return true;
}

int CGridCtrl::GetMergedWidth(int nRow, int nCol) const
{
    // Any cell of a block gives the whole block's width, since a covered cell is first led to its
    // owner. A cell outside blocks gives its column's width.
    const CCellID owner = GetMergeOwnerCell(nRow, nCol);
    const CGridCellBase* cell = GetCell(owner.row, owner.col);
    if (!cell || !cell->IsMerged())
        return GetColumnWidth(nCol);
    const CCellRange range = cell->GetMergeRange();
    long long w = 0;
    for (int c = std::max(range.minCol, 0); c <= std::min(range.maxCol, m_nCols - 1); ++c)
        w += std::max(0, GetColumnWidth(c));
    return int(std::min<long long>(w, INT_MAX));
}

int CGridCtrl::GetMergedHeight(int nRow, int nCol) const
{
    const CCellID owner = GetMergeOwnerCell(nRow, nCol);
    const CGridCellBase* cell = GetCell(owner.row, owner.col);
    if (!cell || !cell->IsMerged())
        return GetRowHeight(nRow);
    const CCellRange range = cell->GetMergeRange();
    long long h = 0;
    for (int r = std::max(range.minRow, 0); r <= std::min(range.maxRow, m_nRows - 1); ++r)
        h += std::max(0, GetRowHeight(r));
    return int(std::min<long long>(h, INT_MAX));
}

// ---- merged blocks

void CGridCtrl::MergeRaw(const CCellRange& range)
{
    // Writes the block without checks or a repaint. The caller must see to it that the range lies
    // in the grid and that no other block shares its cells.
    for (int r = range.minRow; r <= range.maxRow; ++r) {
        for (int c = range.minCol; c <= range.maxCol; ++c) {
            CGridCellBase* cell = GetCell(r, c);
            if (!cell)
                continue;
            // The owner is hidden like the rest and also records itself as its own owner. What
            // sets it apart is the range, which makes IsMerged true and IsCoveredByMerge false.
            cell->SetVisible(false);
            if (r == range.minRow && c == range.minCol)
                cell->SetMergeRange(range.minRow, range.minCol, range.maxRow, range.maxCol);
            cell->SetMergeOwner(range.minRow, range.minCol);
        }
    }
}

void CGridCtrl::ClearBlock(const CCellRange& range)
{
    // Runs backwards so that the top-left cell, which holds the block's range, is cleared last.
    for (int r = range.maxRow; r >= range.minRow; --r)
        for (int c = range.maxCol; c >= range.minCol; --c)
            if (CGridCellBase* cell = GetCell(r, c))
                cell->ClearMerge();
}

// Merges the part of the range that lies in the grid. A block that overlaps it is dissolved
// entirely, including its cells outside the new range. A range of one cell only dissolves and
// still returns true.
bool CGridCtrl::MergeCells(int minRow, int minCol, int maxRow, int maxCol)
{
    if (minRow > maxRow || minCol > maxCol)
        return false;
    CCellRange range(std::max(minRow, 0), std::max(minCol, 0), std::min(maxRow, m_nRows - 1),
                     std::min(maxCol, m_nCols - 1));
    if (!range.IsValid())
        return false;
    // Dissolve every block that overlaps the new one, so that no two blocks share a cell.
    for (const CCellRange& block : GetMergedRanges())
        if (block.Intersects(range))
            ClearBlock(block);
    UnmergeCells(range.minRow, range.minCol, range.maxRow, range.maxCol);
    if (range.Count() > 1)
        MergeRaw(range);
    Refresh();
    return true;
}

void CGridCtrl::UnmergeCells(int minRow, int minCol, int maxRow, int maxCol)
{
    minRow = std::max(minRow, 0);
    minCol = std::max(minCol, 0);
    maxRow = std::min(maxRow, m_nRows - 1);
    maxCol = std::min(maxCol, m_nCols - 1);
    for (int r = minRow; r <= maxRow; ++r) {
        for (int c = minCol; c <= maxCol; ++c) {
            CGridCellBase* cell = GetCell(r, c);
            if (!cell)
                continue;
            // A block is dissolved as a whole when its top-left cell is met in the range.
            // MergeCells cannot rely on that for blocks starting outside its range, so it clears
            // those itself beforehand.
            if (cell->IsMerged())
                ClearBlock(cell->GetMergeRange());
            else
                cell->ClearMerge();
        }
    }
    Refresh();
}

void CGridCtrl::MergeSelectedCells()
{
    // The bounding box is merged, so unselected cells between selected ones join the block.
    const CCellRange range = GetSelectedCellRange();
    if (range.IsValid() && (range.maxRow > range.minRow || range.maxCol > range.minCol))
        MergeCells(range.minRow, range.minCol, range.maxRow, range.maxCol);
}

void CGridCtrl::UnmergeSelectedCells()
{
    const CCellRange range = GetSelectedCellRange();
    if (range.IsValid())
        UnmergeCells(range.minRow, range.minCol, range.maxRow, range.maxCol);
}

CCellID CGridCtrl::GetMergeOwnerCell(int nRow, int nCol) const
{
    const CGridCellBase* cell = GetCell(nRow, nCol);
    if (cell && cell->IsCoveredByMerge()) {
        const CCellID owner = cell->GetMergeOwner();
        const CGridCellBase* ownerCell = GetCell(owner.row, owner.col);
        // The recorded owner counts only if it still has a range that covers this cell; otherwise
        // the cell stands for itself. The given position also comes back unchanged when it lies
        // outside the grid.
        if (ownerCell && ownerCell->IsMerged() && ownerCell->GetMergeRange().InRange(nRow, nCol))
            return owner;
    }
    return CCellID(nRow, nCol);
}

std::vector<CCellRange> CGridCtrl::GetMergedRanges() const
{
    std::vector<CCellRange> ranges;
    // Only owners carry a range, so each block appears once, ordered by its top-left cell, row by
    // row.
    for (int r = 0; r < m_nRows; ++r)
        for (int c = 0; c < m_nCols; ++c)
            if (const CGridCellBase* cell = m_RowData[size_t(r)][size_t(c)]; cell && cell->IsMerged())
                ranges.push_back(cell->GetMergeRange());
    return ranges;
}

// Applies the records in order, a later one winning over an earlier one, and returns whether any
// of them met a cell that already belonged to a block. With (0,0)-(1,1) followed by (1,1)-(2,2),
// cell (1,1) dissolves the first block, the second is made and the result is true. It does not
// repaint.
bool CGridCtrl::ApplyMergeRecords(const std::vector<CCellRange>& records)
{
    bool overlap = false;
    for (const CCellRange& record : records) {
        if (record.minRow > record.maxRow || record.minCol > record.maxCol)
            continue; // an inverted record holds no cells
        const CCellRange range(std::max(record.minRow, 0), std::max(record.minCol, 0),
                               std::min(record.maxRow, m_nRows - 1), std::min(record.maxCol, m_nCols - 1));
        if (!range.IsValid())
            continue; // wholly outside the grid
        // Blocks made before that share a cell are dissolved, as MergeCells does.
        for (int r = range.minRow; r <= range.maxRow; ++r) {
            for (int c = range.minCol; c <= range.maxCol; ++c) {
                CGridCellBase* cell = GetCell(r, c);
                // Asking each cell for its owner avoids scanning the whole grid for every record.
                // It finds top-left cells too, because MergeRaw gives them themselves as owner.
                const CCellID ownerId = cell->GetMergeOwner();
                if (!ownerId.IsValid())
                    continue;
                overlap = true;
                const CGridCellBase* owner = GetCell(ownerId.row, ownerId.col);
                if (owner && owner->IsMerged() && owner->GetMergeRange().InRange(r, c))
                    ClearBlock(owner->GetMergeRange());
                else
                    cell->ClearMerge();
            }
        }
        if (range.Count() > 1)
            MergeRaw(range);
    }
    return overlap;
}

// Removes every merge and returns the ranges. The caller adjusts them to the new structure and
// hands them to RestoreMerges; until then the grid has no merged blocks.
std::vector<CCellRange> CGridCtrl::TakeMerges()
{
    std::vector<CCellRange> ranges = GetMergedRanges();
    for (GridRow& row : m_RowData)
        for (CGridCellBase* cell : row)
            if (cell)
                cell->ClearMerge();
    return ranges;
}

void CGridCtrl::RestoreMerges(const std::vector<CCellRange>& ranges)
{
    // Drops blocks that were cut to one cell or to nothing, or that leave the grid. No overlap
    // test is needed, since shifting or cutting separate blocks in the same way keeps them
    // separate.
    for (const CCellRange& range : ranges)
        if (range.IsValid() && range.Count() > 1 && IsValid(range))
            MergeRaw(range);
}

// ---- drawing settings

void CGridCtrl::SetGridLines(int n)
{
    m_nGridLines = n;
    Refresh();
}

void CGridCtrl::SetRedraw(bool allow)
{
    m_bAllowDraw = allow;
    // Notifications raised while drawing was off were dropped, not queued, so switching it on
    // reports both layout and content once.
    if (allow) {
        ResetScrollBars();
        Refresh();
    }
}

void CGridCtrl::OnSysColorChange(COLORREF windowText, COLORREF window, COLORREF face, COLORREF shadow)
{
    for (CGridDefaultCell* def : {m_cellDefault.get(), m_cellFixedColDefault.get(),
                                  m_cellFixedRowDefault.get(), m_cellCornerDefault.get()}) {
        // Only colours still equal to the old system colour are replaced, so a colour set on
        // purpose survives. The comparison needs the old values, which is why the members are
        // updated after the loop.
        if (def->GetTextClr() == m_crWindowText)
            def->SetTextClr(windowText);
        if (def->GetBackClr() == m_crWindowColor)
            def->SetBackClr(window);
        else if (def->GetBackClr() == m_cr3DFace)
            def->SetBackClr(face);
    }
    if (m_crGridBkColor == m_crShadow)
        m_crGridBkColor = shadow;
    m_crWindowText = windowText;
    m_crWindowColor = window;
    m_cr3DFace = face;
    m_crShadow = shadow;
    Refresh();
}

// Looks at the last font, then in the cache keyed by the font's bytes, and only then builds one.
// Although const, it writes these caches, so calls on one grid must not run on two threads at
// once.
QFont CGridCtrl::FontFor(const LOGFONTW& lf) const
{
    // Neighbouring cells mostly share their font: the last one is kept at hand.
    if (m_bLastFont && std::memcmp(&m_lastFontKey, &lf, sizeof lf) == 0)
        return m_lastFont;
    QByteArray key = LogFontToBytes(LogFontRecord{lf, 0});
    auto it = m_fontCache.constFind(key);
    if (it != m_fontCache.constEnd()) {
        m_lastFontKey = lf;
        m_lastFont = *it;
        m_bLastFont = true;
        return *it;
    }
    QFont font = LogFontToQFont(lf);
    m_fontCache.insert(key, font);
    m_lastFontKey = lf;
    m_lastFont = font;
    m_bLastFont = true;
    return font;
}

void CGridCtrl::Refresh() const
{
    // While redraw is off the call is dropped; SetRedraw makes up for it.
    if (m_pObserver && m_bAllowDraw)
        m_pObserver->OnGridRefresh();
}

void CGridCtrl::ResetScrollBars() const
{
    if (m_pObserver && m_bAllowDraw)
        m_pObserver->OnGridLayoutChanged();
}

// Exchanges the table data and title settings of two grids without copying cells. What is not
// listed, such as the observer, default cells, cell class and system colours, stays with its grid.
// It neither notifies the observers nor marks anything modified, so that is left to the caller.
void CGridCtrl::SwapContents(CGridCtrl& other)
{
    std::swap(m_nRows, other.m_nRows);
    std::swap(m_nCols, other.m_nCols);
    std::swap(m_nFixedRows, other.m_nFixedRows);
    std::swap(m_nFixedCols, other.m_nFixedCols);
    std::swap(m_arRowHeights, other.m_arRowHeights);
    std::swap(m_arColWidths, other.m_arColWidths);
    std::swap(m_RowData, other.m_RowData);
    std::swap(m_idFocusCell, other.m_idFocusCell);
    std::swap(m_SelectedCellMap, other.m_SelectedCellMap);
    std::swap(m_PrevSelectedCellMap, other.m_PrevSelectedCellMap);
    std::swap(m_selectedBlock, other.m_selectedBlock);
    std::swap(m_bModified, other.m_bModified);
    std::swap(m_lfTitle, other.m_lfTitle);
    std::swap(m_bShowTitle, other.m_bShowTitle);
    std::swap(m_nTitleColor, other.m_nTitleColor);
    std::swap(m_nGridColor, other.m_nGridColor);
    std::swap(m_nBackColor, other.m_nBackColor);
    std::swap(m_strTitle, other.m_strTitle);
    std::swap(m_storedMerges, other.m_storedMerges);
    // Cells point back to their grid, so after the rows change hands each one is told its new
    // grid; otherwise it would keep using the other grid, even after that one is destroyed.
    for (CGridCtrl* grid : {this, &other})
        for (GridRow& row : grid->m_RowData)
            for (CGridCellBase* cell : row)
                if (cell)
                    cell->SetGrid(grid);
}
