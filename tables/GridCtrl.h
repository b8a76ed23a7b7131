#pragma once

#include "platform/ColorRef.h"
#include "platform/LogFont.h"
#include "tables/CellID.h"
#include "tables/CellRange.h"
#include "tables/GridDefaultCell.h"

#include <QFont>
#include <QHash>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class CArchive;

// Mask bits of GV_ITEM: which fields SetItem applies.
enum : uint32_t
{
    GVIF_TEXT = 0x01,
    GVIF_IMAGE = 0x02,
    GVIF_PARAM = 0x04,
    GVIF_STATE = 0x08,
    GVIF_BKCLR = 0x10,
    GVIF_FGCLR = 0x20,
    GVIF_FORMAT = 0x40,
    GVIF_FONT = 0x80,
    GVIF_MARGIN = 0x100,
};

// Grid-line settings.
enum
{
    GVL_NONE = 0,
    GVL_HORZ = 1,
    GVL_VERT = 2,
    GVL_BOTH = 3,
};

// One cell's contents for SetItem.
struct GV_ITEM
{
    int row = 0;
    int col = 0;
    uint32_t mask = 0;
    uint32_t nState = 0;
    uint32_t nFormat = 0;
    int iImage = -1;
    COLORREF crBkClr = CLR_DEFAULT;
    COLORREF crFgClr = CLR_DEFAULT;
    intptr_t lParam = 0;
    LOGFONTW lfFont;
    uint32_t nMargin = 0;
    QString strText;
};

// Whoever shows a grid (the grid view) learns here that it must repaint or re-lay out.
class IGridObserver
{
public:
    virtual ~IGridObserver() = default;
    virtual void OnGridRefresh() = 0;       // contents changed: repaint
    virtual void OnGridLayoutChanged() = 0; // counts or sizes changed: scroll ranges too
};

// The table: a rectangular array of cells with per-row heights and per-column widths, fixed
// (header) rows and columns at the top and left, merged blocks, a focus cell, a selection,
// and the table's page settings (title, colour indexes). Plain C++ over QtGui: it builds,
// loads and renders on any thread; a view (tableeditor/) shows and scrolls it.
class CGridCtrl
{
public:
    CGridCtrl(int nRows = 0, int nCols = 0, int nFixedRows = 0, int nFixedCols = 0);
    virtual ~CGridCtrl();
    CGridCtrl(const CGridCtrl&) = delete;
    CGridCtrl& operator=(const CGridCtrl&) = delete;

    void SetObserver(IGridObserver* observer) { m_pObserver = observer; }

    // ---- counts and structure
    int GetRowCount() const { return m_nRows; }
    int GetColumnCount() const { return m_nCols; }
    int GetFixedRowCount() const { return m_nFixedRows; }
    int GetFixedColumnCount() const { return m_nFixedCols; }
    bool SetRowCount(int nRows);
    bool SetColumnCount(int nCols);
    bool SetFixedRowCount(int nFixedRows);
    bool SetFixedColumnCount(int nFixedCols);
    // Index of the new row or column, -1 when the position is refused. Position -1 appends;
    // InsertColumn also appends at position == column count, InsertRow does not.
    int InsertRow(const QString& heading, int nRow = -1);
    int InsertColumn(const QString& heading, uint32_t nFormat, int nCol = -1);
    bool DeleteRow(int nRow);
    bool DeleteColumn(int nCol);
    bool DeleteAllItems();

    // ---- sizes
    int GetRowHeight(int nRow) const;
    int GetColumnWidth(int nCol) const;
    bool SetRowHeight(int nRow, int height);
    bool SetColumnWidth(int nCol, int width);
    int GetFixedRowHeight() const;
    int GetFixedColumnWidth() const;
    long long GetVirtualHeight() const;
    long long GetVirtualWidth() const;
    bool AutoSizeColumn(int nCol, int nAutoSizeStyle = 0, bool bResetScroll = true);
    bool AutoSizeRow(int nRow, bool bResetScroll = true);
    // Width or height of the block that covers the cell (the cell's own when unmerged).
    int GetMergedWidth(int nRow, int nCol) const;
    int GetMergedHeight(int nRow, int nCol) const;

    // ---- cells
    CGridCellBase* GetCell(int nRow, int nCol) const;
    CGridDefaultCell* GetDefaultCell(bool bFixedRow, bool bFixedCol) const;
    bool IsValid(int nRow, int nCol) const
    {
        return nRow >= 0 && nRow < m_nRows && nCol >= 0 && nCol < m_nCols;
    }
    bool IsValid(const CCellID& cell) const { return IsValid(cell.row, cell.col); }
    bool IsValid(const CCellRange& range) const;
    QString GetItemText(int nRow, int nCol) const;
    bool SetItemText(int nRow, int nCol, const QString& text);
    bool SetItem(const GV_ITEM& item);
    uint32_t GetItemState(int nRow, int nCol) const;
    bool SetItemState(int nRow, int nCol, uint32_t state);
    bool GetModified(int nRow = -1, int nCol = -1) const;
    void SetModified(bool bModified = true, int nRow = -1, int nCol = -1);

