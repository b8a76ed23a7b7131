/*
 * Shows a grid of 20 rows by 6 columns in a 200 by 150 widget and checks scrolling, hit-testing
 * and painting against positions worked out from rows of 20 pixels and columns of 40. A test
 * changes the grid or calls the view's scroll methods, then reads positions back. For painting,
 * Paint renders the view into an image while the recording cell class appends each draw request to
 * one global list. Paint empties that list first, so it is to be read straight after the call.
 */
#include "tableeditor/GridView.h"

#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <climits>
#include <gtest/gtest.h>

namespace {

struct DrawCall
{
    // As passed to Draw. The right and bottom of rect are the last pixels inside: a 3-row block
    // starting at 0 ends at 59.
    int row, col;
    RECT rect;
};
// Shared by the tests of this fixture. Drawing outside Paint, such as the grab of the viewport,
// goes through the same cell class and may leave entries here.
std::vector<DrawCall> g_draws;

// A cell that records where it was asked to draw.
class CCountingCell : public CGridCell
{
    KORV_DECLARE_RUNTIME(CCountingCell)
public:
    bool Draw(QPainter* p, int row, int col, RECT rect, bool erase) override
    {
        g_draws.push_back({row, col, rect});
        return CGridCell::Draw(p, row, col, rect, erase);
    }
};
KORV_IMPLEMENT_GRIDCELL(CCountingCell, CGridCell)

constexpr int kRowHeight = 20, kColWidth = 40;

class GridViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Comes before the row and column counts, so that the cells made for them can be of the
        // recording type.
        m_grid.SetDefaultCellType(RUNTIME_CLASS(CCountingCell));
        m_grid.SetRowCount(20);
        m_grid.SetColumnCount(6);
        m_grid.SetFixedRowCount(1);
        m_grid.SetFixedColumnCount(1);
        for (int r = 0; r < 20; ++r)
            m_grid.SetRowHeight(r, kRowHeight);
        for (int c = 0; c < 6; ++c)
            m_grid.SetColumnWidth(c, kColWidth);
        m_view = std::make_unique<CGridView>(&m_grid);
        m_view->setFrameShape(QFrame::NoFrame);
        // The contents are 6 x 40 = 240 by 20 x 20 = 400 pixels, larger than the widget both ways,
        // so both scroll bars start out shown.
        m_view->resize(200, 150);
        m_view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_view.get()));
        m_view->ResetScrollBars();
    }
    // The view works on a pointer to m_grid, so it is destroyed while the grid is still there.
    void TearDown() override { m_view.reset(); }

    QImage Paint()
    {
        QImage img(m_view->viewport()->size(), QImage::Format_RGB32);
        // A new QImage holds undefined pixels; after the fill, a spot that nothing painted reads
        // as black.
        img.fill(Qt::black);
        QPainter p(&img);
        g_draws.clear();
        m_view->OnDraw(p, img.rect());
        return img;
    }

    CGridCtrl m_grid;
    std::unique_ptr<CGridView> m_view;
};

} // namespace

TEST_F(GridViewTest, ScrollRangesFollowTheContents)
{
    EXPECT_TRUE(m_view->IsVScrollBarShown());
    // The bar covers the rows below the heading, and its maximum is their last pixel: 19 x 20 - 1
    // = 379.
    EXPECT_EQ(m_view->GetVScrollMax(), 19 * kRowHeight - 1);
    m_grid.SetRowCount(5);
    EXPECT_FALSE(m_view->IsVScrollBarShown());
    EXPECT_EQ(m_view->GetVScrollMax(), 0);
    m_grid.SetRowHeight(3, 400);
    EXPECT_TRUE(m_view->IsVScrollBarShown());
    // The height is now 4 x 20 + 400 = 480, which gives 480 - 20 - 1 = 459.
    EXPECT_EQ(m_view->GetVScrollMax(), int(m_grid.GetVirtualHeight()) - kRowHeight - 1);
    // Six columns of 40 do not fit in 200 pixels: the horizontal bar shows.
    EXPECT_TRUE(m_view->IsHScrollBarShown());
    EXPECT_EQ(m_view->GetHScrollMax(), 5 * kColWidth - 1);
}

