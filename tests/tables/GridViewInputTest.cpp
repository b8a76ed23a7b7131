// The grid view's mouse, keys, in-place editing, clipboard and title tips.
#include "tableeditor/GridView.h"
#include "tableeditor/InPlaceEdit.h"
#include "tableeditor/TitleTip.h"
#include "tables/GridClipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

constexpr int kRowHeight = 20, kColWidth = 40;

class GridViewInputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_grid.SetRowCount(10);
        m_grid.SetColumnCount(6);
        m_grid.SetFixedRowCount(1);
        m_grid.SetFixedColumnCount(1);
        for (int r = 0; r < 10; ++r)
            m_grid.SetRowHeight(r, kRowHeight);
        for (int c = 0; c < 6; ++c)
            m_grid.SetColumnWidth(c, kColWidth);
        m_view = std::make_unique<CGridView>(&m_grid);
        m_view->setFrameShape(QFrame::NoFrame);
        m_view->resize(6 * kColWidth + 10, 10 * kRowHeight + 10);
        m_view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_view.get()));
        m_view->activateWindow();
        m_view->setFocus();
    }
    void TearDown() override { m_view.reset(); }

    QWidget* Port() const { return m_view->viewport(); }
    static QPoint Centre(int row, int col)
    {
        return QPoint(col * kColWidth + kColWidth / 2, row * kRowHeight + kRowHeight / 2);
    }

    void Click(int row, int col, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::mouseClick(Port(), Qt::LeftButton, mods, Centre(row, col));
    }
    void Send(QEvent::Type type, QPoint at, Qt::MouseButtons buttons,
              Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QMouseEvent e(type, at, Port()->mapToGlobal(at),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, mods);
        QCoreApplication::sendEvent(Port(), &e);
    }
    void Drag(QPoint from, QPoint to)
    {
        Send(QEvent::MouseButtonPress, from, Qt::LeftButton);
        Send(QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
        Send(QEvent::MouseMove, to, Qt::LeftButton);
        Send(QEvent::MouseButtonRelease, to, Qt::NoButton);
    }
    void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier, QWidget* to = nullptr)
    {
        QTest::keyClick(to ? to : m_view.get(), Qt::Key(key), mods);
    }
    CCellRange Selection() const { return m_grid.GetSelectedCellRange(); }

    CGridCtrl m_grid;
    std::unique_ptr<CGridView> m_view;
};

} // namespace

TEST_F(GridViewInputTest, MouseSelects)
{
    struct Step
    {
        const char* name;
        std::function<void()> act;
        CCellID focus;
        CCellRange range; // bounding range of the selection
        int count;        // selected cells
    };
    const Step steps[] = {
        {"a click selects the cell and takes the focus", [&] { Click(2, 2); }, CCellID(2, 2),
         CCellRange(2, 2, 2, 2), 1},
        {"Shift extends the block from the anchor", [&] { Click(4, 3, Qt::ShiftModifier); }, CCellID(4, 3),
         CCellRange(2, 2, 4, 3), 6},
        {"Ctrl adds a cell", [&] { Click(6, 5, Qt::ControlModifier); }, CCellID(6, 5), CCellRange(2, 2, 6, 5),
         7},
        {"Ctrl on a selected cell takes it out", [&] { Click(3, 3, Qt::ControlModifier); }, CCellID(3, 3),
         CCellRange(2, 2, 6, 5), 6},
        {"a drag selects the block", [&] { Drag(Centre(2, 1), Centre(3, 4)); }, CCellID(3, 4),
         CCellRange(2, 1, 3, 4), 8},
        {"a press in the heading row selects whole columns", [&] { Click(0, 3); }, CCellID(),
         CCellRange(1, 3, 9, 3), 9},
        {"Shift in the heading row extends by columns", [&] { Click(0, 5, Qt::ShiftModifier); }, CCellID(),
         CCellRange(1, 3, 9, 5), 27},
        {"a press in the heading column selects whole rows", [&] { Click(4, 0); }, CCellID(),
         CCellRange(4, 1, 4, 5), 5},
        {"the corner selects all", [&] { Click(0, 0); }, CCellID(), CCellRange(1, 1, 9, 5), 45},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(m_grid.GetFocusCell(), s.focus) << s.name;
        EXPECT_EQ(Selection(), s.range) << s.name;
        EXPECT_EQ(m_grid.GetSelectedCount(), s.count) << s.name;
    }
}