    // ---- merged blocks
    // Merges the range (clipped to the grid) into one block owned by its top-left cell. Every
    // block that intersects the range is dissolved first. False for an inverted range.
    bool MergeCells(int minRow, int minCol, int maxRow, int maxCol);
    void UnmergeCells(int minRow, int minCol, int maxRow, int maxCol);
    void MergeSelectedCells();
    void UnmergeSelectedCells();
    // The owner of the block that covers the cell, else the cell itself.
    CCellID GetMergeOwnerCell(int nRow, int nCol) const;
    // Ranges of every block, owners in row-major order.
    std::vector<CCellRange> GetMergedRanges() const;

    // ---- selection and focus
    CCellRange GetSelectedCellRange() const;
    int GetSelectedCount() const { return int(m_SelectedCellMap.size()); }
    // The selected cells in row-major order.
    std::vector<CCellID> GetSelectedCells() const;
    bool IsCellSelected(int nRow, int nCol) const { return GetItemState(nRow, nCol) & CELLSTATE_SELECTED; }
    // Bounds other than -1 are raised out of the fixed rows and columns. selectCells true:
    // every other cell is deselected, the kept selection (KeepSelection) is selected again and
    // the range is selected; an invalid range only clears. selectCells false: the range is
    // deselected and the rest stays. Returns false when the grid has no such cells.
    bool SetSelectedRange(int minRow, int minCol, int maxRow, int maxCol, bool selectCells = true);
    // Keeps the current selection, so that the next SetSelectedRange adds to it (Ctrl).
    void KeepSelection() { m_PrevSelectedCellMap = m_SelectedCellMap; }
    void ForgetKeptSelection() { m_PrevSelectedCellMap.clear(); }
    // Deselects every cell.
    void DeselectAllCells();
    // The class of the cells the grid creates from now on; it must derive from CGridCellBase.
    bool SetDefaultCellType(const CRuntimeClass* cellClass);
    // Moves the focus, kept out of the fixed rows and columns; (-1, -1) clears it. Returns the
    // previous focus cell.
    CCellID SetFocusCell(int nRow, int nCol);
    CCellID GetFocusCell() const { return m_idFocusCell; }

    // ---- the table file (".grid")
    // Writes the grid atomically (temporary file, then rename): a failed save leaves the old
    // file as it was. Returns 1, or 0 with the reason in *error.
    int SaveGridFile(const QString& path, QString* error = nullptr) const;
    // Replaces the grid's contents with the file's. The file is read into a fresh grid that
    // takes this grid's place only when all of it was read and checked; on failure this grid
    // is unchanged and 0 is returned with the reason in *error (empty when the file is not a
    // table file at all).
    // A file whose merged blocks overlap (older versions wrote such files) opens, merged in
    // the order of its records as MergeCells merges, and *status says so; else it is cleared.
    int LoadGridFile(const QString& path, QString* error = nullptr, QString* status = nullptr);
    // The same on an archive; throws CArchiveException (or returns false for a foreign file).
    // Merge records are kept as stored: inverted ones, ones reaching outside the grid and
    // overlapping ones are written back unchanged as long as the grid's size and blocks are
    // still what loading made of them; the blocks themselves hold only the cells inside.
    void WriteGrid(CArchive& ar) const;
    // Into this grid, which must be empty; *mergesOverlap tells whether merge records overlapped.
    bool ReadGrid(CArchive& ar, bool* mergesOverlap = nullptr);

    // ---- drawing settings read by the cells and the view
    COLORREF GetGridBkColor() const { return m_crGridBkColor; }
    void SetGridBkColor(COLORREF c) { m_crGridBkColor = c; }
    COLORREF GetGridLineColor() const { return m_crGridLineColor; }
    void SetGridLineColor(COLORREF c) { m_crGridLineColor = c; }
    int GetGridLines() const { return m_nGridLines; }
    void SetGridLines(int n);
    bool GetFrameFocusCell() const { return m_bFrameFocusCell; }
    bool GetTrackFocusCell() const { return m_bTrackFocusCell; }
    bool IsAllowDraw() const { return m_bAllowDraw; }
    void SetRedraw(bool allow);
    // System colours (the view may refresh them from its palette).
    COLORREF m_crWindowText = RGB(0, 0, 0);
    COLORREF m_crWindowColor = RGB(255, 255, 255);
    COLORREF m_cr3DFace = RGB(240, 240, 240);
    COLORREF m_crShadow = RGB(160, 160, 160);
    COLORREF m_crHighlight = RGB(0, 120, 215);
    COLORREF m_crHighlightText = RGB(255, 255, 255);
    COLORREF m_cr3DHilight = RGB(255, 255, 255);
    COLORREF m_cr3DDkShadow = RGB(105, 105, 105);
    // Replaces default-cell colours still equal to the old system colours by the new ones.
    void OnSysColorChange(COLORREF windowText, COLORREF window, COLORREF face, COLORREF shadow);

