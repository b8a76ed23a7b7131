// The table editor's commands on the grid model, the selection and the clipboard formats.
#include "tables/GridEditing.h"
#include "platform/GdiDraw.h"
#include "tables/GridClipboard.h"
#include "tables/GridCtrl.h"
#include "tables/SheetData.h"

#include <functional>
#include <gtest/gtest.h>
#include <set>

namespace {

// A new 480 x 64 table with its texts: 3 rows and 8 columns with the headings.
void NewTable(CGridCtrl& g, int w = 480, int h = 64)
{
    CGridEditing::NewTable(g, w, h);
    for (int r = 1; r < g.GetRowCount(); ++r)
        for (int c = 1; c < g.GetColumnCount(); ++c)
            g.SetItemText(r, c, QStringLiteral("%1%2").arg(QChar(u'a' + r - 1)).arg(c));
}

QStringList RowTexts(const CGridCtrl& g, int row)
{
    QStringList out;
    for (int c = 0; c < g.GetColumnCount(); ++c)
        out << g.GetItemText(row, c);
    return out;
}

} // namespace

TEST(GridEditing, NewTableSizesFollowTheArea)
{
    struct Case
    {
        int w, h;
        // The counts include the headings. A width of 128 gives 128 / 60 = 2 columns, and the 8
        // pixels left over, shared by 2, make them 64 wide. A width of 0 still gives 2 columns, 60
        // wide each.
        int rows, cols, rowHeight, colWidth;
    } cases[] = {
        {480, 64, 3, 8, 20, 60}, // 2 rows of 20 and 7 columns of 60 after the headings
        {200, 64, 3, 3, 20, 66}, // 200 mod 60 = 20 shared out over 3 columns
        {16, 16, 2, 2, 16, 16},  // a 16-pixel sign still gets a data row and column, fitted
        {32, 32, 2, 2, 24, 32},  {0, 0, 2, 2, 28, 60}, {128, 96, 4, 2, 23, 64},
    };
    for (const Case& c : cases) {
        const CGridEditing::TableSize s = CGridEditing::NewTableSize(c.w, c.h);
        EXPECT_EQ(s.rows, c.rows) << c.w << "x" << c.h;
        EXPECT_EQ(s.cols, c.cols) << c.w << "x" << c.h;
        EXPECT_EQ(s.rowHeight, c.rowHeight) << c.w << "x" << c.h;
        EXPECT_EQ(s.colWidth, c.colWidth) << c.w << "x" << c.h;
    }

    CGridCtrl g;
    CGridEditing::NewTable(g, 480, 64);
    EXPECT_EQ(g.GetRowCount(), 3);
    EXPECT_EQ(g.GetColumnCount(), 8);
    EXPECT_EQ(g.GetFixedRowCount(), 1);
    EXPECT_EQ(g.GetFixedColumnCount(), 1);
    EXPECT_EQ(RowTexts(g, 0), QStringList({"", "1", "2", "3", "4", "5", "6", "7"}));
    EXPECT_EQ(g.GetItemText(2, 0), QStringLiteral("2"));
    EXPECT_EQ(g.GetColumnWidth(7), 60);
    EXPECT_EQ(g.GetRowHeight(2), 20);
    const CGridCellBase* cell = g.GetCell(1, 1);
    EXPECT_EQ(cell->GetBackClr(), RGB(0, 0, 0));
    EXPECT_EQ(cell->GetTextClr(), RGB(255, 0, 0));
    EXPECT_EQ(cell->GetFormat(), DT_CENTER | DT_WORDBREAK);
    EXPECT_EQ(cell->GetFont()->lfHeight, -16);
    EXPECT_EQ(g.GetFocusCell(), CCellID(1, 1));
    // The cells were set: the new table is to be saved.
    EXPECT_TRUE(g.GetModified());
}

