#include "RichTextTestSupport.h"

#include "richtext/PageRenderer.h"
#include "richtext/RtfPaginator.h"
#include "richtext/RtfReader.h"

#include <QBuffer>
#include <QPainter>
#include <QTextDocument>
#include <QTextTable>

#include <gtest/gtest.h>

namespace {

const QRgb kRed = qRgb(255, 0, 0);
const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kWhite = qRgb(255, 255, 255);

// DejaVu Sans at 12 pt on 96 dots per inch: 16 pixel glyphs in 19 pixel lines.
const int kLine = 19;

QByteArray header()
{
    return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss DejaVu Sans;}}{\\colortbl ;\\red255\\green0\\blue0;}"
           "\\pard\\f0\\fs24 ";
}

QByteArray paragraphs(int n)
{
    QByteArray rtf = header();
    for (int i = 0; i < n; ++i)
        rtf += "Line " + QByteArray::number(i) + "\\par ";
    return rtf + "}";
}

// One line whose red highlight covers the whole line box.
QByteArray highlightedLine()
{
    return header() + "\\highlight1 MMMM\\par}";
}

// A paragraph holding only a picture of 8 x 100 pixels, its upper half red, lower half blue.
QByteArray tallPicture(const char* before = "", const char* after = "")
{
    QImage image(8, 100, QImage::Format_RGB32);
    image.fill(kRed);
    for (int y = 50; y < 100; ++y)
        for (int x = 0; x < 8; ++x)
            image.setPixel(x, y, kBlue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return header() + before + "{\\pict\\pngblip\\picw8\\pich100 " + png.toHex() + "}\\par " + after + "}";
}

class Paginator : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { loadTestFont(); }
};

TEST_F(Paginator, CountsPagesOfWholeLines)
{
    struct Case
    {
        int lines;
        int height;
        int pages;
    };
    const Case cases[] = {
        {1, 64, 1},                         // fits on one page
        {3, 64, 1},                         // 57 of 64 rows
        {4, 64, 2}, {7, 64, 3}, {3, 57, 1}, // exactly the page height
        {3, 56, 2}, {2, 10, 2},             // lines taller than the page: one page each
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lines << " lines on " << c.height << " rows");
        int result = 0;
        const auto pages =
            renderRtf(paragraphs(c.lines), 256, c.height, RTF_VALIGN_TOP, 0xFFFFFF, nullptr, &result);
        EXPECT_EQ(result, c.pages);
        ASSERT_EQ(int(pages.size()), c.pages);
        for (const QImage& page : pages) {
            EXPECT_EQ(page.size(), QSize(256, c.height));
            EXPECT_EQ(page.format(), QImage::Format_RGB32);
        }
    }
}

TEST_F(Paginator, NoCharactersGiveNoPages)
{
    for (const QByteArray& rtf : {QByteArray(), QByteArray("{\\rtf1}"), QByteArray("{\\rtf1\\ansi\\par}")}) {
        QBuffer buffer;
        buffer.setData(rtf);
        buffer.open(QIODevice::ReadOnly);
        tagRtfSource source{RTF_SRC_STREAM, &buffer, 0, 0};
        const tagRtfSize size{64, 16};
        RTF_HBITMAP* pages = reinterpret_cast<RTF_HBITMAP*>(0x1);
        int32_t count = -1;
        EXPECT_EQ(RtfToBitmaps(&source, &size, nullptr, &pages, &count, 0), 0) << rtf.constData();
        EXPECT_EQ(pages, nullptr);
        EXPECT_EQ(count, 0);
    }
}

TEST_F(Paginator, PlacesContentByVerticalAlignment)
{
    struct Case
    {
        int valign;
        int height;
        int first; // first row of the line on the page
    };
    const Case cases[] = {
        {RTF_VALIGN_TOP, 64, 0},
        {RTF_VALIGN_CENTER, 64, (64 - kLine) / 2},
        {RTF_VALIGN_BOTTOM, 64, 64 - kLine},
        {7, 64, 0},
        // Content exactly as high as the page sits at 0 whatever the alignment.
        {RTF_VALIGN_TOP, kLine, 0},
        {RTF_VALIGN_CENTER, kLine, 0},
        {RTF_VALIGN_BOTTOM, kLine, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "valign " << c.valign << " height " << c.height);
        const auto pages = renderRtf(highlightedLine(), 128, c.height, c.valign, 0xFFFFFF);
        ASSERT_EQ(pages.size(), 1u);
        const std::vector<int> rows = rowsWithColour(pages[0], kRed);
        ASSERT_EQ(int(rows.size()), kLine);
        EXPECT_EQ(rows.front(), c.first);
        EXPECT_EQ(rows.back(), c.first + kLine - 1);
    }
}

TEST_F(Paginator, PictureTallerThanThePageGetsItsOwnPage)
{
    QTextDocument doc;
    ASSERT_TRUE(readRtf(tallPicture(), &doc));
    RtfPaginator paginator(&doc, QSize(64, 64), QMargins());
    const auto ranges = paginator.measure();
    ASSERT_EQ(ranges.size(), 1u);
    const int ht = ranges[0].m_nHeightTw / 15;
    ASSERT_GE(ht, 100);

    struct Case
    {
        int valign;
        int y; // where the content's top lands
    };
    const Case cases[] = {
        {RTF_VALIGN_TOP, 64 - ht},          // shows the lower part
        {RTF_VALIGN_CENTER, (64 - ht) / 2}, // the middle
        {RTF_VALIGN_BOTTOM, 0},             // the upper part
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "valign " << c.valign);
        EXPECT_EQ(PageRenderer::VerticalOffset(c.valign, 64, ht), c.y);
        const auto pages = renderRtf(tallPicture(), 64, 64, c.valign, 0xFFFFFF);
        ASSERT_EQ(pages.size(), 1u);
        // The picture's red-blue edge is its row 50.
        const int edge = c.y + 50;
        if (edge - 1 >= 0 && edge - 1 < 64) {
            EXPECT_EQ(pages[0].pixel(0, edge - 1), kRed);
        }
        if (edge >= 0 && edge < 64) {
            EXPECT_EQ(pages[0].pixel(0, edge), kBlue);
        }
    }

    // Between two lines of text the picture still gets a page of its own.
    int result = 0;
    renderRtf(tallPicture("above\\par ", "below\\par "), 64, 64, RTF_VALIGN_TOP, 0xFFFFFF, nullptr, &result);
    EXPECT_EQ(result, 3);
}

