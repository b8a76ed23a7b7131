#include "FakeMetric.h"
#include "carddata/LedFontMetric.h"
#include "carddata/LedTxtToBmpMulti.h"
#include "carddata/LedTxtToBmpSingle.h"
#include "common/CardDataTestUtil.h"

#include <QSet>
#include <climits>
#include <gtest/gtest.h>

namespace {

// "[AB@0, C@16] [E@0]": each page's lines with their tops.
QString Describe(const QList<CLedTxtToBmpMulti::Page>& pages)
{
    QStringList out;
    for (const auto& page : pages) {
        QStringList lines;
        for (const auto& line : page.lines)
            lines << QStringLiteral("%1@%2").arg(line.text).arg(line.y);
        out << "[" + lines.join(", ") + "]";
    }
    return out.join(" ");
}

// One row of an image: '#' where the pixel is not black.
QString Row(const QImage& image, int y)
{
    QString s;
    for (int x = 0; x < image.width(); ++x)
        s += image.pixel(x, y) == qRgb(0, 0, 0) ? '.' : '#';
    return s;
}

tagTextStyle RedOnBlack(int lineSpacing = 1)
{
    tagTextStyle style;
    style.m_clrBack = 0;
    style.m_clrText = 0x0000FF;
    style.m_nLineSpacing = lineSpacing;
    return style;
}

} // namespace