TEST(GridEditing, FontStyleAndFormatCommands)
{
    CGridCtrl g;
    NewTable(g);
    LOGFONTW song = CGridEditing::DefaultTableFont();
    song.SetFaceName(QString::fromUtf16(u"宋体"));
    song.lfHeight = -16;
    g.GetCell(1, 2)->SetFont(&song);
    LOGFONTW other = song;
    other.SetFaceName(QStringLiteral("DejaVu Sans"));
    other.lfHeight = -24;
    g.GetCell(2, 3)->SetFont(&other);
    g.SetSelectedRange(1, 2, 2, 3);
    g.SetModified(false);

    // Bold takes the top-left cell's font, face and size included, for every selected cell.
    ASSERT_TRUE(CGridEditing::ToggleBold(g));
    EXPECT_TRUE(g.GetModified());
    for (CCellID id : {CCellID(1, 2), CCellID(1, 3), CCellID(2, 2), CCellID(2, 3)}) {
        const LOGFONTW* lf = g.GetCell(id.row, id.col)->GetFont();
        EXPECT_EQ(lf->FaceName(), QString::fromUtf16(u"宋体"));
        EXPECT_EQ(lf->lfHeight, -16);
        EXPECT_EQ(lf->lfWeight, 700);
    }
    // Weight 600 already counts as bold: the toggle clears it.
    LOGFONTW semi = song;
    // Only the first cell gets 600 while the others still have 700. The state is read from the
    // first cell and the result, 400, is written to the whole selection.
    semi.lfWeight = 600;
    g.GetCell(1, 2)->SetFont(&semi);
    ASSERT_TRUE(CGridEditing::ToggleBold(g));
    EXPECT_EQ(g.GetCell(2, 3)->GetFont()->lfWeight, 400);
    ASSERT_TRUE(CGridEditing::ToggleItalic(g));
    ASSERT_TRUE(CGridEditing::ToggleUnderline(g));
    EXPECT_EQ(g.GetCell(2, 2)->GetFont()->lfItalic, 1);
    EXPECT_EQ(g.GetCell(2, 2)->GetFont()->lfUnderline, 1);

    // 12 points at 96 dpi are 12 * 96 / 72 = 16 pixels, stored as -16 because a negative height in
    // a LOGFONT means the height of the characters. PointsForHeight goes back the same way.
    ASSERT_TRUE(CGridEditing::SetPointSize(g, 12));
    EXPECT_EQ(g.GetCell(1, 3)->GetFont()->lfHeight, -16);
    EXPECT_EQ(CGridEditing::PointsForHeight(-16), 12);
    ASSERT_TRUE(CGridEditing::SetFaceName(g, QStringLiteral("DejaVu Sans Mono")));
    EXPECT_EQ(g.GetCell(1, 3)->GetFont()->FaceName(), QStringLiteral("DejaVu Sans Mono"));

    // The alignment bits are replaced, not added: centre gives way to right and the word-break bit
    // stays. DT_LEFT is 0, so after it the word-break bit is all that remains.
    ASSERT_TRUE(CGridEditing::SetAlignment(g, DT_RIGHT));
    EXPECT_EQ(g.GetCell(2, 2)->GetFormat(), DT_RIGHT | DT_WORDBREAK);
    ASSERT_TRUE(CGridEditing::SetAlignment(g, DT_LEFT));
    EXPECT_EQ(g.GetCell(2, 2)->GetFormat(), DT_WORDBREAK);
    ASSERT_TRUE(CGridEditing::SetTextColour(g, RGB(0, 255, 0)));
    EXPECT_EQ(g.GetCell(2, 3)->GetTextClr(), RGB(0, 255, 0));
    EXPECT_EQ(g.GetCell(1, 1)->GetTextClr(), RGB(255, 0, 0)); // outside the selection

    // Covered cells of a block are not "selected cells": the owner takes the change.
    g.MergeCells(1, 4, 2, 5);
    g.SetSelectedRange(1, 4, 2, 5);
    EXPECT_EQ(CGridEditing::SelectedCells(g).size(), 1u);
    g.DeselectAllCells();
    // With nothing selected the command returns false; it does not fall back to the focus cell.
    EXPECT_FALSE(CGridEditing::SetTextColour(g, RGB(255, 255, 0)));
}