TEST_F(GridViewInputTest, KeysMoveAndExtend)
{
    Click(2, 2);
    struct Step
    {
        const char* name;
        int key;
        Qt::KeyboardModifiers mods;
        CCellID focus;
        CCellRange range;
    };
    const Step steps[] = {
        {"Down selects just the new cell", Qt::Key_Down, Qt::NoModifier, CCellID(3, 2),
         CCellRange(3, 2, 3, 2)},
        {"Shift+Down extends from the anchor", Qt::Key_Down, Qt::ShiftModifier, CCellID(4, 2),
         CCellRange(3, 2, 4, 2)},
        {"Shift+Right too", Qt::Key_Right, Qt::ShiftModifier, CCellID(4, 3), CCellRange(3, 2, 4, 3)},
        {"Left", Qt::Key_Left, Qt::NoModifier, CCellID(4, 2), CCellRange(4, 2, 4, 2)},
        {"Up", Qt::Key_Up, Qt::NoModifier, CCellID(3, 2), CCellRange(3, 2, 3, 2)},
        {"Home goes to the first column", Qt::Key_Home, Qt::NoModifier, CCellID(3, 1),
         CCellRange(3, 1, 3, 1)},
        {"Left stops at the headings", Qt::Key_Left, Qt::NoModifier, CCellID(3, 1), CCellRange(3, 1, 3, 1)},
        {"End goes to the last column", Qt::Key_End, Qt::NoModifier, CCellID(3, 5), CCellRange(3, 5, 3, 5)},
        {"Tab at the last column wraps to the next row", Qt::Key_Tab, Qt::NoModifier, CCellID(4, 1),
         CCellRange(4, 1, 4, 1)},
        {"Shift+Tab at the first column wraps back", Qt::Key_Backtab, Qt::ShiftModifier, CCellID(3, 5),
         CCellRange(3, 5, 3, 5)},
        {"Ctrl+End goes to the last cell", Qt::Key_End, Qt::ControlModifier, CCellID(9, 5),
         CCellRange(9, 5, 9, 5)},
        {"Tab on the last cell of the last row changes nothing", Qt::Key_Tab, Qt::NoModifier, CCellID(9, 5),
         CCellRange(9, 5, 9, 5)},
        {"Ctrl+Home goes to the first cell", Qt::Key_Home, Qt::ControlModifier, CCellID(1, 1),
         CCellRange(1, 1, 1, 1)},
        {"Ctrl+A selects all", Qt::Key_A, Qt::ControlModifier, CCellID(1, 1), CCellRange(1, 1, 9, 5)},
    };
    for (const Step& s : steps) {
        Key(s.key, s.mods);
        EXPECT_EQ(m_grid.GetFocusCell(), s.focus) << s.name;
        EXPECT_EQ(Selection(), s.range) << s.name;
    }
    // A hidden column is stepped over. (A click on a selected cell leaves the focus where it
    // is, so the focus moves by key.)
    Key(Qt::Key_Down);
    m_grid.SetColumnWidth(2, 0);
    Key(Qt::Key_Right);
    EXPECT_EQ(m_grid.GetFocusCell(), CCellID(2, 3));
}

