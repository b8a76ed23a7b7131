#pragma once

#include "platform/ColorRef.h"
#include "platform/LogFont.h"
#include "tables/CellID.h"

#include <QString>
#include <vector>

class CGridCtrl;
class CSheetData;

// The table editor's commands on the grid model, without widgets. The selection is the
// bounding range of the selected cells; "each selected cell" is every cell of that range that
// no other cell's merge covers. Every command that changes the table marks the grid modified
// and returns true; one that changes nothing returns false.
class CGridEditing
{
public:
    static constexpr int kNewColumnWidth = 60;
    static constexpr int kNewRowHeight = 20;
    static constexpr int kNewFontHeight = -16;
    static constexpr uint32_t kColumnFormat = 0x15; // DT_CENTER | DT_VCENTER | DT_WORDBREAK

    // The size of a new table for an area: at least 2 rows and 2 columns with the headings,
    // so even a 16-pixel sign gets a data row; widths and heights share out the rest, and
    // shrink on a sign smaller than one 20 x 60 cell.
    struct TableSize
    {
        int rows, cols, rowHeight, colWidth;
    };
    static TableSize NewTableSize(int areaWidth, int areaHeight);
    // The font of new tables: the default table face at 16 pixels.
    static LOGFONTW DefaultTableFont();

    // Empties the grid and builds a new table for the area: row 0 and column 0 are headings
    // numbered from 1; the other cells are empty, centred, red on black. Focus on (1, 1);
    // the grid is not marked modified.
    static void NewTable(CGridCtrl& grid, int areaWidth, int areaHeight);
    // Fills the (empty) grid with a sheet's texts the same way, centred, in `textColour` on
    // black, columns 60 and rows 20 pixels. The grid is not marked modified.
    static void FillFromSheet(CGridCtrl& grid, const CSheetData& sheet, COLORREF textColour);

    static std::vector<CCellID> SelectedCells(const CGridCtrl& grid);

    // Fonts of the selected cells. Bold, italic and underline take the selection's top-left
    // cell's font, switch the style there and give that whole font to each selected cell.
    static bool ToggleBold(CGridCtrl& grid);
    static bool ToggleItalic(CGridCtrl& grid);
    static bool ToggleUnderline(CGridCtrl& grid);
    static bool SetFont(CGridCtrl& grid, const LOGFONTW& font);
    static bool SetFaceName(CGridCtrl& grid, const QString& face);
    static bool SetPointSize(CGridCtrl& grid, int points);
    static bool IsBold(const LOGFONTW& lf) { return lf.lfWeight >= 600; }
    // Height of a point size (12 points: -16) and the point size of a height.
    static int HeightForPoints(int points) { return -(points * 20) / 15; }
    static int PointsForHeight(int height) { return -15 * height / 20; }

    // 0 (left), DT_CENTER or DT_RIGHT, word-wrapped.
    static bool SetAlignment(CGridCtrl& grid, uint32_t align);
    static bool SetTextColour(CGridCtrl& grid, COLORREF colour);

    // Rows and columns appended at the end, numbered, with the new cells' look; the focus
    // stays where it was. Deleting takes the focus row (column), or the rows (columns) of
    // the merged block it lies in, after dissolving the blocks those touch.
    static bool AppendRow(CGridCtrl& grid);
    static bool AppendColumn(CGridCtrl& grid);
    static bool DeleteRows(CGridCtrl& grid);
    static bool DeleteColumns(CGridCtrl& grid);

    static bool MergeSelection(CGridCtrl& grid);
    static bool SplitSelection(CGridCtrl& grid);
    // The width of every column (height of every row) of the selection.
    static bool SetSelectionColumnWidth(CGridCtrl& grid, int width);
    static bool SetSelectionRowHeight(CGridCtrl& grid, int height);

private:
    template <typename Change>
    static bool ForSelectedCells(CGridCtrl& grid, Change change);
    static bool ToggleStyle(CGridCtrl& grid, void (*toggle)(LOGFONTW&));
    static void NumberHeadings(CGridCtrl& grid, bool rows);
};
