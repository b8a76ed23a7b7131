/*
 * Checks the bytes CLedTextCardWriter::WriteBody puts in a CLedCardBuffer for a text area, sent
 * either as card-font cells or as drawn frames. Each case starts from TextArea, changes the fields
 * under test and compares a hex dump or the buffer's status. FakeMetric is passed in most tests so
 * that character widths, and with them the expected bytes, do not depend on installed fonts. A
 * body starts with a count, one byte on series 0 and two on series 1 and 2, then each page or
 * frame follows with its own header. Refused bodies must leave the buffer empty.
 */
#include "FakeMetric.h"
#include "carddata/LedTextCardWriter.h"
#include "common/CardDataTestUtil.h"

#include <gtest/gtest.h>

namespace {

using Params = CLedTextCardWriter::Params;

// Effect 1 is no continuous move on either series tested with it, so each frame keeps the full
// stay time. Expected headers therefore begin 01 02 05: effect, speed, stay time.
Params TextArea(const char* text, int width, int height, int series)
{
    Params p;
    p.name = QString::fromUtf8("文本1");
    p.text = QString::fromUtf8(text);
    p.width = width;
    p.height = height;
    p.series = series;
    p.effect = 1; // 静止显示
    p.speed = 2;
    p.stayTime = 5;
    p.colorIndex = 0;
    p.colorMode = 0;
    p.align = 16;
    return p;
}

// A failed write is reported with its status text but does not stop the test, since EXPECT_TRUE is
// not fatal; the caller's comparison still runs.
QString Body(const Params& p, int* lastFrameWidth = nullptr)
{
    CLedCardBuffer buf;
    const FakeMetric metric;
    EXPECT_TRUE(CLedTextCardWriter::WriteBody(buf, p, &metric, lastFrameWidth))
        << qPrintable(buf.StatusText());
    return HexOf(buf);
}

QString Repeat(const char* hex, int times)
{
    QStringList parts;
    for (int i = 0; i < times; ++i)
        parts << hex;
    return parts.join(' ');
}

} // namespace