TEST_F(GridViewInputTest, MergedBlocksActThroughTheirOwner)
{
    m_grid.MergeCells(1, 1, 2, 2);
    // A press anywhere on the block makes its owner the focus and the anchor; dragging to
    // (1, 3) selects (1, 1)-(1, 3) only.
    Drag(Centre(2, 2), Centre(1, 3));
    EXPECT_EQ(m_view->GetSelectionAnchor(), CCellID(1, 1));
    EXPECT_EQ(Selection(), CCellRange(1, 1, 1, 3));
    EXPECT_FALSE(m_grid.IsCellSelected(2, 1));
    // With the focus on the owner, Right moves to the covered cell of column 2. (A click on a
    // selected cell leaves the focus where it is: an unselected cell is clicked first.)
    Click(5, 5);
    Click(1, 1);
    Key(Qt::Key_Right);
    EXPECT_EQ(m_grid.GetFocusCell(), CCellID(1, 2));
}

TEST_F(GridViewInputTest, DividersResizeAndFit)
{
    QSignalSpy changed(m_view.get(), &CGridView::tableChanged);
    QSignalSpy notes(m_view.get(), &CGridView::gridNotify);
    // The right divider of column 2 in the heading row, dragged to 20 pixels right of it: the
    // column reaches the mouse.
    Drag(QPoint(3 * kColWidth - 1, 5), QPoint(3 * kColWidth + 20, 5));
    EXPECT_EQ(m_grid.GetColumnWidth(2), kColWidth + 20);
    EXPECT_EQ(changed.count(), 1);
    bool resized = false;
    for (const QList<QVariant>& n : notes)
        resized = resized || n[0].toInt() == GVN_COLRESIZED;
    EXPECT_TRUE(resized);
    // Dragged left of its left edge: the column is hidden (width 0).
    Drag(QPoint(2 * kColWidth + 1, 5), QPoint(kColWidth - 10, 5));
    EXPECT_EQ(m_grid.GetColumnWidth(1), 0);
    // A block spanning columns 2-4 in the heading row: its right divider sets the total width,
    // column 2 takes the difference.
    m_grid.SetColumnWidth(1, kColWidth);
    m_grid.SetColumnWidth(2, kColWidth);
    m_view->ResetScrollBars();
    m_grid.MergeCells(0, 2, 0, 4);
    Drag(QPoint(5 * kColWidth - 1, 5), QPoint(5 * kColWidth + 30, 5));
    EXPECT_EQ(m_grid.GetColumnWidth(2), kColWidth + 30);
    EXPECT_EQ(m_grid.GetColumnWidth(3), kColWidth);
    // A row divider in the heading column.
    m_grid.UnmergeCells(0, 2, 0, 4);
    Drag(QPoint(5, 3 * kRowHeight - 1), QPoint(5, 3 * kRowHeight + 10));
    EXPECT_EQ(m_grid.GetRowHeight(2), kRowHeight + 10);
    // A double-click on a divider fits the column left of it to its widest text.
    m_grid.SetItemText(3, 1, QStringLiteral("a rather long text"));
    const int wide = m_grid.GetCell(3, 1)->GetCellExtent().width();
    QTest::mouseDClick(Port(), Qt::LeftButton, Qt::NoModifier, QPoint(2 * kColWidth - 1, 5));
    EXPECT_EQ(m_grid.GetColumnWidth(1), wide);
}