TEST(GridEditing, RowsColumnsMergesAndSizes)
{
    struct Case
    {
        const char* name;
        // run makes the change and check looks at the result through a const reference. A new
        // table of 3 rows and 8 columns is made for each case, so a case does not depend on the
        // one before it.
        std::function<void(CGridCtrl&)> run;
        std::function<void(const CGridCtrl&)> check;
    };
    const Case cases[] = {
        {"append a row: numbered, 20 high, new cells red on black, focus kept",
         [](CGridCtrl& g) {
             g.SetFocusCell(2, 3);
             EXPECT_TRUE(CGridEditing::AppendRow(g));
         },
         [](const CGridCtrl& g) {
             EXPECT_EQ(g.GetRowCount(), 4);
             EXPECT_EQ(g.GetItemText(3, 0), QStringLiteral("3"));
             EXPECT_EQ(g.GetRowHeight(3), 20);
             EXPECT_EQ(g.GetCell(3, 4)->GetBackClr(), RGB(0, 0, 0));
             EXPECT_EQ(g.GetCell(3, 4)->GetFont()->lfHeight, -16);
             EXPECT_EQ(g.GetFocusCell(), CCellID(2, 3));
         }},
        {"append a column", [](CGridCtrl& g) { EXPECT_TRUE(CGridEditing::AppendColumn(g)); },
         [](const CGridCtrl& g) {
             EXPECT_EQ(g.GetColumnCount(), 9);
             EXPECT_EQ(g.GetItemText(0, 8), QStringLiteral("8"));
             EXPECT_EQ(g.GetColumnWidth(8), 60);
         }},
        {"delete the focus row; row numbers follow; focus one up at the end",
         [](CGridCtrl& g) {
             // Nothing is selected, so the focus picks the row. Row 2 is the last one, and once it
             // is gone the focus moves to row 1 and keeps its column.
             g.SetFocusCell(2, 2);
             EXPECT_TRUE(CGridEditing::DeleteRows(g));
         },
         [](const CGridCtrl& g) {
             EXPECT_EQ(g.GetRowCount(), 2);
             EXPECT_EQ(g.GetItemText(1, 1), QStringLiteral("a1"));
             EXPECT_EQ(g.GetFocusCell(), CCellID(1, 2));
         }},
        {"delete the rows of the block the focus lies in, dissolving blocks that touch them",
         [](CGridCtrl& g) {
             // The grid now has data rows 1 to 3. The focus lies in the block over rows 1 and 2,
             // so both go. The second block reaches from row 2 into row 3 and is dissolved, since
             // one of its rows is deleted, and row 3 moves up as row 1 with its text c1.
             CGridEditing::AppendRow(g);
             g.SetItemText(3, 1, QStringLiteral("c1"));
             g.MergeCells(1, 1, 2, 2);
             g.MergeCells(2, 4, 3, 5);
             g.SetFocusCell(1, 1);
             EXPECT_TRUE(CGridEditing::DeleteRows(g));
         },
         [](const CGridCtrl& g) {
             EXPECT_EQ(g.GetRowCount(), 2);
             EXPECT_EQ(g.GetItemText(1, 0), QStringLiteral("1"));
             EXPECT_EQ(g.GetItemText(1, 1), QStringLiteral("c1"));
             EXPECT_TRUE(g.GetMergedRanges().empty());
         }},
        {"delete columns mirrors rows and renumbers the heading row only",
         [](CGridCtrl& g) {
             // A text of its own in the heading column would be overwritten if deleting a column
             // renumbered the rows as well.
             g.SetItemText(1, 0, QStringLiteral("first"));
             g.SetFocusCell(1, 7);
             EXPECT_TRUE(CGridEditing::DeleteColumns(g));
         },
         [](const CGridCtrl& g) {
             EXPECT_EQ(g.GetColumnCount(), 7);
             EXPECT_EQ(g.GetItemText(1, 0), QStringLiteral("first"));
             EXPECT_EQ(g.GetFocusCell(), CCellID(1, 6));
         }},
        {"deleting with only the heading row does nothing",
         [](CGridCtrl& g) {
             g.SetRowCount(1);
             EXPECT_FALSE(CGridEditing::DeleteRows(g));
         },
         [](const CGridCtrl& g) { EXPECT_EQ(g.GetRowCount(), 1); }},
        {"merge dissolves the selection's blocks first; split dissolves",
         [](CGridCtrl& g) {
             // The existing block lies half inside the selection: (1, 2) is in it, (1, 3) is not.
             // The whole block goes before the new one is made, which leaves (1, 3) an ordinary
             // cell instead of one covered by a block that is gone.
             g.MergeCells(1, 2, 1, 3);
             g.SetSelectedRange(1, 1, 2, 2);
             EXPECT_TRUE(CGridEditing::MergeSelection(g));
         },
         [](const CGridCtrl& g) {
             ASSERT_EQ(g.GetMergedRanges().size(), 1u);
             EXPECT_EQ(g.GetMergedRanges()[0], CCellRange(1, 1, 2, 2));
             EXPECT_FALSE(g.GetCell(1, 3)->GetMergeOwner().IsValid());
         }},
        {"split",
         [](CGridCtrl& g) {
             g.MergeCells(1, 1, 2, 3);
             g.SetSelectedRange(2, 2, 2, 2);
             EXPECT_TRUE(CGridEditing::SplitSelection(g));
         },
         [](const CGridCtrl& g) {
             // The block's covered cell was split off; the owner keeps its range.
             EXPECT_FALSE(g.GetCell(2, 2)->GetMergeOwner().IsValid());
         }},
        {"widths and heights of the selection",
         [](CGridCtrl& g) {
             g.SetSelectedRange(1, 2, 2, 4);
             EXPECT_TRUE(CGridEditing::SetSelectionColumnWidth(g, 33));
             EXPECT_TRUE(CGridEditing::SetSelectionRowHeight(g, 17));
             EXPECT_FALSE(CGridEditing::SetSelectionRowHeight(g, -1));
         },
         [](const CGridCtrl& g) {
             EXPECT_EQ(g.GetColumnWidth(1), 60);
             for (int c = 2; c <= 4; ++c)
                 EXPECT_EQ(g.GetColumnWidth(c), 33);
             EXPECT_EQ(g.GetRowHeight(1), 17);
             EXPECT_EQ(g.GetRowHeight(2), 17);
         }},
    };
    for (const Case& c : cases) {
        CGridCtrl g;
        NewTable(g);
        c.run(g);
        c.check(g);
        // HasFailure speaks for the whole test, not for this case. It stays set once a check has
        // failed, so the loop stops here; going on would put a failure on each later case as well.
        if (::testing::Test::HasFailure()) {
            ADD_FAILURE() << c.name;
            return;
        }
    }
}