// A cell takes 16 pixels of width and two bytes, so a 64 x 16 area holds four cells a page. Five
// letters need two pages, and the second is filled up with spaces (00 03). A letter's first byte
// is its code less 0x20: 'A' is 0x41, giving 21. For B0A1 both bytes drop 0xA0 and the low one
// goes first: 01 10.
TEST(TextBody, CharacterModePagesOfCells)
{
    struct Case
    {
        const char* name;
        Params p;
        const char* expected;
    };
    Params cardFont = TextArea("AB", 64, 16, 0);
    cardFont.cardFont = true;
    auto with = [&](const char* text, int series) {
        Params p = cardFont;
        p.text = QString::fromUtf8(text);
        p.series = series;
        return p;
    };
    const Case cases[] = {
        {"two letters, series 0", with("AB", 0), "01 01 02 05 02 00 21 03 22 03 00 03 00 03"},
        {"five letters, series 0", with("ABCDE", 0),
         "02 01 02 05 02 00 21 03 22 03 23 03 24 03 01 02 05 02 00 25 03 00 03 00 03 00 03"},
        {"five letters, series 1", with("ABCDE", 1),
         "02 00 01 02 05 02 00 21 03 22 03 23 03 24 03 01 02 05 02 00 25 03 00 03 00 03 00 03"},
        {"GB2312 B0A1", with("\xE5\x95\x8A", 0), "01 01 02 05 02 00 01 10 00 03 00 03 00 03"},
        // GBK-only U+4E02 (81 40), a line feed and U+1F600 have no cell: spaces
        {"no cell", with("\xE4\xB8\x82\n\xF0\x9F\x98\x80", 0), "01 01 02 05 02 00 00 03 00 03 00 03 00 03"},
        {"empty", with("", 0), "00"},
        {"empty, series 2", with("", 2), "00 00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Body(c.p), c.expected) << c.name;
}

// Lit pixels are 0 bits. 'A' is seven lit columns and a dark gap, 0000 0001, so a row 16 wide is
// 01 FF. Double colour writes each group of eight pixels once per colour; yellow lights both,
// hence 01 01 FF FF.
TEST(TextBody, FrameModeFramesWithHeadersAndPackedPixels)
{
    struct Case
    {
        const char* name;
        Params p;
        QString expected;
        int lastWidth;
    };
    Params s0 = TextArea("A", 16, 16, 0);
    Params s1 = TextArea("A", 16, 16, 1);
    Params shifted = TextArea("A", 16, 16, 0);
    shifted.cardX = 8; // 8 columns of padding before and after
    Params yellow = TextArea("A", 16, 16, 0);
    yellow.colorIndex = 2;
    yellow.colorMode = 1;
    // Reversing puts B (three lit columns and a gap) before A: 0001 0000 0001 1111 is 10 1F, sent
    // as 1F 10 once the pair is swapped. Unreversed, the row is 01 1F, sent as 1F 01.
    Params right = TextArea("AB", 16, 16, 1);
    right.effect = 3; // 向右连移 on series 1: reversed
    Params left = TextArea("AB", 16, 16, 1);
    left.effect = 2; // 向左连移
    Params empty = TextArea("", 16, 16, 1);
    Params pages = TextArea("AB", 16, 16, 0);
    pages.multiLine = true;
    const Case cases[] = {
        {"series 0", s0, "01 01 02 05 00 " + Repeat("01 FF", 16), 8},
        {"series 1 swaps the pairs", s1, "01 00 01 02 05 00 " + Repeat("FF 01", 16), 8},
        {"card x with padding", shifted, "01 01 02 05 00 " + Repeat("FF 01 FF FF", 16), 8},
        {"double colour yellow", yellow, "01 01 02 05 00 " + Repeat("01 01 FF FF", 16), 8},
        {"rightward move reversed", right, "01 00 03 02 05 00 " + Repeat("1F 10", 16), 12},
        {"leftward move", left, "01 00 02 02 05 00 " + Repeat("1F 01", 16), 12},
        {"empty text", empty, "00 00", 16},
        {"multi-line", pages, "01 01 02 05 00 " + Repeat("01 1F", 16), 16},
    };
    for (const Case& c : cases) {
        // Starts at a value no case expects, so a width that was not written shows up. Empty text
        // and multi-line pages report the whole area width, 16, not the width of the text.
        int last = -1;
        EXPECT_EQ(Body(c.p, &last), c.expected) << c.name;
        EXPECT_EQ(last, c.lastWidth) << c.name;
    }
}

// Leftward and upward moves hold on their last frame, rightward and downward ones on their first,
// and other effects on every frame. The move codes are 2 to 5 on series 1 but 3 to 6 on series 0,
// so effect 2 moves on one and stands still on the other.
TEST(TextBody, StayTimeRule)
{
    struct Case
    {
        int series, effect;
        int stays[3];
    } cases[] = {
        {1, 2, {0, 0, 5}}, // 向左连移
        {1, 3, {5, 0, 0}}, // 向右连移
        {1, 4, {0, 0, 5}}, // 向上连移
        {1, 5, {5, 0, 0}}, // 向下连移
        {1, 1, {5, 5, 5}}, // 静止显示
        {0, 3, {0, 0, 5}}, {0, 4, {5, 0, 0}}, {0, 5, {0, 0, 5}},
        {0, 6, {5, 0, 0}}, {0, 2, {5, 5, 5}}, {0, 7, {5, 5, 5}},
    };
    for (const Case& c : cases)
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(CLedTextCardWriter::FrameStayTime(i, 3, c.effect, 5, c.series), c.stays[i])
                << "series " << c.series << " effect " << c.effect << " frame " << i;
    // Three slices of a leftward move on series 1, in the body.
    Params p = TextArea("AAAAAA", 16, 16, 1);
    p.effect = 2;
    const QString body = Body(p);
    const int frame = 4 + 2 * 16; // header and 16 rows of 2 bytes
    const QByteArray bytes = Hex(body.toLatin1());
    ASSERT_EQ(bytes.size(), 2 + 3 * frame);
    // The first 2 skips the count, the second skips effect and speed within the frame header. Six
    // characters of 8 pixels make 48, which is three slices of 16.
    EXPECT_EQ(bytes[2 + 2], 0);
    EXPECT_EQ(bytes[2 + frame + 2], 0);
    EXPECT_EQ(bytes[2 + 2 * frame + 2], 5);
}

// The width limit depends on the mode: a card-font cell needs 16 pixels, while a multi-line page
// needs its widest character, 20 for W. A border of 8 on each side of 16 pixels leaves nothing
// inside, which is refused even when the text is empty.
TEST(TextBody, RefusesAreasThatCannotHoldACharacter)
{
    const FakeMetric metric;
    Params narrow = TextArea("A", 15, 16, 0);
    narrow.cardFont = true;
    Params bordered = TextArea("A", 16, 16, 1);
    bordered.border = 8;                   // as thick as half the area
    Params low = TextArea("A", 64, 12, 1); // lower than the 16-pixel line
    Params thin = TextArea("W", 16, 16, 1);
    thin.multiLine = true; // a page narrower than its widest character
    Params emptyInner = TextArea("", 16, 16, 0);
    emptyInner.border = 8;
    for (const Params& p : {narrow, bordered, low, thin, emptyInner}) {
        CLedCardBuffer buf;
        EXPECT_FALSE(CLedTextCardWriter::WriteBody(buf, p, &metric));
        EXPECT_EQ(buf.Status(), CLedCardBuffer::kStatusAreaTooSmall);
        EXPECT_TRUE(buf.StatusText().contains(p.name)) << qPrintable(buf.StatusText());
        EXPECT_EQ(buf.Size(), 0);
    }
}

TEST(TextBody, RealFontFitsAnAreaAsHighAsItsCharacters)
{
    // A 32-pixel font is taller than 32 pixels with its cell's room above and below, yet
    // its characters fit a 32-high area; one pixel less is refused.
    for (const bool multiLine : {false, true}) {
        for (const int height : {32, 31}) {
            Params p = TextArea("显示屏 LED", 64, height, 1);
            p.multiLine = multiLine;
            // By the LOGFONT convention a negative height asks for the character height, not the
            // cell height, so the cell comes out taller than 32.
            p.logFont.lfHeight = -32;
            p.logFont.SetFaceName("WenQuanYi Zen Hei Sharp");
            CLedCardBuffer buf;
            EXPECT_EQ(CLedTextCardWriter::WriteBody(buf, p), height == 32)
                << "multi-line " << multiLine << ", height " << height << ": "
                << qPrintable(buf.StatusText());
        }
    }
}

// 256 cut to one byte would be 0, an empty body, so series 0 must refuse it and still accept 255.
// Series 1 has two bytes for the count and takes the same text.
TEST(TextBody, PageCountsNeverWrap)
{
    const FakeMetric metric;
    Params p = TextArea("", 16, 16, 0); // one cell a page
    p.cardFont = true;
    p.text = QString(256, 'A');
    CLedCardBuffer s0;
    EXPECT_FALSE(CLedTextCardWriter::WriteBody(s0, p, &metric));
    EXPECT_EQ(s0.Status(), CLedCardBuffer::kStatusTooManyFrames);
    EXPECT_EQ(s0.Size(), 0);

    p.text = QString(255, 'A');
    CLedCardBuffer fits;
    EXPECT_TRUE(CLedTextCardWriter::WriteBody(fits, p, &metric));
    EXPECT_EQ(fits.At(0), 255);

    p.text = QString(256, 'A');
    p.series = 1;
    CLedCardBuffer s1;
    EXPECT_TRUE(CLedTextCardWriter::WriteBody(s1, p, &metric));
    // Five characters of the dump are the first two bytes with their space: 256, low byte first.
    EXPECT_EQ(HexOf(s1).left(5), "00 01");

    // Frames too: 256 slices of one character each.
    Params frames = TextArea("", 8, 16, 0);
    frames.text = QString(256, 'A');
    CLedCardBuffer f0;
    EXPECT_FALSE(CLedTextCardWriter::WriteBody(f0, frames, &metric));
    EXPECT_EQ(f0.Status(), CLedCardBuffer::kStatusTooManyFrames);

    // Three slices of 4 + 32 bytes after the count: 110 bytes fit a buffer of 110; one byte
    // less refuses the body before any slice is drawn, leaving nothing behind.
    const Params slices = TextArea("AAAAAA", 16, 16, 1);
    for (const qsizetype limit : {110, 109}) {
        CLedCardBuffer buf(limit);
        EXPECT_EQ(CLedTextCardWriter::WriteBody(buf, slices, &metric), limit == 110);
        EXPECT_EQ(buf.Size(), limit == 110 ? 110 : 0);
        EXPECT_EQ(buf.Status(), limit == 110 ? 0 : CLedCardBuffer::kStatusDataTooLarge);
    }
}

TEST(TextBody, TextWidthsPastIntAreRefusedNotWrapped)
{
    // Characters 2^29 pixels wide: eight of them sum to 2^32, which an int sum wrapped to 0
    // and sent as an empty body. Summed in 64 bits, the slices are too many to send.
    struct WideMetric : FakeMetric
    {
        int CharWidth(char32_t) const override { return 1 << 29; }
    };
    const WideMetric wide;
    EXPECT_EQ(wide.TextWidth(QString(8, u'W')), qint64(1) << 32);
    EXPECT_EQ(wide.ClampedTextWidth(QString(8, u'W')), CLedTextMetric::kMaxTextWidth);
    for (const int series : {0, 1}) {
        // Each count overflows a 32-bit int differently: 4 gives 2^31, one past the largest value,
        // 8 wraps to 0, and 9 wraps to a plausible 2^29. Even the smallest makes 2^31 / 64 = 2^25
        // slices, too many for a two-byte count as well.
        for (const int count : {4, 8, 9}) {
            Params p = TextArea("", 64, 16, series);
            p.text = QString(count, u'W');
            CLedCardBuffer buf;
            EXPECT_FALSE(CLedTextCardWriter::WriteBody(buf, p, &wide)) << count;
            EXPECT_EQ(buf.Status(), CLedCardBuffer::kStatusTooManyFrames) << count;
            EXPECT_EQ(buf.Size(), 0);
        }
    }
}