TEST_F(GridViewInputTest, EditingInPlace)
{
    QSignalSpy changed(m_view.get(), &CGridView::tableChanged);
    m_grid.SetItemText(2, 2, QStringLiteral("old"));
    Click(2, 2);
    // Typing opens the edit with the typed text only; Enter stores it and stays.
    QTest::keyClicks(m_view.get(), QStringLiteral("n"));
    CInPlaceEdit* edit = m_view->GetEditWnd();
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("n"));
    QTest::keyClicks(edit, QStringLiteral("ew"));
    Key(Qt::Key_Return, Qt::NoModifier, edit);
    EXPECT_FALSE(m_view->GetEditWnd());
    EXPECT_EQ(m_grid.GetItemText(2, 2), QStringLiteral("new"));
    EXPECT_EQ(m_grid.GetFocusCell(), CCellID(2, 2));
    EXPECT_TRUE(m_grid.GetModified(2, 2));
    EXPECT_EQ(changed.count(), 1);

    // F2 keeps the text with the caret at its end; Right then moves the caret, Escape restores.
    Key(Qt::Key_F2);
    edit = m_view->GetEditWnd();
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->textCursor().position(), 3);
    Key(Qt::Key_Left, Qt::NoModifier, edit);
    Key(Qt::Key_Right, Qt::NoModifier, edit);
    EXPECT_TRUE(m_view->GetEditWnd());
    QTest::keyClicks(edit, QStringLiteral("er"));
    Key(Qt::Key_Escape, Qt::NoModifier, edit);
    EXPECT_EQ(m_grid.GetItemText(2, 2), QStringLiteral("new"));
    EXPECT_EQ(changed.count(), 1);

    // Opened by typing, Right ends the edit and continues in the next cell; Tab too.
    QTest::keyClicks(m_view.get(), QStringLiteral("a"));
    edit = m_view->GetEditWnd();
    ASSERT_TRUE(edit);
    Key(Qt::Key_Right, Qt::NoModifier, edit);
    EXPECT_EQ(m_grid.GetItemText(2, 2), QStringLiteral("a"));
    EXPECT_EQ(m_grid.GetFocusCell(), CCellID(2, 3));
    edit = m_view->GetEditWnd();
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->GetCol(), 3);
    QTest::keyClicks(edit, QStringLiteral("b"));
    Key(Qt::Key_Tab, Qt::NoModifier, edit);
    EXPECT_EQ(m_grid.GetItemText(2, 3), QStringLiteral("b"));
    ASSERT_TRUE(m_view->GetEditWnd());
    EXPECT_EQ(m_view->GetEditWnd()->GetCol(), 4);
    Key(Qt::Key_Escape, Qt::NoModifier, m_view->GetEditWnd());
    EXPECT_FALSE(m_view->GetEditWnd());

    // A press on the focus cell's text opens the edit on release; pressing elsewhere ends it.
    Click(3, 3);
    Click(3, 3);
    ASSERT_TRUE(m_view->GetEditWnd());
    QTest::keyClicks(m_view->GetEditWnd(), QStringLiteral("z"));
    Click(5, 5);
    EXPECT_EQ(m_grid.GetItemText(3, 3), QStringLiteral("z"));
    EXPECT_FALSE(m_view->GetEditWnd());
}

TEST_F(GridViewInputTest, OwnerMayRefuseEdits)
{
    int begins = 0;
    m_view->SetBeginEditHook([&](int row, int) {
        ++begins;
        return row == 4 ? -1 : 0;
    });
    m_view->SetEndEditHook([](int, int col) { return col == 3 ? -1 : 0; });
    Click(4, 2);
    QTest::keyClicks(m_view.get(), QStringLiteral("x"));
    EXPECT_FALSE(m_view->GetEditWnd());
    EXPECT_GE(begins, 1);
    Click(2, 3);
    QTest::keyClicks(m_view.get(), QStringLiteral("x"));
    ASSERT_TRUE(m_view->GetEditWnd());
    Key(Qt::Key_Return, Qt::NoModifier, m_view->GetEditWnd());
    EXPECT_EQ(m_grid.GetItemText(2, 3), QString()); // undone
    // Not editable: no edit, no clearing, no paste; read-only cells the same.
    m_grid.SetItemText(2, 2, QStringLiteral("keep"));
    m_view->SetEditable(false);
    Click(2, 2);
    QTest::keyClicks(m_view.get(), QStringLiteral("x"));
    Key(Qt::Key_Delete);
    EXPECT_FALSE(m_view->GetEditWnd());
    EXPECT_EQ(m_grid.GetItemText(2, 2), QStringLiteral("keep"));
    m_view->SetEditable(true);
    m_grid.SetItemState(2, 2, m_grid.GetItemState(2, 2) | CELLSTATE_READONLY);
    Key(Qt::Key_Delete);
    EXPECT_EQ(m_grid.GetItemText(2, 2), QStringLiteral("keep"));
}

