/*
 * Paints small grids, built in memory or read back from a temporary folder, into page images and
 * checks single pixels, colour counts, page counts and page ranges. Build sets up the headings and
 * the data sizes; a test then colours, fills or merges cells and passes the grid or its path to
 * CGridDecode::Decode with a page size. Pages come back either through a callback, first page
 * first, or in a deque with the last page at the front, so indexes into the deque run backwards.
 */
#include "tables/GridDecode.h"
#include "platform/GdiDraw.h"
#include "tables/GridCtrl.h"

#include <QTemporaryDir>
#include <climits>
#include <gtest/gtest.h>

namespace {

// The alpha byte is 0xFF in all four because pixel() reports an opaque alpha for a page without
// transparency and the comparisons take all 32 bits.
constexpr QRgb kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kWhite = 0xFFFFFFFF, kBlack = 0xFF000000;

// A table with a fixed heading row and column; data rows and columns of the given sizes.
void Build(CGridCtrl& grid, const std::vector<int>& heights, const std::vector<int>& widths)
{
    // The counts include the headings, so heights of {10, 10} give three rows with the data in
    // rows 1 and 2. They are set before the sizes because the size setters address rows and
    // columns by index.
    grid.SetRowCount(int(heights.size()) + 1);
    grid.SetColumnCount(int(widths.size()) + 1);
    grid.SetFixedRowCount(1);
    grid.SetFixedColumnCount(1);
    grid.SetRowHeight(0, 15);
    grid.SetColumnWidth(0, 50);
    for (size_t i = 0; i < heights.size(); ++i)
        grid.SetRowHeight(int(i) + 1, heights[i]);
    for (size_t i = 0; i < widths.size(); ++i)
        grid.SetColumnWidth(int(i) + 1, widths[i]);
    grid.m_nGridColor = 1;
    grid.m_nBackColor = 3;
}

// Both ends of the rectangle are inclusive: QRect(0, 0, 10, 30) covers x 0 to 9 and y 0 to 29. It
// must lie inside the image. A pixel counts on an exact match only, so blended edge pixels of text
// are left out.
int CountColour(const QImage& img, QRgb colour, QRect where)
{
    int n = 0;
    for (int y = where.top(); y <= where.bottom(); ++y)
        for (int x = where.left(); x <= where.right(); ++x)
            n += img.pixel(x, y) == colour;
    return n;
}

} // namespace

// Many rows on a small area: one page per row, handed over one at a time in the format asked
// for, and no more than the limit by count or by bytes.
TEST(GridDecodeTest, PagesAreHandedOverOneByOneUpToTheLimit)
{
    CGridCtrl grid;
    // Each row is 10 high and the page only 8, so no two rows share a page. The first row does not
    // fit either, which puts one empty page before it: 1 + 3000 = 3001 pages.
    Build(grid, std::vector<int>(3000, 10), {6});
    struct Case
    {
        int maxPages;
        qint64 maxBytes;
        int handed;
    };
    // A page takes 8 * 8 * 2 = 128 bytes. The first case stops at the count, the second at 896 /
    // 128 = 7, and in the third all 3001 pages need 384128 bytes, below both limits.
    const Case cases[] = {
        {100, qint64(1) << 30, 100},
        {10000, 8 * 16 * 7, 7},         // seven pages of 8 x 8 at two bytes a pixel
        {10000, qint64(1) << 30, 3001}, // all: an empty first page, then one per row
    };
    for (const Case& c : cases) {
        CGridDecode decode;
        decode.SetPageLimits(c.maxPages, c.maxBytes);
        int pages = 0;
        bool allSmall = true;
        decode.Decode(grid, QSize(8, 8), QImage::Format_RGB555, [&](QImage&& page) {
            ++pages;
            allSmall = allSmall && page.size() == QSize(8, 8) && page.format() == QImage::Format_RGB555;
        });
        EXPECT_EQ(pages, c.handed) << c.maxPages << " " << c.maxBytes;
        EXPECT_EQ(decode.PagesLeftOut(), 3001 - c.handed);
        EXPECT_TRUE(allSmall);
    }
    // A page of 1024 x 256 takes 512 KiB at two bytes a pixel and 1 MiB at four, so both results
    // come to 256 MiB in total. A page of no size uses no bytes, and the count limit alone
    // applies.
    EXPECT_EQ(CGridDecode::PageLimit(QSize(1024, 256), QImage::Format_RGB555), 512);
    EXPECT_EQ(CGridDecode::PageLimit(QSize(1024, 256), QImage::Format_RGB32), 256);
    EXPECT_EQ(CGridDecode::PageLimit(QSize(0, 0), QImage::Format_RGB32), CGridDecode::kMaxPages);
}