TEST_F(GridViewTest, LinesPagesAndWheelSteps)
{
    m_view->OnVScroll(SB_LINEDOWN);
    EXPECT_EQ(m_view->GetScrollPos32(true), kRowHeight);
    EXPECT_EQ(m_view->GetTopLeftNonFixedCell(), CCellID(2, 1));
    m_view->OnVScroll(SB_LINEUP);
    EXPECT_EQ(m_view->GetScrollPos32(true), 0);

    m_grid.m_nRowsPerWheelNotch = 3;
    // An angle delta of 120 is one wheel notch, so three rows per notch move the view by 60
    // pixels.
    QWheelEvent down(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(m_view->viewport(), &down);
    EXPECT_EQ(m_view->GetScrollPos32(true), 3 * kRowHeight);
    QWheelEvent up(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(m_view->viewport(), &up);
    EXPECT_EQ(m_view->GetScrollPos32(true), 0);

    // A negative row count makes a notch scroll a page: the viewport's height less the heading
    // row.
    m_grid.m_nRowsPerWheelNotch = -1;
    m_view->OnMouseWheel(-120);
    EXPECT_EQ(m_view->GetScrollPos32(true), m_view->viewport()->height() - kRowHeight);

    // The bar's own steps go by rows too.
    m_view->OnVScroll(SB_TOP);
    m_view->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(m_view->GetScrollPos32(true), kRowHeight);
}

TEST_F(GridViewTest, HiddenColumnIsSkippedByLineScrolling)
{
    // With column 1 hidden, six columns would leave 4 x 40 = 160 pixels to scroll in a room of at
    // most 160. Twelve give the bar a real range.
    m_grid.SetColumnCount(12);
    for (int c = 6; c < 12; ++c)
        m_grid.SetColumnWidth(c, kColWidth);
    m_grid.SetColumnWidth(1, 0);
    m_view->OnHScroll(SB_LINERIGHT);
    EXPECT_EQ(m_view->GetScrollPos32(false), kColWidth);
    // The step of 40 pixels is the width of column 2, the first one visible, so column 3 comes to
    // the left edge.
    EXPECT_EQ(m_view->GetTopLeftNonFixedCell().col, 3);
}

TEST_F(GridViewTest, CellFromPointOverMergedBlockIsTheOwner)
{
    m_grid.MergeCells(2, 2, 3, 3);
    // The block covers x 80 to 159 and y 40 to 79. The points lie near its first pixel, on its
    // last pixel, and in the covered cell (2, 3).
    const QPoint inside[] = {{2 * kColWidth + 1, 2 * kRowHeight + 1},
                             {4 * kColWidth - 1, 4 * kRowHeight - 1},
                             {3 * kColWidth + 5, 2 * kRowHeight + 5}};
    for (QPoint pt : inside)
        EXPECT_EQ(m_view->GetCellFromPoint(pt), CCellID(2, 2)) << pt.x() << "," << pt.y();
    EXPECT_EQ(m_view->GetCellFromPoint(QPoint(5, 5)), CCellID(0, 0));
    EXPECT_EQ(m_view->GetCellFromPoint(QPoint(5, 5), false), CCellID());
    EXPECT_EQ(m_view->GetCellFromPoint(QPoint(1, 45)), CCellID(2, 0));
    QRect rc;
    ASSERT_TRUE(m_view->GetCellRect(2, 2, &rc));
    EXPECT_EQ(rc, QRect(2 * kColWidth, 2 * kRowHeight, 2 * kColWidth, 2 * kRowHeight));
}

TEST_F(GridViewTest, BlockWhoseOwnerScrolledOutIsDrawnWholeOnce)
{
    m_grid.MergeCells(2, 1, 4, 2);
    m_grid.GetCell(2, 1)->SetBackClr(RGB(255, 0, 0));
    m_view->OnVScroll(SB_LINEDOWN);
    m_view->OnVScroll(SB_LINEDOWN); // row 3 is now the first row under the heading
    ASSERT_EQ(m_view->GetTopLeftNonFixedCell(), CCellID(3, 1));

    const QImage img = Paint();
    int ownerDraws = 0;
    for (const DrawCall& d : g_draws) {
        EXPECT_FALSE(d.row == 3 && d.col == 1) << "covered cell drawn itself";
        if (d.row == 2 && d.col == 1) {
            // Row 3 sits at y 20, so the block's own top is at 0, behind the heading.
            ++ownerDraws;
            // Whole block: starts a row above the heading's bottom, spans 2 x 3 cells.
            EXPECT_EQ(d.rect.top, kRowHeight - kRowHeight);
            EXPECT_EQ(d.rect.left, kColWidth);
            EXPECT_EQ(d.rect.right, 3 * kColWidth - 1);
            EXPECT_EQ(d.rect.bottom, kRowHeight + 2 * kRowHeight - 1);
        }
    }
    EXPECT_EQ(ownerDraws, 1);
    // The block's visible part is red; the heading row drawn over it keeps its own colours.
    EXPECT_EQ(img.pixel(kColWidth + 10, kRowHeight + 5), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(2 * kColWidth + 10, kRowHeight * 2 + 5), qRgb(255, 0, 0));
    // The block's rectangle reaches up to y 0, so this holds only if the heading is painted after
    // the block.
    EXPECT_NE(img.pixel(kColWidth + 10, 5), qRgb(255, 0, 0));
}

TEST_F(GridViewTest, PaintingDoesNotCrashAndEnsureVisibleScrolls)
{
    m_grid.MergeCells(1, 1, 2, 2);
    m_grid.SetItemText(1, 1, QStringLiteral("block"));
    m_grid.SetFocusCell(1, 1);
    m_grid.SetSelectedRange(3, 3, 4, 4);
    m_grid.SetGridLines(GVL_HORZ);
    QImage img = m_view->viewport()->grab().toImage();
    EXPECT_FALSE(img.isNull());

    EXPECT_FALSE(m_view->IsCellVisible(19, 5));
    m_view->EnsureVisible(19, 5);
    EXPECT_TRUE(m_view->IsCellVisible(19, 5));
    QRect rc;
    ASSERT_TRUE(m_view->GetCellRect(19, 5, &rc));
    // Being visible is not enough: the cell's bottom edge must also lie inside the viewport.
    EXPECT_LE(rc.bottom(), m_view->viewport()->rect().bottom());
    img = m_view->viewport()->grab().toImage();
    EXPECT_FALSE(img.isNull());

    m_grid.DeleteAllItems();
    Paint();
    EXPECT_TRUE(g_draws.empty());
}

TEST_F(GridViewTest, HugeSizesPaintAndScroll)
{
    // Two such sizes added to the other columns and rows exceed the range of int, so positions
    // must be summed in a wider type.
    m_grid.SetColumnWidth(2, INT_MAX);
    m_grid.SetRowHeight(2, INT_MAX);
    m_grid.MergeCells(2, 2, 5, 5);
    Paint();
    EXPECT_EQ(m_view->GetCellFromPoint(QPoint(150, 100)), CCellID(2, 2));
    m_view->OnVScroll(SB_BOTTOM);
    m_view->OnHScroll(SB_PAGERIGHT);
    Paint();
    // The 17 rows after the huge one take 340 pixels, more than the viewport, so at the bottom row
    // 2 is wholly scrolled out.
    EXPECT_GE(m_view->GetTopLeftNonFixedCell().row, 3); // past the huge row
}