TEST(GridEditing, FillFromSheet)
{
    CSheetData sheet;
    sheet.rows = 2;
    sheet.cols = 3;
    // Texts run row by row, rows * cols of them: entry 5, "f", is row 1 and column 2 counted from
    // 0, and lands in grid cell (2, 3) behind the headings.
    sheet.texts = {"a", "b", "c", "d", "", "f"};
    CGridCtrl g;
    CGridEditing::NewTable(g, 480, 64);
    CGridEditing::FillFromSheet(g, sheet, RGB(0, 255, 0));
    EXPECT_EQ(g.GetRowCount(), 3);
    EXPECT_EQ(g.GetColumnCount(), 4);
    EXPECT_EQ(RowTexts(g, 0), QStringList({"", "1", "2", "3"}));
    EXPECT_EQ(RowTexts(g, 2), QStringList({"2", "d", "", "f"}));
    EXPECT_EQ(g.GetCell(1, 1)->GetTextClr(), RGB(0, 255, 0));
    EXPECT_EQ(g.GetCell(1, 1)->GetBackClr(), RGB(0, 0, 0));
    EXPECT_EQ(g.GetColumnWidth(3), 60);
    EXPECT_EQ(g.GetRowHeight(2), 20);
    EXPECT_TRUE(g.GetModified());
}

TEST(GridSelection, RangesKeepAndDeselect)
{
    CGridCtrl g;
    NewTable(g);
    // Bounds are raised out of the headings.
    g.SetSelectedRange(0, 0, 1, 2);
    EXPECT_EQ(g.GetSelectedCellRange(), CCellRange(1, 1, 1, 2));
    // Kept: the next range adds to it (Ctrl).
    g.KeepSelection();
    g.SetSelectedRange(2, 5, 2, 6);
    EXPECT_EQ(g.GetSelectedCount(), 4);
    EXPECT_TRUE(g.IsCellSelected(1, 1));
    // Deselecting a range leaves the rest.
    g.SetSelectedRange(1, 1, 1, 1, false);
    EXPECT_FALSE(g.IsCellSelected(1, 1));
    EXPECT_EQ(g.GetSelectedCount(), 3);
    // An invalid range clears, kept or not.
    g.SetSelectedRange(-1, -1, -1, -1);
    EXPECT_EQ(g.GetSelectedCount(), 0);
    g.ForgetKeptSelection();
    g.SetSelectedRange(2, 2, 2, 2);
    EXPECT_EQ(g.GetSelectedCount(), 1);
    EXPECT_EQ(g.GetSelectedCells()[0], CCellID(2, 2));
    // SetFocusCell returns the cell that had the focus before, not the new one. Asking for (0, 0)
    // moves the focus to (1, 1), the nearest data cell.
    EXPECT_EQ(g.SetFocusCell(1, 3), CCellID(1, 1));
    EXPECT_EQ(g.SetFocusCell(0, 0), CCellID(1, 3)); // kept out of the headings
    EXPECT_EQ(g.GetFocusCell(), CCellID(1, 1));
}