// The pages at 16 bits keep what the card reads of each pixel: the top bit of red and green.
TEST(GridDecodeTest, SixteenBitPagesKeepTheLitBits)
{
    CGridCtrl grid;
    Build(grid, {12, 12, 12}, {20, 20});
    const COLORREF colours[] = {RGB(127, 128, 0),   RGB(128, 127, 255), RGB(120, 135, 7),
                                RGB(255, 255, 255), RGB(0, 0, 0),       RGB(131, 124, 60)};
    int i = 0;
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 2; ++c) {
            // The index moves on between the two calls, so a cell's text has the colour of the
            // next cell's background. The last cell takes its text colour from entry 6 % 6 = 0.
            grid.GetCell(r, c)->SetBackClr(colours[i++ % 6]);
            grid.GetCell(r, c)->SetTextClr(colours[i % 6]);
            grid.SetItemText(r, c, QStringLiteral("W8"));
        }
    std::deque<QImage> wide;
    CGridDecode().Decode(grid, QSize(40, 20), wide);
    std::vector<QImage> narrow;
    CGridDecode().Decode(grid, QSize(40, 20), QImage::Format_RGB555, [&](QImage&& page) {
        narrow.push_back(page.convertToFormat(QImage::Format_RGB32));
    });
    ASSERT_EQ(narrow.size(), wide.size());
    for (size_t n = 0; n < narrow.size(); ++n) {
        const QImage& a = wide[wide.size() - 1 - n]; // the deque holds the last page first
        // The mask 0x808000 picks bit 23, the top of red, and bit 15, the top of green. Blue is
        // not compared.
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                ASSERT_EQ(a.pixel(x, y) & 0x808000u, narrow[n].pixel(x, y) & 0x808000u)
                    << n << " " << x << "," << y;
    }
}

// PaginateRows works on plain heights, without a grid. It starts at the index given as first, so
// the heading height at index 0 takes no room. End rows are inclusive, and an empty page ends one
// row before its start, as in {1, 0}.
TEST(GridDecodeTest, PaginationOverRowHeights)
{
    using R = CGridDecode::_tagPageIndexRange;
    struct Case
    {
        std::vector<int> heights;
        int first;
        int height;
        std::vector<std::pair<int, int>> pages;
    };
    // In the first case 20 + 20 = 40 fits into 50 and a third row would make 60. A first row of 80
    // closes an empty page before it, while a tall row further on, 70 after 30, just starts its
    // own page. An exact fit counts as fitting: 20 + 44 = 64. Without data rows there is still one
    // empty page. Rows of height 0 take no room, so 0 + 0 + 64 share a page and the last row of 1
    // starts another.
    const Case cases[] = {
        {{15, 20, 20, 20}, 1, 50, {{1, 2}, {3, 3}}},
        {{15, 80}, 1, 64, {{1, 0}, {1, 1}}},
        {{15, 30, 70, 10}, 1, 64, {{1, 1}, {2, 2}, {3, 3}}},
        {{15, 20, 44}, 1, 64, {{1, 2}}},
        {{15}, 1, 64, {{1, 0}}},
        {{}, 0, 64, {{0, -1}}},
        {{15, 0, 0, 64, 1}, 1, 64, {{1, 3}, {4, 4}}},
    };
    for (const Case& c : cases) {
        const std::vector<R> pages = CGridDecode::PaginateRows(c.heights, c.first, c.height);
        ASSERT_EQ(pages.size(), c.pages.size());
        for (size_t i = 0; i < pages.size(); ++i) {
            EXPECT_EQ(pages[i].nStartRow, c.pages[i].first) << i;
            EXPECT_EQ(pages[i].nEndRow, c.pages[i].second) << i;
            EXPECT_EQ(pages[i].nReserved, 0);
        }
    }
}