    // The realised font of a stored font record; one font object per distinct record.
    QFont FontFor(const LOGFONTW& lf) const;

    // Asks the observer to repaint or re-lay out.
    void Refresh() const;
    void ResetScrollBars() const;

    int m_nAutoSizeStyle = 3;     // bit 0 the fixed rows, bit 1 the others
    int m_nRowsPerWheelNotch = 3; // -1: a page per notch

    // ---- the table's page settings (stored in the file, read by the page rendering)
    LOGFONTW m_lfTitle;
    int m_bShowTitle = 0;
    int m_nTitleColor = 0; // colour indexes (ColorIndexToRgb)
    int m_nGridColor = 0;
    int m_nBackColor = 3;
    QString m_strTitle;
    int m_nTitleStartPage = 1; // edited by the properties dialog only; not stored
    int m_nTitleEndPage = 1;

    // Limits of what a grid holds (the file reader refuses more).
    static constexpr int kMaxRows = 1 << 20;
    static constexpr int kMaxCols = 1 << 14;
    // Cells that a file's merge records may cover in all beyond 16 times the grid.
    static constexpr qint64 kMaxMergeWork = qint64(1) << 22;

protected:
    virtual CGridCellBase* CreateCell(int nRow, int nCol);
    virtual void DestroyCell(int nRow, int nCol);

private:
    using GridRow = std::vector<CGridCellBase*>;
    static uint64_t SelectionKey(int row, int col) { return (uint64_t(uint32_t(col)) << 32) | uint32_t(row); }
    void ClearFocus();
    void ResetSelectionAndFocus();
    // Merges without dissolving or redrawing (callers have checked the range).
    void MergeRaw(const CCellRange& range);
    void ClearBlock(const CCellRange& range);
    // Dissolves every block and returns their ranges, for re-merging after a structural change.
    std::vector<CCellRange> TakeMerges();
    void RestoreMerges(const std::vector<CCellRange>& ranges);
    void SwapContents(CGridCtrl& other);
    // Applies merge records in order as MergeCells does, clipped to the grid; true when one
    // of them overlapped a block made before.
    bool ApplyMergeRecords(const std::vector<CCellRange>& records);

    // The merge records of the file loaded last, as stored, and the grid they made.
    struct StoredMerges
    {
        int32_t count = 0;               // as stored (negative: no records)
        std::vector<CCellRange> records; // as stored, in file order
        std::vector<CCellRange> blocks;  // GetMergedRanges() after loading
        int rows = -1;                   // the grid's size after loading; -1: nothing loaded
        int cols = -1;
    };
    StoredMerges m_storedMerges;

    COLORREF m_crGridBkColor = RGB(160, 160, 160);
    COLORREF m_crGridLineColor = RGB(192, 192, 192);
    int m_nGridLines = GVL_BOTH;
    bool m_bModified = false;
    bool m_bAllowDraw = true;
    bool m_bTrackFocusCell = true;
    bool m_bFrameFocusCell = true;

    int m_nRows = 0;
    int m_nFixedRows = 0;
    int m_nCols = 0;
    int m_nFixedCols = 0;
    std::vector<int> m_arRowHeights;
    std::vector<int> m_arColWidths;
    std::vector<GridRow> m_RowData;

    const CRuntimeClass* m_pCellClass;
    std::unique_ptr<CGridDefaultCell> m_cellDefault, m_cellFixedColDefault, m_cellFixedRowDefault,
        m_cellCornerDefault;

    CCellID m_idFocusCell;
    // Selected cells by SelectionKey (a hash: selecting a large block allocates no node per cell).
    QHash<uint64_t, CCellID> m_SelectedCellMap;
    QHash<uint64_t, CCellID> m_PrevSelectedCellMap;
    // The block the selection is exactly (all its cells selected, no other) when SetSelectedRange
    // made it so and no cell's state has been set since: selecting it again changes nothing.
    CCellRange m_selectedBlock;

    mutable QHash<QByteArray, QFont> m_fontCache;
    mutable LOGFONTW m_lastFontKey;
    mutable QFont m_lastFont;
    mutable bool m_bLastFont = false;
    IGridObserver* m_pObserver = nullptr;
};