TEST_F(Paginator, FillsThePageWithTheBackgroundColour)
{
    // 0x00FF0000 is blue as a GDI colour reference.
    auto pages = renderRtf(header() + "x\\par}", 64, 32, RTF_VALIGN_TOP, 0x00FF0000);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].pixel(63, 31), kBlue);

    // Empty paragraphs: the page is all colour.
    pages = renderRtf(header() + "\\par\\par}", 64, 40, RTF_VALIGN_CENTER, 0x0000FF00);
    ASSERT_EQ(pages.size(), 1u);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(pages[0].pixel(x, y), qRgb(0, 255, 0));

    // Text in the background colour shows as the background.
    pages = renderRtf(header() + "\\cf1 MMMM\\par}", 64, 32, RTF_VALIGN_TOP, 0x000000FF);
    ASSERT_EQ(pages.size(), 1u);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(pages[0].pixel(x, y), kRed);
}

// Text without a colour of its own is lit red on a sign's black page, black on any other.
TEST_F(Paginator, AutomaticColourIsRedOnABlackPage)
{
    const struct
    {
        uint32_t page;
        QRgb text;
    } cases[] = {{0x000000, kRed}, {0xFFFFFF, qRgb(0, 0, 0)}, {0xFF0000, qRgb(0, 0, 0)}};
    for (const auto& c : cases) {
        const auto pages = renderRtf(header() + "MMMM\\par}", 64, 32, RTF_VALIGN_TOP, c.page);
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_FALSE(rowsWithColour(pages[0], c.text).empty()) << c.page;
    }
}

TEST_F(Paginator, MarginsShrinkTheTextRectangle)
{
    // No margins and zero margins format into the whole page.
    const tagRtfRect zero{0, 0, 0, 0};
    const auto none = renderRtf(paragraphs(5), 128, 64, RTF_VALIGN_TOP, 0xFFFFFF);
    const auto zeros = renderRtf(paragraphs(5), 128, 64, RTF_VALIGN_TOP, 0xFFFFFF, &zero);
    ASSERT_EQ(none.size(), zeros.size());
    for (size_t i = 0; i < none.size(); ++i)
        EXPECT_EQ(none[i], zeros[i]);

    // Content starts at the margins and is paginated into the height between them.
    const tagRtfRect margins{10, 5, 0, 4};
    auto pages = renderRtf(highlightedLine(), 128, 64, RTF_VALIGN_TOP, 0xFFFFFF, &margins);
    ASSERT_EQ(pages.size(), 1u);
    auto rows = rowsWithColour(pages[0], kRed);
    ASSERT_EQ(int(rows.size()), kLine);
    EXPECT_EQ(rows.front(), 5);
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(pages[0].pixel(x, 10), kWhite);
    pages = renderRtf(highlightedLine(), 128, 64, RTF_VALIGN_BOTTOM, 0xFFFFFF, &margins);
    rows = rowsWithColour(pages[0], kRed);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back(), 64 - 4 - 1);

    int result = 0;
    renderRtf(paragraphs(3), 128, 64, RTF_VALIGN_TOP, 0xFFFFFF, &margins, &result);
    EXPECT_EQ(result, 2); // 57 rows do not fit into 55
}

TEST_F(Paginator, KeepsTableRowsWhole)
{
    // Four one-line rows; the first two cells of rows 2 and 3 are merged vertically.
    QByteArray rtf = header();
    for (int r = 0; r < 4; ++r) {
        rtf += "\\trowd\\trgaph60";
        rtf += r == 2 ? "\\clvmgf" : r == 3 ? "\\clvmrg" : "";
        rtf += "\\clbrdrt\\brdrs\\clbrdrb\\brdrs\\cellx1500\\cellx3000\\pard\\intbl R" +
               QByteArray::number(r) + "\\cell x\\cell\\row ";
    }
    rtf += "\\pard after\\par}";
    QTextDocument doc;
    ASSERT_TRUE(readRtf(rtf, &doc));
    RtfPaginator paginator(&doc, QSize(256, 30), QMargins());
    const auto ranges = paginator.measure();
    QTextTable* table = nullptr;
    for (QTextFrame* frame : doc.rootFrame()->childFrames())
        table = qobject_cast<QTextTable*>(frame);
    ASSERT_NE(table, nullptr);
    // A page per row, the merged rows together on one page, then the paragraph.
    ASSERT_EQ(ranges.size(), 4u);
    EXPECT_EQ(ranges[0].m_cpFirst, table->cellAt(0, 0).firstPosition());
    EXPECT_EQ(ranges[1].m_cpFirst, table->cellAt(1, 0).firstPosition());
    EXPECT_EQ(ranges[2].m_cpFirst, table->cellAt(2, 0).firstPosition());
    EXPECT_GT(ranges[2].m_nHeightTw / 15, 30);
    EXPECT_GT(ranges[3].m_cpFirst, table->lastPosition());
    for (const RtfPageRange& r : ranges)
        EXPECT_EQ(r.m_nPage, &r - &ranges[0]);
}

} // namespace
