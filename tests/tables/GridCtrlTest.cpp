/*
 * Exercises the grid control without a window: structure changes, merged blocks, selection,
 * modified flags, cell formats and drawing. The structure and merge tests are tables of cases,
 * each run on a fresh grid, while the selection table runs its steps in order on one shared grid.
 * Merge cases compare the reported blocks with a list and then check every cell against those
 * blocks, since the merge state is visible both in the grid's ranges and in the single cells.
 * Drawing is checked by reading pixels from small images.
 */
#include "tables/GridCtrl.h"
#include "platform/ColorIndex.h"
#include "platform/GdiDraw.h"

#include <QImage>
#include <QPainter>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A grid of rows x cols with one fixed row and column.
void Build(CGridCtrl& grid, int rows, int cols)
{
    grid.SetRowCount(rows);
    grid.SetColumnCount(cols);
    grid.SetFixedRowCount(1);
    grid.SetFixedColumnCount(1);
}

// Every cell agrees with the blocks: owners hold their range, the cells of a block point to
// the owner and are hidden, no cell lies in two blocks, every other cell is clear.
void ExpectConsistentMerges(const CGridCtrl& grid, const char* name)
{
    // Counts the blocks covering each cell, indexed row by row: in a grid of 6 columns, cell (2,
    // 1) is entry 13.
    std::vector<int> owners(size_t(grid.GetRowCount() * grid.GetColumnCount()), 0);
    for (const CCellRange& range : grid.GetMergedRanges()) {
        // A fatal failure leaves this helper at once, so an invalid range can't index outside the
        // counts or fetch a cell that does not exist.
        ASSERT_TRUE(grid.IsValid(range)) << name;
        for (int r = range.minRow; r <= range.maxRow; ++r)
            for (int c = range.minCol; c <= range.maxCol; ++c) {
                const CGridCellBase* cell = grid.GetCell(r, c);
                EXPECT_EQ(cell->GetMergeOwner(), range.GetTopLeft()) << name << " " << r << "," << c;
                // This holds for the owner too: it names itself as merge owner and also reports
                // itself not visible, so the loop needs no exception for the top left cell.
                EXPECT_FALSE(cell->IsVisible()) << name;
                ++owners[size_t(r * grid.GetColumnCount() + c)];
            }
    }
    for (int r = 0; r < grid.GetRowCount(); ++r)
        for (int c = 0; c < grid.GetColumnCount(); ++c) {
            const int n = owners[size_t(r * grid.GetColumnCount() + c)];
            EXPECT_LE(n, 1) << name << " cell " << r << "," << c << " in two blocks";
            // Catches links left behind when a block moves, shrinks or is dissolved: a cell
            // outside the blocks must have neither an owner nor the hidden state.
            if (n == 0) {
                EXPECT_FALSE(grid.GetCell(r, c)->GetMergeOwner().IsValid()) << name << " " << r << "," << c;
                EXPECT_TRUE(grid.GetCell(r, c)->IsVisible()) << name;
            }
        }
}

} // namespace