// A drag over a block changes only the cells that enter or leave it: after every step the
// selected cells are exactly the kept ones and the range, and every cell's state agrees.
TEST(GridSelection, DraggedRangesGrowAndShrinkWithTheKeptCells)
{
    CGridCtrl g(8, 8, 1, 1);
    g.SetSelectedRange(1, 1, 1, 1);
    g.KeepSelection(); // (1,1) kept, as a Ctrl click keeps it
    struct Step
    {
        CCellRange range;
        std::set<std::pair<int, int>> expected;
    };
    // The range grows by row 5, shrinks to one cell, then covers the kept cell, and finally moves
    // away from it. In that last step (1, 1) leaves the range but has to stay selected because it
    // is kept.
    const Step steps[] = {
        {CCellRange(3, 3, 4, 4), {{1, 1}, {3, 3}, {3, 4}, {4, 3}, {4, 4}}},
        {CCellRange(3, 3, 5, 4), {{1, 1}, {3, 3}, {3, 4}, {4, 3}, {4, 4}, {5, 3}, {5, 4}}},
        {CCellRange(3, 3, 3, 3), {{1, 1}, {3, 3}}},
        {CCellRange(1, 1, 2, 1), {{1, 1}, {2, 1}}},
        {CCellRange(6, 6, 7, 7), {{1, 1}, {6, 6}, {6, 7}, {7, 6}, {7, 7}}},
    };
    for (const Step& step : steps) {
        g.SetSelectedRange(step.range.minRow, step.range.minCol, step.range.maxRow, step.range.maxCol);
        // The selection is read twice, from the list and from the state of each cell, so a change
        // made to just one of them is found. The cell loop starts at 0 to catch a selected heading
        // too.
        std::set<std::pair<int, int>> listed, flagged;
        for (const CCellID& id : g.GetSelectedCells())
            listed.insert({id.row, id.col});
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c)
                if (g.GetItemState(r, c) & CELLSTATE_SELECTED)
                    flagged.insert({r, c});
        EXPECT_EQ(listed, step.expected) << step.range.minRow << "," << step.range.minCol;
        EXPECT_EQ(flagged, step.expected) << step.range.minRow << "," << step.range.minCol;
    }
    // Rows removed under a selection: the next range drops what no longer exists.
    g.SetSelectedRange(6, 6, 7, 7);
    g.ForgetKeptSelection();
    // Row 7 goes while two of its cells are still selected. The next range has to drop them
    // without touching cells that are gone, and clear (6, 6) and (6, 7) as usual.
    g.SetRowCount(7);
    g.SetSelectedRange(2, 2, 2, 2);
    EXPECT_EQ(g.GetSelectedCount(), 1);
    EXPECT_EQ(g.GetSelectedCellRange(), CCellRange(2, 2, 2, 2));
}

TEST(GridClipboardFormats, CopyText)
{
    CGridCtrl g;
    NewTable(g);
    g.SetItemText(1, 1, QStringLiteral("a"));
    g.SetItemText(1, 2, QStringLiteral("b"));
    g.SetItemText(1, 3, QStringLiteral("c"));
    g.SetItemText(2, 1, QStringLiteral("d"));
    g.SetItemText(2, 2, QStringLiteral("e"));
    g.SetItemText(2, 3, QStringLiteral("f"));
    g.SetSelectedRange(1, 1, 2, 3);
    const CCellRange range = g.GetSelectedCellRange();
    EXPECT_EQ(CGridClipboard::BuildText(CGridClipboard::CopyRows(g, range)),
              QStringLiteral("a\tb\tc\nd\te\tf"));
    // A column of width 0 counts as hidden. It is left out altogether, without an empty field in
    // its place.
    g.SetColumnWidth(2, 0);
    EXPECT_EQ(CGridClipboard::BuildText(CGridClipboard::CopyRows(g, range)), QStringLiteral("a\tc\nd\tf"));
    g.SetColumnWidth(2, 60);
    // Only the corners selected: the other cells give empty fields with their tabs.
    g.SetSelectedRange(1, 1, 1, 1);
    g.KeepSelection();
    g.SetSelectedRange(2, 3, 2, 3);
    // The selected range is the rectangle around both cells, rows 1 to 2 and columns 1 to 3, so
    // each line has three fields with two tabs.
    EXPECT_EQ(CGridClipboard::BuildText(CGridClipboard::CopyRows(g, g.GetSelectedCellRange())),
              QStringLiteral("a\t\t\n\t\tf"));
    // Cells with tabs, line breaks or leading quotes are quoted; commas on a one-cell line too.
    const CGridClipboard::Rows rows = {
        {QStringLiteral("x\ty"), QStringLiteral("1,000"), QStringLiteral("\"q\" b")},
        {QStringLiteral("two\nlines")},
        {QStringLiteral("1,000")}};
    // A comma in a line that has tabs needs no quotes, because such a line is split at the tabs.
    // Alone on its line, 1,000 would be read back as 1 and 000. Quotes inside a quoted cell are
    // doubled.
    EXPECT_EQ(CGridClipboard::BuildText(rows),
              QStringLiteral("\"x\ty\"\t1,000\t\"\"\"q\"\" b\"\n\"two\nlines\"\n\"1,000\""));
    EXPECT_EQ(CGridClipboard::ParseText(CGridClipboard::BuildText(rows)), rows);
    // A range that reaches past the 3 rows and 8 columns gives nothing at all; it is not cut down
    // to the cells that exist.
    EXPECT_TRUE(CGridClipboard::CopyRows(g, CCellRange(1, 1, 9, 9)).empty());
}