TEST(GridDecodeTest, SmallTableIsPixelExact)
{
    CGridCtrl grid;
    Build(grid, {10, 10}, {20, 20});
    grid.GetCell(1, 1)->SetBackClr(RGB(255, 0, 0));
    CGridDecode decode;
    std::deque<QImage> pages;
    ASSERT_EQ(decode.Decode(grid, QSize(60, 30), pages), 1);
    ASSERT_EQ(pages.size(), 1u);
    const QImage& page = pages.front();
    ASSERT_EQ(page.size(), QSize(60, 30));
    // The table (40 wide) is centred: x = 10 .. 50, lines shared by neighbours.
    struct P
    {
        int x, y;
        QRgb colour;
    };
    // The cells fill the pixels between the lines: the first column covers x 11 to 29, with lines
    // at 10 and 30. The closing lines at x = 50 and y = 20 lie just beyond the 40 x 20 area of the
    // cells, and the background starts after them.
    const P expected[] = {
        {20, 5, kRed},    {11, 1, kRed},    {29, 9, kRed},                     // red really red
        {10, 5, kGreen},  {30, 5, kGreen},  {50, 5, kGreen},  {20, 0, kGreen}, // grid lines
        {20, 10, kGreen}, {20, 20, kGreen}, {40, 20, kGreen}, {50, 20, kGreen},
        {40, 5, kWhite},  {20, 15, kWhite}, {31, 11, kWhite}, {49, 19, kWhite}, // default cells
        {9, 5, kBlack},   {51, 5, kBlack},  {20, 21, kBlack}, {0, 0, kBlack},   // background
    };
    for (const P& p : expected)
        EXPECT_EQ(page.pixel(p.x, p.y), p.colour) << p.x << "," << p.y;
    // The heading row and column never appear: nothing drawn at the heading's width.
    EXPECT_EQ(CountColour(page, kWhite, QRect(0, 0, 10, 30)), 0);
}

TEST(GridDecodeTest, TextIsDrawnInTheCellsColourAndLiterally)
{
    CGridCtrl grid;
    Build(grid, {20}, {40});
    grid.SetItemText(1, 1, QStringLiteral("&&"));
    grid.GetCell(1, 1)->SetTextClr(RGB(0, 0, 255));
    CGridDecode decode;
    std::deque<QImage> pages;
    decode.Decode(grid, QSize(40, 20), pages);
    ASSERT_EQ(pages.size(), 1u);
    const int blue = CountColour(pages.front(), 0xFF0000FF, QRect(1, 1, 38, 18));
    EXPECT_GT(blue, 0);

    // The same text as one ampersand draws fewer pixels: "&&" is not turned into "&".
    grid.SetItemText(1, 1, QStringLiteral("&"));
    std::deque<QImage> single;
    CGridDecode().Decode(grid, QSize(40, 20), single);
    // If the doubled sign were read as an escaped one, both texts would draw the same glyph and
    // the counts would be equal.
    EXPECT_LT(CountColour(single.front(), 0xFF0000FF, QRect(1, 1, 38, 18)), blue);
}

TEST(GridDecodeTest, PagesComeHeadLastAndRowsSplit)
{
    CGridCtrl grid;
    Build(grid, {20, 20, 20}, {30});
    grid.GetCell(3, 1)->SetBackClr(RGB(255, 0, 0));
    CGridDecode decode;
    std::deque<QImage> pages;
    decode.Decode(grid, QSize(30, 50), pages);
    ASSERT_EQ(pages.size(), 2u);
    ASSERT_EQ(decode.GetPageRanges().size(), 2u);
    EXPECT_EQ(decode.GetPageRanges()[0].nStartRow, 1);
    EXPECT_EQ(decode.GetPageRanges()[0].nEndRow, 2);
    EXPECT_EQ(decode.GetPageRanges()[1].nStartRow, 3);
    // The head is the last page: row 3, red, at the top.
    EXPECT_EQ(pages.front().pixel(15, 10), kRed);
    EXPECT_EQ(pages.back().pixel(15, 10), kWhite);
    EXPECT_EQ(pages.back().pixel(15, 30), kWhite);
    EXPECT_EQ(pages.front().pixel(15, 30), kBlack);
}