// Each case starts from an empty grid. The run part changes it and tests return values on the way;
// the check part sees only the final state through a const reference.
TEST(GridCtrlTest, StructuralCases)
{
    struct Case
    {
        const char* name;
        std::function<void(CGridCtrl&)> run;
        std::function<void(const CGridCtrl&)> check;
    };
    const Case cases[] = {
        {"first column of an empty grid makes one row",
         [](CGridCtrl& g) { EXPECT_EQ(g.InsertColumn(QStringLiteral("A"), 0x15, -1), 0); },
         [](const CGridCtrl& g) {
             EXPECT_EQ(g.GetRowCount(), 1);
             EXPECT_EQ(g.GetColumnCount(), 1);
             EXPECT_EQ(g.GetItemText(0, 0), QStringLiteral("A"));
             EXPECT_EQ(g.GetColumnWidth(0), g.GetCell(0, 0)->GetTextExtent(QStringLiteral("A")).width());
             // 0x15 is DT_CENTER, DT_VCENTER and DT_WORDBREAK together. As it already contains the
             // word break flag that setting a format adds, it is read back unchanged.
             EXPECT_EQ(g.GetCell(0, 0)->GetFormat(), 0x15u);
         }},
        {"column at the count appends, row at the count is refused",
         [](CGridCtrl& g) {
             Build(g, 3, 3);
             // Rows and columns differ here: index 3 equals both counts, yet the column is
             // appended and the row refused. A row goes to the end only with -1. The column index
             // 9 lies past the four columns there are by then.
             EXPECT_EQ(g.InsertColumn(QStringLiteral("x"), 0, 3), 3);
             EXPECT_EQ(g.InsertRow(QStringLiteral("x"), 3), -1);
             EXPECT_EQ(g.InsertRow(QStringLiteral("x"), 0), -1); // before the first non-fixed row
             EXPECT_EQ(g.InsertColumn(QStringLiteral("x"), 0, 9), -1);
         },
         [](const CGridCtrl& g) {
             EXPECT_EQ(g.GetColumnCount(), 4);
             EXPECT_EQ(g.GetRowCount(), 3);
         }},
        {"row heights from the heading",
         [](CGridCtrl& g) {
             Build(g, 2, 2);
             // The grid has rows 0 and 1, so the two appended rows are 2 and 3. The empty heading
             // gives row 2 the default height, while row 3 is measured from its text.
             g.InsertRow(QString(), -1);
             g.InsertRow(QStringLiteral("x"), -1);
         },
         [](const CGridCtrl& g) {
             EXPECT_EQ(g.GetRowHeight(2), g.GetDefaultCell(true, false)->GetHeight());
             EXPECT_EQ(g.GetRowHeight(3), g.GetCell(3, 0)->GetTextExtent(QStringLiteral("x")).height());
         }},
        {"fewer rows than fixed rows reduce them",
         [](CGridCtrl& g) {
             g.SetRowCount(5);
             g.SetColumnCount(2);
             g.SetFixedRowCount(3);
             // Three fixed rows can't remain in a grid of two rows, so the fixed count drops from
             // 3 to 2 along with the rows.
             g.SetRowCount(2);
         },
         [](const CGridCtrl& g) { EXPECT_EQ(g.GetFixedRowCount(), 2); }},
        {"a fixed row on an empty grid creates it", [](CGridCtrl& g) { g.SetFixedRowCount(1); },
         [](const CGridCtrl& g) {
             EXPECT_EQ(g.GetRowCount(), 1);
             EXPECT_EQ(g.GetFixedRowCount(), 1);
         }},
        {"deleting a fixed column reduces them",
         [](CGridCtrl& g) {
             Build(g, 3, 3);
             g.SetFixedColumnCount(2);
             // Of two fixed columns one is left. The former column 1 becomes column 0 and stays
             // fixed; the former column 2 becomes column 1 and is not fixed.
             EXPECT_TRUE(g.DeleteColumn(0));
             EXPECT_FALSE(g.DeleteColumn(7));
         },
         [](const CGridCtrl& g) {
             EXPECT_EQ(g.GetFixedColumnCount(), 1);
             EXPECT_EQ(g.GetColumnCount(), 2);
             EXPECT_TRUE(g.GetCell(1, 0)->IsFixedCol());
             EXPECT_FALSE(g.GetCell(1, 1)->IsFixed());
         }},
        {"fixed state follows the fixed counts",
         [](CGridCtrl& g) {
             Build(g, 4, 4);
             g.SetFixedRowCount(2);
             // Row 1 was fixed for one call only, so its cells must lose the state again, except
             // in column 0, where the fixed column keeps CELLSTATE_FIXED without the row flag.
             g.SetFixedRowCount(1);
         },
         [](const CGridCtrl& g) {
             EXPECT_EQ(g.GetItemState(0, 2) & (CELLSTATE_FIXED | CELLSTATE_FIXEDROW),
                       CELLSTATE_FIXED | CELLSTATE_FIXEDROW);
             EXPECT_EQ(g.GetItemState(1, 2) & CELLSTATE_FIXED, 0u);
             EXPECT_EQ(g.GetItemState(1, 0) & (CELLSTATE_FIXED | CELLSTATE_FIXEDROW), CELLSTATE_FIXED);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGridCtrl grid;
        c.run(grid);
        c.check(grid);
    }
}

// Each case works on a 6 x 6 grid with row 0 and column 0 fixed. Ranges are written as first row,
// first column, last row, last column, and the expected blocks stand in the order in which the
// grid reports them; an empty list means that no block is left.
TEST(GridCtrlTest, MergeCasesKeepBlocksConsistent)
{
    struct Case
    {
        const char* name;
        std::function<void(CGridCtrl&)> run;
        std::vector<CCellRange> blocks;
    };
    const Case cases[] = {
        {"merge", [](CGridCtrl& g) { g.MergeCells(1, 1, 2, 3); }, {CCellRange(1, 1, 2, 3)}},
        {"column inserted before a block moves it",
         [](CGridCtrl& g) {
             g.MergeCells(1, 3, 2, 4);
             // Inserting at column 2 pushes the block's columns 3 and 4 to 4 and 5.
             g.InsertColumn(QString(), 0, 2);
         },
         {CCellRange(1, 4, 2, 5)}},
        {"row inserted inside a block grows it",
         [](CGridCtrl& g) {
             g.MergeCells(1, 1, 3, 2);
             // The new row 2 falls between the block's rows 1 and 3, so it joins the block, which
             // then covers rows 1 to 4.
             g.InsertRow(QString(), 2);
         },
         {CCellRange(1, 1, 4, 2)}},
        {"row inserted after a block leaves it",
         [](CGridCtrl& g) {
             g.MergeCells(1, 1, 2, 2);
             // Row 3 is directly below the block's last row 2: the nearest position that must not
             // make the block grow.
             g.InsertRow(QString(), 3);
         },
         {CCellRange(1, 1, 2, 2)}},
        {"deleting the owner's row keeps the rest of the block",
         [](CGridCtrl& g) {
             g.MergeCells(1, 1, 3, 2);
             // The owner cell goes with row 1. The two remaining rows move up to 1 and 2, and the
             // cell now at (1, 1) has to take over as owner.
             g.DeleteRow(1);
         },
         {CCellRange(1, 1, 2, 2)}},
        {"deleting a row the block spans shrinks it, one left dissolves it",
         [](CGridCtrl& g) {
             g.MergeCells(2, 2, 3, 2);
             g.MergeCells(1, 4, 2, 5);
             // The first block spans rows 2 and 3 of one column, so a single cell is left and the
             // block is dissolved. The second block ends at row 2 and is untouched.
             g.DeleteRow(3);
         },
         {CCellRange(1, 4, 2, 5)}},
        {"deleting a column before a block moves it left",
         [](CGridCtrl& g) {
             g.MergeCells(2, 3, 3, 4);
             g.DeleteColumn(1);
         },
         {CCellRange(2, 2, 3, 3)}},
        {"deleting the last column cuts a block",
         [](CGridCtrl& g) {
             g.MergeCells(1, 4, 1, 5);
             // Cutting column 5 leaves only (1, 4) of the block, and one cell is no block.
             g.SetColumnCount(5);
         },
         {}},
        {"merging over a block dissolves it first",
         [](CGridCtrl& g) {
             g.MergeCells(1, 1, 2, 2);
             g.MergeCells(4, 4, 5, 5);
             // The new range overlaps the first block only at (2, 2), yet that whole block is
             // dissolved, including (1, 1). The block at (4, 4) shares no cell with it and
             // survives.
             g.MergeCells(2, 2, 3, 3);
         },
         {CCellRange(2, 2, 3, 3), CCellRange(4, 4, 5, 5)}},
        {"merge is clipped to the grid",
         [](CGridCtrl& g) { g.MergeCells(4, 4, 99, 99); },
         {CCellRange(4, 4, 5, 5)}},
        {"inverted merge does nothing", [](CGridCtrl& g) { EXPECT_FALSE(g.MergeCells(3, 3, 2, 2)); }, {}},
        {"unmerging covered cells only clears them",
         [](CGridCtrl& g) {
             g.MergeCells(1, 1, 2, 2);
             // Only the covered cell's link is cleared; the owner still claims all four cells. The
             // two sides disagree until the owner itself is unmerged below, which must happen
             // before the consistency check at the end of the case.
             g.UnmergeCells(2, 2, 2, 2);
             EXPECT_FALSE(g.GetCell(2, 2)->GetMergeOwner().IsValid());
             EXPECT_EQ(g.GetCell(1, 1)->GetMergeRange(), CCellRange(1, 1, 2, 2));
             g.UnmergeCells(1, 1, 1, 1); // through the owner: the whole block
         },
         {}},
        {"one selected cell merges nothing",
         [](CGridCtrl& g) {
             g.SetItemState(2, 2, CELLSTATE_SELECTED);
             g.MergeSelectedCells();
         },
         {}},
        {"selected corners merge their bounding range",
         [](CGridCtrl& g) {
             // Only two cells are selected, in rows 1 and 3 and columns 1 and 2. The merge takes
             // the full range between them, six cells in all.
             g.SetItemState(1, 1, CELLSTATE_SELECTED);
             g.SetItemState(3, 2, CELLSTATE_SELECTED);
             g.MergeSelectedCells();
         },
         {CCellRange(1, 1, 3, 2)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGridCtrl grid;
        Build(grid, 6, 6);
        c.run(grid);
        const std::vector<CCellRange> blocks = grid.GetMergedRanges();
        // Stops the test when the counts differ, because the loop below indexes both lists by the
        // same number.
        ASSERT_EQ(blocks.size(), c.blocks.size());
        for (size_t i = 0; i < blocks.size(); ++i)
            EXPECT_EQ(blocks[i], c.blocks[i]) << i;
        ExpectConsistentMerges(grid, c.name);
    }
}

TEST(GridCtrlTest, MergedCellMembersAndSizes)
{
    CGridCtrl grid;
    Build(grid, 4, 5);
    grid.MergeCells(1, 1, 2, 3);
    const CGridCellBase* owner = grid.GetCell(1, 1);
    EXPECT_EQ(owner->GetMergeRange(), CCellRange(1, 1, 2, 3));
    EXPECT_EQ(owner->GetMergeOwner(), CCellID(1, 1));
    EXPECT_FALSE(owner->IsVisible());
    EXPECT_TRUE(owner->IsMerged());
    EXPECT_FALSE(owner->IsCoveredByMerge());
    CGridCellBase* covered = grid.GetCell(2, 3);
    EXPECT_FALSE(covered->GetMergeRange().IsValid());
    EXPECT_TRUE(covered->IsCoveredByMerge());
    EXPECT_EQ(grid.GetMergeOwnerCell(2, 3), CCellID(1, 1));

    QImage img(50, 50, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    // Drawing a covered cell counts as success although it paints nothing.
    EXPECT_TRUE(covered->Draw(&p, 2, 3, RECT{0, 0, 40, 40}));
    p.end();
    EXPECT_EQ(img.pixel(20, 20), qRgb(255, 255, 255)); // nothing drawn

    for (int c = 0; c < 5; ++c)
        grid.SetColumnWidth(c, 10 + c);
    for (int r = 0; r < 4; ++r)
        grid.SetRowHeight(r, 5 + r);
    // The columns are 10 to 14 wide and the rows 5 to 8 high. Cell (2, 2) is covered, so it
    // reports the size of its whole block: columns 1 to 3 give 36 and rows 1 and 2 give 13. Cell
    // (3, 4) is in no block and reports its own column's width.
    EXPECT_EQ(grid.GetMergedWidth(2, 2), 11 + 12 + 13);
    EXPECT_EQ(grid.GetMergedHeight(2, 2), 6 + 7);
    EXPECT_EQ(grid.GetMergedWidth(3, 4), 14);

    grid.SetItemState(2, 2, CELLSTATE_SELECTED);
    // Clearing the merge must drop only the merge data and leave other state, such as the
    // selection, in place.
    grid.GetCell(2, 2)->ClearMerge();
    EXPECT_TRUE(grid.GetCell(2, 2)->IsSelected());
}

TEST(GridCtrlTest, SelectionKeysDoNotCollidePast65535)
{
    CGridCtrl grid;
    grid.SetColumnCount(1);
    // Row 65536 is the first index that does not fit in 16 bits. A selection key that kept only
    // the low 16 bits of the row would give it the same key as row 0, so two selected cells would
    // count as one and deselecting row 0 would also lose the other.
    grid.SetRowCount(65537);
    // With nothing selected the bounding range has -1 as its last row and column.
    EXPECT_EQ(grid.GetSelectedCellRange().maxRow, -1);
    EXPECT_EQ(grid.GetSelectedCellRange().maxCol, -1);
    grid.SetItemState(0, 0, CELLSTATE_SELECTED);
    grid.SetItemState(65536, 0, CELLSTATE_SELECTED);
    EXPECT_EQ(grid.GetSelectedCount(), 2);
    EXPECT_EQ(grid.GetSelectedCellRange(), CCellRange(0, 0, 65536, 0));
    grid.SetItemState(0, 0, 0);
    EXPECT_EQ(grid.GetSelectedCount(), 1);
    EXPECT_TRUE(grid.GetCell(65536, 0)->IsSelected());
}

// Selecting the block that is the selection already changes nothing; any other change to the
// selection in between makes it select afresh. After each step the selected cells are checked
// against the states of all cells.
TEST(GridCtrlTest, SelectingTheSameBlockAgainKeepsTheSelectionExact)
{
    CGridCtrl grid;
    Build(grid, 8, 6);
    // The steps depend on their order: each begins with the selection that the one before it left.
    struct Step
    {
        const char* name;
        std::function<void()> act;
        CCellRange range; // bounding range of the selection
        int count;
    } steps[] = {
        {"a block", [&] { grid.SetSelectedRange(2, 2, 4, 4); }, CCellRange(2, 2, 4, 4), 9},
        {"the same block again", [&] { grid.SetSelectedRange(2, 2, 4, 4); }, CCellRange(2, 2, 4, 4), 9},
        {"a cell of it deselected, then the block again",
         [&] {
             grid.SetItemState(3, 3, 0);
             // One of the nine cells is missing by now, so treating this call as a repeat would
             // leave a count of 8.
             grid.SetSelectedRange(2, 2, 4, 4);
         },
         CCellRange(2, 2, 4, 4), 9},
        {"a cell outside selected, then the block again",
         [&] {
             grid.SetItemState(6, 5, CELLSTATE_SELECTED);
             // A new block replaces what was selected before, so the extra cell (6, 5) has to go;
             // skipping the work would leave 10 cells.
             grid.SetSelectedRange(2, 2, 4, 4);
         },
         CCellRange(2, 2, 4, 4), 9},
        {"kept and a cell added",
         [&] {
             grid.KeepSelection();
             // The nine kept cells and the new one make 10. The bounding range covers 5 rows by 4
             // columns, but its other ten cells are not selected, which is why range and count are
             // both checked.
             grid.SetSelectedRange(6, 1, 6, 1);
         },
         CCellRange(2, 1, 6, 4), 10},
        {"the kept block alone again",
         [&] {
             // Once the kept part is forgotten, the next block replaces it as usual and the added
             // cell (6, 1) is dropped.
             grid.ForgetKeptSelection();
             grid.SetSelectedRange(2, 2, 4, 4);
         },
         CCellRange(2, 2, 4, 4), 9},
        {"all deselected, then the block",
         [&] {
             grid.DeselectAllCells();
             grid.SetSelectedRange(2, 2, 4, 4);
         },
         CCellRange(2, 2, 4, 4), 9},
        {"the block's cells deselected by range, then the block",
         [&] {
             // With false the range is deselected: rows 2 and 3 lose six cells and only the three
             // in row 4 stay selected.
             grid.SetSelectedRange(2, 2, 3, 4, false);
             grid.SetSelectedRange(2, 2, 4, 4);
         },
         CCellRange(2, 2, 4, 4), 9},
        {"rows cut off under the block, then the block",
         [&] {
             // Shrinking to 4 rows removes the block's row 4, and growing again brings back new
             // cells there that aren't selected. The same block must then be selected afresh to
             // reach 9.
             grid.SetRowCount(4);
             grid.SetRowCount(8);
             grid.SetSelectedRange(2, 2, 4, 4);
         },
         CCellRange(2, 2, 4, 4), 9},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(grid.GetSelectedCellRange(), s.range) << s.name;
        EXPECT_EQ(grid.GetSelectedCount(), s.count) << s.name;
        int selected = 0;
        for (int r = 0; r < grid.GetRowCount(); ++r)
            for (int c = 0; c < grid.GetColumnCount(); ++c)
                selected += grid.IsCellSelected(r, c) ? 1 : 0;
        EXPECT_EQ(selected, s.count) << s.name;
    }
}

TEST(GridCtrlTest, ModifiedFlags)
{
    CGridCtrl grid;
    EXPECT_FALSE(grid.GetModified());
    Build(grid, 3, 3);
    // Setting the row and column counts already marks the grid as modified, so the flag is cleared
    // before the text changes are tested.
    EXPECT_TRUE(grid.GetModified());
    grid.SetModified(false);
    EXPECT_FALSE(grid.GetModified());
    grid.SetItemText(1, 1, QStringLiteral("t"));
    EXPECT_TRUE(grid.GetModified(1, 1));
    // Changing one cell raises both its own flag and the grid's, but not that of its neighbour.
    EXPECT_TRUE(grid.GetModified());
    EXPECT_FALSE(grid.GetModified(1, 2));
    grid.SetModified(false, 1, 1);
    EXPECT_FALSE(grid.GetModified(1, 1));
    grid.SetItemText(2, 2, QStringLiteral("u"));
    grid.SetModified(false);
    EXPECT_FALSE(grid.GetModified(2, 2)); // clearing the grid's flag clears every cell's
    // A cell outside the grid is refused with false rather than created.
    EXPECT_FALSE(grid.SetItemText(9, 9, QStringLiteral("no")));
}

TEST(GridCtrlTest, CellDefaultsFormatsAndFonts)
{
    CGridCtrl grid;
    Build(grid, 3, 3);
    CGridCellBase* cell = grid.GetCell(1, 1);
    cell->SetFormat(DT_CENTER);
    // The stored format gains DT_WORDBREAK: 0x01 goes in and 0x11 comes out.
    EXPECT_EQ(cell->GetFormat(), DT_CENTER | DT_WORDBREAK);
    // The value with all bits set is no format of its own but makes the cell follow its default
    // cell again.
    cell->SetFormat(uint32_t(-1));
    EXPECT_EQ(cell->GetFormat(), grid.GetDefaultCell(false, false)->GetFormat());
    EXPECT_EQ(grid.GetDefaultCell(false, false)->GetFormat(), 0x9814u);
    EXPECT_EQ(grid.GetDefaultCell(false, false)->GetState() & CELLSTATE_READONLY, CELLSTATE_READONLY);

    // Every created cell carries its own copy of the default font; once drawn, it is
    // marked non-antialiased.
    ASSERT_FALSE(cell->IsDefaultFont());
    EXPECT_EQ(cell->GetFont()->lfQuality, 0);
    cell->SetText(QStringLiteral("x"));
    QImage img(40, 40, QImage::Format_RGB32);
    QPainter p(&img);
    EXPECT_TRUE(cell->Draw(&p, 1, 1, RECT{0, 0, 30, 20}));
    p.end();
    EXPECT_EQ(cell->GetFont()->lfQuality, 3);

    // A null font drops the cell's own copy. The comparison below is of pointers: the cell then
    // hands out the default cell's font itself, not an equal copy.
    cell->SetFont(nullptr);
    EXPECT_TRUE(cell->IsDefaultFont());
    EXPECT_EQ(cell->GetFont(), grid.GetDefaultCell(false, false)->GetFont());

    CGridCell copy;
    // Assigning takes over the grid pointer along with the text, and resetting clears both.
    copy.Assign(*cell);
    EXPECT_EQ(copy.GetText(), QStringLiteral("x"));
    EXPECT_EQ(copy.GetGrid(), &grid);
    copy.Reset();
    EXPECT_TRUE(copy.GetText().isEmpty());
    EXPECT_EQ(copy.GetGrid(), nullptr);
}

TEST(GridCtrlTest, OwnBackgroundForcesErasing)
{
    CGridCtrl grid;
    Build(grid, 2, 2);
    CGridCellBase* cell = grid.GetCell(1, 1);
    QImage img(20, 20, QImage::Format_RGB32);
    // An unusual colour instead of white, so that untouched pixels can be told from painted ones.
    img.fill(qRgb(1, 2, 3));
    QPainter p(&img);
    cell->Draw(&p, 1, 1, RECT{0, 0, 10, 10}, false);
    EXPECT_EQ(img.pixel(5, 5), qRgb(1, 2, 3)); // default colours: not erased
    // The last argument, false, asks for no erasing, but a background colour set on the cell is
    // painted all the same.
    cell->SetBackClr(RGB(0, 0, 255));
    cell->Draw(&p, 1, 1, RECT{0, 0, 10, 10}, false);
    p.end();
    EXPECT_EQ(img.pixel(5, 5), qRgb(0, 0, 255));
    EXPECT_EQ(img.pixel(10, 10), qRgb(1, 2, 3)); // the right and bottom edges are exclusive
}

TEST(GridCtrlTest, ColourIndexes)
{
    // A COLORREF keeps red in its lowest byte, so 0x0000FF is red and 0x00FFFF yellow. Index 4 and
    // -1, which turns into a very large unsigned number, are outside the table and fall back to
    // red.
    const std::pair<int, COLORREF> cases[] = {{0, 0x0000FF}, {1, 0x00FF00}, {2, 0x00FFFF},
                                              {3, 0x000000}, {4, 0x0000FF}, {-1, 0x0000FF}};
    for (auto [index, colour] : cases)
        EXPECT_EQ(ColorIndexToRgb(unsigned(index)), colour) << index;
    // Qt keeps red in the higher byte, so the conversion has to swap red and blue; pure red would
    // come out as blue without it.
    EXPECT_EQ(ColorRefToRgb(ColorIndexToRgb(COLORIDX_RED)), qRgb(255, 0, 0));
}