TEST_F(GridViewInputTest, ClipboardCopyCutPasteAndClear)
{
    QSignalSpy changed(m_view.get(), &CGridView::tableChanged);
    const char* texts[2][3] = {{"a", "b", "c"}, {"d", "e", "f"}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            m_grid.SetItemText(1 + r, 1 + c, QString::fromLatin1(texts[r][c]));
    Click(1, 1);
    Click(2, 3, Qt::ShiftModifier);
    Key(Qt::Key_C, Qt::ControlModifier);
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->text(), QStringLiteral("a\tb\tc\nd\te\tf"));
    EXPECT_TRUE(data->hasFormat(QString::fromLatin1(CGridClipboard::kMimeType)));

    // Paste at (5, 2): the exact cells, selected afterwards.
    Click(5, 2);
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(m_grid.GetItemText(5, 2), QStringLiteral("a"));
    EXPECT_EQ(m_grid.GetItemText(6, 4), QStringLiteral("f"));
    EXPECT_EQ(Selection(), CCellRange(5, 2, 6, 4));
    EXPECT_EQ(changed.count(), 1);

    // Plain text: "1,2" and "3<tab>4" at (1, 1).
    QMimeData plain;
    plain.setText(QStringLiteral("1,2\r\n3\t4"));
    ASSERT_TRUE(m_view->PasteTextAt(1, 1, &plain));
    EXPECT_EQ(m_grid.GetItemText(1, 1), QStringLiteral("1"));
    EXPECT_EQ(m_grid.GetItemText(1, 2), QStringLiteral("2"));
    EXPECT_EQ(m_grid.GetItemText(2, 1), QStringLiteral("3"));
    EXPECT_EQ(m_grid.GetItemText(2, 2), QStringLiteral("4"));
    EXPECT_EQ(Selection(), CCellRange(1, 1, 2, 2));
    // More columns than the grid has: the rest is dropped; a hidden row takes no line.
    m_grid.SetRowHeight(8, 0);
    plain.setText(QStringLiteral("w\tx\ty\tz\n7"));
    ASSERT_TRUE(m_view->PasteTextAt(7, 3, &plain));
    EXPECT_EQ(m_grid.GetItemText(7, 5), QStringLiteral("y"));
    EXPECT_EQ(m_grid.GetItemText(9, 3), QStringLiteral("7"));
    EXPECT_EQ(m_grid.GetItemText(8, 3), QString());
    // The private type wins over the text.
    QMimeData both;
    both.setText(QStringLiteral("text"));
    both.setData(QString::fromLatin1(CGridClipboard::kMimeType), CGridClipboard::BuildCells({{" exact "}}));
    ASSERT_TRUE(m_view->PasteTextAt(3, 3, &both));
    EXPECT_EQ(m_grid.GetItemText(3, 3), QStringLiteral(" exact "));
    QMimeData none;
    EXPECT_FALSE(m_view->PasteTextAt(3, 3, &none));

    // Cut and Delete empty the selected cells.
    Click(5, 2);
    Click(5, 3, Qt::ShiftModifier);
    Key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->mimeData()->text(), QStringLiteral("a\tb"));
    EXPECT_EQ(m_grid.GetItemText(5, 2), QString());
    Click(6, 4);
    Key(Qt::Key_Delete);
    EXPECT_EQ(m_grid.GetItemText(6, 4), QString());
    EXPECT_EQ(m_grid.GetItemText(6, 3), QStringLiteral("e"));
}