TEST(GridDecodeTest, TallFirstRowGivesEmptyPageThenCutRow)
{
    CGridCtrl grid;
    Build(grid, {80}, {30});
    CGridDecode decode;
    std::deque<QImage> pages;
    decode.Decode(grid, QSize(30, 64), pages);
    ASSERT_EQ(pages.size(), 2u);
    const QImage& first = pages.back();
    const QImage& second = pages.front();
    EXPECT_EQ(CountColour(first, kWhite, first.rect()), 0);
    // White on the last pixel line also shows that no closing line is drawn where a row runs on
    // past the page.
    EXPECT_EQ(second.pixel(15, 63), kWhite); // cut at the page edge
}

TEST(GridDecodeTest, MergedBlockSplitAcrossTwoPages)
{
    CGridCtrl grid;
    Build(grid, {10, 10, 10}, {30});
    // The arguments are first row, first column, last row, last column. Rows 1 and 2 take 20 of
    // the 25 pixels, so the page break falls inside the block, between rows 2 and 3.
    grid.MergeCells(2, 1, 3, 1);
    grid.GetCell(2, 1)->SetBackClr(RGB(255, 0, 0));
    CGridDecode decode;
    std::deque<QImage> pages;
    decode.Decode(grid, QSize(30, 25), pages);
    ASSERT_EQ(pages.size(), 2u);
    const QImage& page1 = pages.back();
    const QImage& page2 = pages.front();
    // Page 1: row 1 white, the block over row 2 only, closed by a line at y = 20.
    EXPECT_EQ(page1.pixel(15, 5), kWhite);
    EXPECT_EQ(page1.pixel(15, 15), kRed);
    EXPECT_EQ(page1.pixel(15, 20), kGreen);
    EXPECT_EQ(page1.pixel(15, 22), kBlack);
    // Page 2: the block continues over row 3 in the owner's colour.
    EXPECT_EQ(page2.pixel(15, 0), kGreen);
    EXPECT_EQ(page2.pixel(15, 5), kRed);
    EXPECT_EQ(page2.pixel(15, 10), kGreen);
    EXPECT_EQ(page2.pixel(15, 15), kBlack);
}

TEST(GridDecodeTest, BlockTallerThanThePageIsCutNotDropped)
{
    CGridCtrl grid;
    Build(grid, {20, 80, 20}, {30});
    grid.MergeCells(2, 1, 3, 1);
    grid.GetCell(2, 1)->SetBackClr(RGB(255, 0, 0));
    CGridDecode decode;
    std::deque<QImage> pages;
    decode.Decode(grid, QSize(30, 64), pages);
    ASSERT_EQ(pages.size(), 3u); // row 1; row 2 alone; row 3
    EXPECT_EQ(pages[1].pixel(15, 60), kRed);
    EXPECT_EQ(pages[0].pixel(15, 5), kRed); // the rest of the block on the last page
}

TEST(GridDecodeTest, NarrowTableIsCentred)
{
    CGridCtrl grid;
    Build(grid, {10}, {60, 40});
    CGridDecode decode;
    std::deque<QImage> pages;
    decode.Decode(grid, QSize(161, 20), pages);
    // The spare width is 161 - 100 = 61, halved and rounded down to 30. The right edge is 30 + 100
    // + 1, which takes in the closing line, and the rectangle has the height of the page, not the
    // 10 pixels of the row.
    EXPECT_EQ(decode.GetTableRect(), (RECT{30, 0, 131, 20}));
}

TEST(GridDecodeTest, BackgroundPagesAndFailedLoad)
{
    QTemporaryDir dir;
    CGridDecode decode;
    std::deque<QImage> pages;
    QString error;
    // A table that cannot be loaded still gives the return value 1 and one page, so the error text
    // is what tells the failure.
    EXPECT_EQ(decode.Decode(dir.filePath(QStringLiteral("missing.grid")), QSize(20, 10), pages, &error), 1);
    EXPECT_FALSE(error.isEmpty());
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(CountColour(pages.front(), kBlack, pages.front().rect()), 200); // background only

    CGridCtrl red;
    // Index 0 is red. On a black background the black outline could not be told apart.
    red.m_nBackColor = 0;
    std::deque<QImage> redPages;
    CGridDecode().Decode(red, QSize(20, 10), redPages);
    ASSERT_EQ(redPages.size(), 1u);
    EXPECT_EQ(redPages.front().pixel(0, 0), kBlack); // one-pixel black outline
    EXPECT_EQ(redPages.front().pixel(19, 9), kBlack);
    EXPECT_EQ(redPages.front().pixel(1, 1), kRed);
    EXPECT_EQ(redPages.front().pixel(18, 8), kRed);
}