TEST(TextLayout, BreaksLinesAndPagesWithAFixedMetric)
{
    const FakeMetric metric; // 8 x 16 cells; W is 20 wide
    struct Case
    {
        const char* text;
        int width, height, gap;
        const char* expected;
    } cases[] = {
        {"AB\nC\nE", 64, 16, 0, "[AB@0] [C@0] [E@0]"}, // a page one line high: nothing lost at a page change
        {"A\n\nB", 64, 64, 1, "[A@0, B@18]"},          // an empty line is only one gap high
        {"ABCDEFGHIJ", 32, 32, 0, "[ABCD@0, EFGH@16] [IJ@0]"},
        {"ABCDEFGHIJKLMNOP", 32, 16, 0, "[ABCD@0] [EFGH@0] [IJKL@0] [MNOP@0]"},
        {"ABC\nDEF", 64, 24, 0, "[ABC@0] [DEF@0]"}, // a line that would reach below the page moves on
        {"W", 16, 64, 0, "[W@16]"},                 // wider than the page: an empty line first
        {"A\r\nB", 64, 64, 0, "[A\r@0, B@16]"},     // a carriage return is a character
        {"", 64, 16, 0, "[]"},                      // an empty text: one blank page
        // line spacings from a damaged project: no overflow; lines far above the page stay unseen
        {"A\nB\nC", 64, 16, INT_MAX - 1, "[A@0] [B@0] [C@0]"},
        {"A\nB", 64, 16, INT_MIN, "[A@0, B@-17]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            Describe(CLedTxtToBmpMulti::Layout(QString::fromUtf8(c.text), c.width, c.height, c.gap, metric)),
            QString::fromUtf8(c.expected))
            << c.text;
}

TEST(TextLayout, DrawsPagesInTextOrder)
{
    const FakeMetric metric;
    CLedTxtToBmpMulti multi;
    const QList<QImage> pages = multi.TextToPages("AB\nC", QRect(0, 0, 24, 16), RedOnBlack(), metric);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages[0].size(), QSize(24, 16));
    EXPECT_EQ(Row(pages[0], 0), "#######.###.............");
    EXPECT_EQ(Row(pages[1], 15), "#######.................");
    EXPECT_EQ(pages[0].pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(multi.TextToPages("A\nB", QRect(0, 0, 24, 16), RedOnBlack(INT_MIN), metric).size(), 1);
}

TEST(TextLayout, SlicesCountAndLastSliceWidth)
{
    const FakeMetric metric;
    // "AAAA" is 32 wide: exactly two slices, the last one full; "AAAAi" is 37 wide: three
    // slices, the last holding 5 columns; "A" is narrower than a slice: one slice.
    const struct
    {
        const char* text;
        int slices;
        int last;
    } table[] = {{"AAAA", 2, 16}, {"AAAAi", 3, 5}, {"A", 1, 8}, {"", 1, 16}};
    for (const auto& c : table) {
        CLedTxtToBmpSingle single;
        const QList<QImage> slices = single.TextToSlices(c.text, QRect(0, 0, 16, 16), RedOnBlack(), metric);
        EXPECT_EQ(slices.size(), c.slices) << c.text;
        EXPECT_EQ(single.m_nLastSliceWidth, c.last) << c.text;
    }
    CLedTxtToBmpSingle single;
    const QList<QImage> slices = single.TextToSlices("AAAAi", QRect(0, 0, 16, 16), RedOnBlack(), metric);
    ASSERT_EQ(slices.size(), 3);
    EXPECT_EQ(Row(slices[2], 8),
              "####............"); // 5 columns of text (the last one the gap), then background
}

TEST(TextLayout, SlicesCutCharactersAtTheirEdgesAndCentreTheLine)
{
    const FakeMetric metric;
    CLedTxtToBmpSingle single;
    const QList<QImage> slices = single.TextToSlices("AAA", QRect(0, 0, 12, 20), RedOnBlack(), metric);
    ASSERT_EQ(slices.size(), 2);
    EXPECT_EQ(Row(slices[0], 2), "#######.####");
    EXPECT_EQ(Row(slices[1], 2), "###.#######.");
    // 20 high, 16-high line: y = 20/2 - 16/2 = 2
    EXPECT_EQ(Row(slices[1], 1), "............");
    EXPECT_EQ(Row(slices[1], 17), "###.#######.");
    EXPECT_EQ(Row(slices[1], 18), "............");
}

TEST(TextLayout, ReversedSlicesReverseCharactersNotCodeUnits)
{
    const FakeMetric metric;
    CLedTxtToBmpSingle single;
    const QList<QImage> slices = single.TextToSlicesReversed("AB", QRect(0, 0, 16, 16), RedOnBlack(), metric);
    ASSERT_EQ(slices.size(), 1);
    EXPECT_EQ(Row(slices[0], 0), "###.#######....."); // B (4 wide) first, then A
    EXPECT_EQ(single.m_nLastSliceWidth, 12);

    const QString text = QString::fromUtf8("a\xF0\x9F\x98\x80"
                                           "b"); // a, U+1F600 (a surrogate pair), b
    EXPECT_EQ(CLedTxtToBmpSingle::ReverseCharacters(text), QString::fromUtf8("b\xF0\x9F\x98\x80"
                                                                             "a"));
}

TEST(TextLayout, RealDefaultFontDrawsOnlyTheTwoStyleColours)
{
    tagTextStyle style = RedOnBlack();
    style.m_clrText = 0x00FF00;
    style.m_logFont.lfHeight = -16;
    style.m_logFont.SetFaceName("WenQuanYi Zen Hei Sharp");
    CLedTxtToBmpMulti multi;
    const QList<QImage> pages = multi.TextToPages(QString::fromUtf8("LED 显示屏 Korvelantis 节目 0123456789"),
                                                  QRect(0, 0, 64, 32), style);
    ASSERT_FALSE(pages.isEmpty());
    CLedTxtToBmpSingle single;
    const QList<QImage> slices =
        single.TextToSlices(QString::fromUtf8("单行文字 scroll"), QRect(0, 0, 64, 16), style);
    ASSERT_FALSE(slices.isEmpty());
    QSet<QRgb> colours;
    for (const QList<QImage>* list : {&pages, &slices})
        for (const QImage& image : *list)
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    colours.insert(image.pixel(x, y));
    EXPECT_EQ(colours, (QSet<QRgb>{qRgb(0, 0, 0), qRgb(0, 255, 0)}));

    // A tab or carriage return is drawn where it is measured: the text after it stays
    // inside the measured width (a tab expanded to a tab stop would land far beyond it).
    const CLedFontMetric metric(style.m_logFont);
    for (const char* text : {"A\tB", "A\rB"}) {
        const QList<QImage> one = single.TextToSlices(QString::fromUtf8(text), QRect(0, 0, 128, 16), style);
        ASSERT_EQ(one.size(), 1);
        int right = -1;
        for (int y = 0; y < 16; ++y)
            right = std::max(right, int(Row(one[0], y).lastIndexOf('#')));
        EXPECT_GT(right, metric.CharWidth(U'A')) << text;
        EXPECT_LT(right, metric.TextWidth(QString::fromUtf8(text))) << text;
    }
}