TEST(GridClipboardFormats, PlainTextSplitsByTheLinesOwnSeparators)
{
    using Rows = CGridClipboard::Rows;
    // The separator is chosen line by line: a line with a tab is split at tabs, one without at
    // commas. A separator at the end adds no field, but two in a row leave an empty one between
    // them. A blank line is a row of no fields, while a pair of quotes is one empty field. Inside
    // quotes, tabs and line breaks belong to the text, and a quote left open runs to the end of
    // the input.
    struct Case
    {
        const char16_t* text;
        Rows rows;
    } cases[] = {
        {u"1,2\r\n3\t4", {{"1", "2"}, {"3", "4"}}},
        {u"1,000\t2", {{"1,000", "2"}}},
        {u"a\tb\t", {{"a", "b"}}},
        {u"a\t\tc", {{"a", "", "c"}}},
        {u"a,b,", {{"a", "b"}}},
        {u"  a  ,  b ", {{"a", "b"}}},
        {u"a\n\nb", {{"a"}, {}, {"b"}}},
        {u"\"x\ty\"\tz", {{"x\ty", "z"}}},
        {u"\"line\nbreak\",1", {{"line\nbreak", "1"}}},
        {u"\"say \"\"hi\"\"\"", {{"say \"hi\""}}},
        {u"\"\"", {{""}}},
        {u"價格\t数量\n单价,5", {{"價格", "数量"}, {"单价", "5"}}},
        {u"\"open", {{"open"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CGridClipboard::ParseText(QString::fromUtf16(c.text)), c.rows)
            << QString::fromUtf16(c.text).toStdString();
}

TEST(GridClipboardFormats, PrivateCellsRoundTripAndHostileBytesAreRefused)
{
    const CGridClipboard::Rows rows = {{" a ", "", "1,000"}, {"b\tc", "\"d\"", "e\n"}};
    CGridClipboard::Rows back;
    ASSERT_TRUE(CGridClipboard::ParseCells(CGridClipboard::BuildCells(rows), back));
    EXPECT_EQ(back, rows);
    QByteArray bytes = CGridClipboard::BuildCells(rows);
    // A claimed size the bytes cannot hold, a cut, a foreign type.
    QByteArray huge = bytes;
    // Byte 8 is the highest byte of the row count, so the 2 rows become 0x7F000002. The count has
    // to be checked against the bytes that follow before room is made for it.
    huge[8] = char(0x7F);
    EXPECT_FALSE(CGridClipboard::ParseCells(huge, back));
    // Two thousand million rows of no columns: nothing to read, but no room for them either.
    QByteArray noColumns = bytes.left(16);
    // The first 16 bytes end before the first cell. With a column count of 0, rows times columns
    // is 0 and fits into any input, so the row count has to be checked on its own and not just in
    // that product.
    noColumns[8] = char(0x7F);
    noColumns[12] = noColumns[13] = noColumns[14] = noColumns[15] = 0;
    EXPECT_FALSE(CGridClipboard::ParseCells(noColumns, back));
    EXPECT_FALSE(CGridClipboard::ParseCells(bytes.left(bytes.size() - 3), back));
    EXPECT_FALSE(CGridClipboard::ParseCells(QByteArray("plain text"), back));
    // The rows read at the start are gone: a refused input empties the output instead of leaving
    // old cells in it.
    EXPECT_TRUE(back.empty());
}