TEST(GridDecodeTest, AreaPositionDoesNotShiftThePages)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.grid"));
    CGridCtrl grid;
    Build(grid, {10, 12}, {20, 20});
    grid.SetItemText(1, 1, QStringLiteral("A"));
    grid.MergeCells(1, 2, 2, 2);
    ASSERT_EQ(grid.SaveGridFile(path), 1);

    std::deque<QImage> card, preview;
    CGridDecode().Decode(path, QSize(60, 30), card);
    CGridDecode().Decode(path, RECT{7, 9, 67, 39}, preview);
    ASSERT_EQ(card.size(), preview.size());
    for (size_t i = 0; i < card.size(); ++i)
        EXPECT_EQ(card[i], preview[i]) << i;
}

TEST(GridDecodeTest, TitleIsDrawnInItsColourOverTheTop)
{
    CGridCtrl grid;
    grid.m_bShowTitle = 1;
    grid.m_nTitleColor = 1;
    grid.m_strTitle = QStringLiteral("HH");
    std::deque<QImage> pages;
    CGridDecode().Decode(grid, QSize(60, 40), pages);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_GT(CountColour(pages.front(), kGreen, QRect(0, 0, 60, 20)), 0);
    EXPECT_EQ(CountColour(pages.front(), kGreen, QRect(0, 30, 60, 10)), 0);
}

// A single-colour screen shows the table's colour indexes (lines, background, title) in red, as
// it shows an area's colours; the grid keeps its own indexes.
TEST(GridDecodeTest, SingleColourScreenDrawsTheColourIndexesRed)
{
    constexpr QRgb kYellow = 0xFFFFFF00;
    CGridCtrl grid;
    Build(grid, {10}, {20}); // green lines on black
    grid.m_bShowTitle = 1;
    grid.m_nTitleColor = 2; // yellow
    grid.m_strTitle = QStringLiteral("HH");
    // The normal run comes first as the control: it shows that green and yellow do appear in these
    // places, so their absence in the second run means something.
    for (bool single : {false, true}) {
        CGridDecode decode;
        decode.SetSingleColour(single);
        std::deque<QImage> pages;
        ASSERT_EQ(decode.Decode(grid, QSize(60, 40), pages), 1);
        ASSERT_EQ(pages.size(), 1u);
        const QImage& page = pages.front();
        EXPECT_EQ(CountColour(page, kGreen, page.rect()) > 0, !single) << single;
        EXPECT_EQ(CountColour(page, kYellow, QRect(0, 0, 60, 12)) > 0, !single) << single;
        EXPECT_EQ(CountColour(page, kRed, QRect(0, 0, 60, 12)) > 0, single) << single; // the title
    }
    EXPECT_EQ(grid.m_nTitleColor, 2);
    EXPECT_EQ(grid.m_nGridColor, 1);
    EXPECT_EQ(grid.m_nBackColor, 3);
}

TEST(GridDecodeTest, HugeSizesStayWithinThePage)
{
    CGridCtrl grid;
    // INT_MAX + INT_MAX does not fit into an int, so adding up the heights or widths of these
    // rows, columns or the block in int would overflow.
    Build(grid, {INT_MAX, INT_MAX, 10}, {INT_MAX, INT_MAX});
    grid.MergeCells(1, 1, 3, 2);
    grid.MergeCells(3, 3, 3, 3);
    grid.GetCell(1, 1)->SetBackClr(RGB(255, 0, 0));
    std::deque<QImage> pages;
    CGridDecode().Decode(grid, QSize(30, 20), pages);
    ASSERT_EQ(pages.size(), 4u); // empty, row 1, row 2, row 3
    EXPECT_EQ(pages[2].pixel(15, 10), kRed);
    EXPECT_EQ(pages[0].pixel(15, 5), kRed); // the block's last row, continued
}