namespace {

// What a paste gave before pasting read the clipboard a row at a time: the parsed rows placed
// from the top-left cell, rows of height 0 and columns of width 0 taking none, cells past the
// grid dropped; a read-only cell or one the owner refuses keeps its text.
void PlaceRows(CGridCtrl& g, int row, int col, const CGridClipboard::Rows& rows,
               const std::function<bool(int, int)>& accepts, CCellRange* pasted)
{
    *pasted = CCellRange();
    int r = row;
    for (const auto& line : rows) {
        while (r < g.GetRowCount() && g.GetRowHeight(r) <= 0)
            ++r;
        if (r >= g.GetRowCount())
            break;
        int c = col;
        for (const QString& field : line) {
            while (c < g.GetColumnCount() && g.GetColumnWidth(c) <= 0)
                ++c;
            if (c >= g.GetColumnCount())
                break;
            if (!(g.GetItemState(r, c) & CELLSTATE_READONLY) && accepts(r, c) && g.GetItemText(r, c) != field)
                g.SetItemText(r, c, field);
            pasted->minRow = row;
            pasted->minCol = col;
            pasted->maxRow = r;
            pasted->maxCol = std::max(pasted->maxCol, c);
            ++c;
        }
        ++r;
    }
}

} // namespace

// Pasting reads the clipboard a row at a time into the cells' own strings: the cells, their
// modified marks, the selection and the change signal are what placing the parsed rows gives.
TEST_F(GridViewInputTest, PasteGivesTheParsedRowsPlacedCellByCell)
{
    const QString mime = QString::fromLatin1(CGridClipboard::kMimeType);
    const CGridClipboard::Rows exact = {{" exact ", "", "t\tab"},
                                        {"n\nl", "\"q\"", "longer text than before"}};
    QByteArray oddLength = CGridClipboard::BuildCells({{"ab"}});
    oddLength[19] = 3; // the one text's byte count made odd
    struct Case
    {
        const char* name;
        int row, col;
        QString text;     // plain text (none when null)
        QByteArray cells; // the private type (none when empty)
    } cases[] = {
        {"a block of tabs and lines", 1, 1, QStringLiteral("a\tb\tc\nd\te\tf"), {}},
        {"quotes, commas and a quoted line feed",
         2,
         2,
         QStringLiteral("\"x\ty\"\tz\n1,2\n\"line\nbreak\",1"),
         {}},
        {"more columns and rows than the grid", 7, 3, QStringLiteral("w\tx\ty\tz\tq\n1\n2\n3\n4"), {}},
        {"empty lines and trailing separators from a hidden column",
         1,
         4,
         QStringLiteral("a\n\nb\t\n,c,"),
         {}},
        {"shorter and longer texts than the cells held",
         3,
         1,
         QStringLiteral("1\tsomething much longer than 3-2\n\t\tmid"),
         {}},
        {"texts the cells hold already", 1, 1, QStringLiteral("1-1\t1-2\n2-1"), {}},
        {"the exact cells win over the text", 3, 1, QStringLiteral("text"),
         CGridClipboard::BuildCells(exact)},
        {"damaged exact cells give way to the text", 5, 3, QStringLiteral("fallback\tx\ty"), oddLength},
        {"a cut block of exact cells gives way to the text", 5, 2, QStringLiteral("cut\nrefused\tz"),
         CGridClipboard::BuildCells(exact).chopped(3)},
        {"wide characters over a read-only cell", 2, 2, QStringLiteral("價格\t数量\n单价,5"), {}},
    };
    // Refused by the owner: (5, 5) before the edit, (6, 2) after it.
    const auto accepts = [](int r, int c) { return !(r == 5 && c == 5) && !(r == 6 && c == 2); };
    m_view->SetBeginEditHook([](int r, int c) { return r == 5 && c == 5 ? -1 : 0; });
    m_view->SetEndEditHook([](int r, int c) { return r == 6 && c == 2 ? -1 : 0; });
    CGridCtrl expected(10, 6, 1, 1);
    for (const Case& k : cases) {
        for (CGridCtrl* g : {&m_grid, &expected}) {
            for (int r = 1; r < 10; ++r) {
                g->SetRowHeight(r, r == 8 ? 0 : kRowHeight);
                for (int c = 1; c < 6; ++c) {
                    g->SetColumnWidth(c, c == 4 ? 0 : kColWidth);
                    g->SetItemText(r, c, QStringLiteral("%1-%2").arg(r).arg(c));
                    g->SetItemState(r, c, r == 2 && c == 3 ? uint32_t(CELLSTATE_READONLY) : 0u);
                }
            }
            g->SetModified(false);
        }
        m_grid.SetSelectedRange(1, 1, 1, 1);
        QMimeData data;
        if (!k.text.isNull())
            data.setText(k.text);
        if (!k.cells.isEmpty())
            data.setData(mime, k.cells);
        CGridClipboard::Rows rows;
        if (k.cells.isEmpty() || !CGridClipboard::ParseCells(k.cells, rows))
            rows = CGridClipboard::ParseText(k.text);
        CCellRange pasted;
        PlaceRows(expected, k.row, k.col, rows, accepts, &pasted);

        QSignalSpy changed(m_view.get(), &CGridView::tableChanged);
        ASSERT_TRUE(m_view->PasteTextAt(k.row, k.col, &data)) << k.name;
        for (int r = 1; r < 10; ++r) {
            for (int c = 1; c < 6; ++c) {
                EXPECT_EQ(m_grid.GetItemText(r, c), expected.GetItemText(r, c))
                    << k.name << " " << r << "," << c;
                EXPECT_EQ(m_grid.GetModified(r, c), expected.GetModified(r, c))
                    << k.name << " " << r << "," << c;
            }
        }
        EXPECT_EQ(changed.count(), expected.GetModified() ? 1 : 0) << k.name;
        EXPECT_EQ(Selection(), pasted) << k.name;
        EXPECT_EQ(m_grid.GetSelectedCount(), int(pasted.Count())) << k.name;
    }

    // A grid that can no longer select: the pasted cells leave the selection, the rest stay.
    m_grid.SetSelectedRange(1, 1, 3, 5);
    m_view->m_bEnableSelection = false;
    QMimeData data;
    data.setText(QStringLiteral("p\tq\tr\ns"));
    ASSERT_TRUE(m_view->PasteTextAt(2, 2, &data));
    const std::vector<CCellID> left = m_grid.GetSelectedCells();
    EXPECT_EQ(left.size(), size_t(15 - 4)); // (2, 2), (2, 3), (2, 5) and (3, 2) pasted
    for (const CCellID& id : {CCellID(2, 2), CCellID(2, 3), CCellID(2, 5), CCellID(3, 2)})
        EXPECT_FALSE(m_grid.IsCellSelected(id.row, id.col)) << id.row << "," << id.col;
    EXPECT_TRUE(m_grid.IsCellSelected(3, 3));
    m_view->m_bEnableSelection = true;
}

TEST_F(GridViewInputTest, TitleTipShowsTextsThatDoNotFit)
{
    m_grid.SetItemText(2, 2, QStringLiteral("a text much wider than forty pixels"));
    m_grid.SetItemText(3, 2, QStringLiteral("ok"));
    QTest::mouseMove(Port(), Centre(3, 2));
    EXPECT_FALSE(m_view->GetTitleTip()->isVisible());
    QTest::mouseMove(Port(), Centre(2, 2));
    EXPECT_TRUE(m_view->GetTitleTip()->isVisible());
    EXPECT_EQ(m_view->GetTitleTip()->Text(), m_grid.GetItemText(2, 2));
    QTest::mouseMove(Port(), Centre(5, 4));
    EXPECT_FALSE(m_view->GetTitleTip()->isVisible());
}
