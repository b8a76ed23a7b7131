#include "carddata/LedBitmapList.h"
#include "carddata/LedCardBuffer.h"
#include "carddata/LedPlayListCardWriter.h"
#include "common/CardDataTestUtil.h"

#include <gtest/gtest.h>
#include <map>

namespace {

using W = CLedPlayListCardWriter;

// Frames by entry path: "n:c" gives n frames of 16 x 1 pixels, frame i lit at pixel i (R)
// or all dark (c '.'); "bad:n" gives n dark frames and a reading error.
class FakeSource : public W::IFrameSource
{
public:
    QList<QImage> RenderEntry(int, const W::Entry& e, int width, int height, QString* error) override
    {
        ++calls;
        sizes.append(QSize(width, height));
        const QStringList parts = e.path.split(u':');
        const int n = parts.value(1).toInt();
        QList<QImage> frames;
        for (int i = 0; i < n; ++i) {
            QImage f(width, height, QImage::Format_RGB32);
            f.fill(Qt::black);
            if (parts[0] != u"bad")
                f.setPixel(i % width, 0, qRgb(255, 0, 0));
            frames.append(f);
        }
        if (parts[0] == u"bad")
            *error = QStringLiteral("cannot read");
        if (parts[0] == u"cut") // a table cut at the page limit
            *error = CLedBitmapList::TablePagesCutReason(n);
        return frames;
    }
    int calls = 0;
    QList<QSize> sizes;
};

W::Params Area(int series, bool animation, QList<W::Entry> entries, int model = 16)
{
    W::Params p;
    p.name = QStringLiteral("图片1");
    p.animation = animation;
    p.entries = std::move(entries);
    p.width = 16;
    p.height = 1;
    p.series = series;
    p.cardModel = model;
    p.align = 16;
    return p;
}

W::Entry E(const char* path, int effect, int speed, int stay)
{
    W::Entry e;
    e.path = QString::fromLatin1(path);
    e.effect = effect;
    e.speed = speed;
    e.stayTime = stay;
    return e;
}

QString Body(const W::Params& p, CLedCardBuffer* out = nullptr)
{
    CLedCardBuffer buf;
    FakeSource src;
    W::WriteBody(buf, p, src);
    if (out)
        *out = buf;
    return HexOf(buf);
}

} // namespace

// Frame pixels on series 0 (16 x 1, single colour): lit pixel i as a 0 bit, row in order;
// on series 1 and 2 the two bytes of a row trade places.
TEST(PlayListWriter, PictureEntriesOldestFirstWithTheirFramesInOrder)
{
    // Series 1: count 5 as two bytes; the older entry's 2 frames, then the newer entry's 3.
    // Effect 1 (static display) is no continuous move: every frame stays.
    const W::Params p = Area(1, false, {E("a:2", 1, 7, 9), E("b:3", 2, 3, 4)});
    EXPECT_EQ(Body(p), HexOf(Hex("05 00"
                                 "01 07 09 00 FF 7F"
                                 "01 07 09 00 FF BF"
                                 // effect 2 is the leftward continuous move on series 1: 0, 0, stay
                                 "02 03 00 00 FF 7F"
                                 "02 03 00 00 FF BF"
                                 "02 03 04 00 FF DF")));
}

TEST(PlayListWriter, StayTimesFollowTheEffectRulesPerSeries)
{
    struct Case
    {
        int series;
        int effect;
        const char* stays; // stay byte of each of three frames, stay time 9
    } const cases[] = {
        {0, 3, "00 00 09"}, // leftward move on series 0
        {0, 4, "09 00 00"}, // rightward move: stays on its first frame
        {0, 6, "09 00 00"}, // downward move
        {0, 2, "09 09 09"}, // quick display
        {1, 3, "09 00 00"}, // rightward on series 1
        {2, 5, "09 00 00"}, // downward on series 2
        {2, 4, "00 00 09"}, // upward on series 2
        {1, 0, "09 09 09"},
    };
    for (const Case& c : cases) {
        CLedCardBuffer buf;
        FakeSource src;
        ASSERT_TRUE(W::WriteBody(buf, Area(c.series, false, {E("a:3", c.effect, 0, 9)}), src));
        const int head = c.series == 0 ? 1 : 2;
        QByteArray stays;
        for (int i = 0; i < 3; ++i)
            stays.append(char(buf.At(head + i * 6 + 2)));
        EXPECT_EQ(HexOf(stays), c.stays) << "series " << c.series << " effect " << c.effect;
    }
}

TEST(PlayListWriter, CountWidthPerKindSeriesAndModel)
{
    struct Case
    {
        bool animation;
        int series;
        int model;
        int countBytes;
    } const cases[] = {
        {false, 0, 12, 1}, {true, 0, 12, 2}, {true, 0, 13, 2},  {true, 0, 5, 1},
        {false, 1, 16, 2}, {true, 1, 16, 2}, {false, 2, 20, 2}, {true, 2, 20, 2},
    };
    for (const Case& c : cases) {
        const W::Params p = Area(c.series, c.animation, {E("a:1", 0, 0, 0)}, c.model);
        CLedCardBuffer buf;
        Body(p, &buf);
        EXPECT_EQ(buf.Size(), c.countBytes + 4 + 2) << c.animation << " " << c.series << " " << c.model;
        EXPECT_EQ(buf.At(0), 1);
    }
}

TEST(PlayListWriter, AnimationSpeedAndStayBytes)
{
    // Speed (s + 1) x 5, saturated at 255; the stay time on every frame.
    const W::Params p = Area(0, true, {E("a:2", 6, 10, 3), E("b:1", 2, 63, 7), E("c:1", 2, 50, 0)}, 5);
    EXPECT_EQ(Body(p), HexOf(Hex("04"
                                 "06 37 03 00 7F FF"
                                 "06 37 03 00 BF FF"
                                 "02 FF 07 00 7F FF"
                                 "02 FF 00 00 7F FF")));
}

TEST(PlayListWriter, EmptyListAndRefusedCounts)
{
    EXPECT_EQ(Body(Area(0, false, {})), "00");
    EXPECT_EQ(Body(Area(1, false, {})), "00 00");

    // 256 frames do not fit series 0's one-byte count: refused with a status naming the area.
    CLedCardBuffer buf;
    Body(Area(0, false, {E("a:200", 0, 0, 0), E("b:56", 0, 0, 0)}), &buf);
    EXPECT_TRUE(buf.Failed());
    EXPECT_EQ(buf.Status(), CLedCardBuffer::kStatusTooManyFrames);
    EXPECT_TRUE(buf.StatusText().contains(QStringLiteral("图片1")));
    CLedCardBuffer fits;
    Body(Area(0, false, {E("a:200", 0, 0, 0), E("b:55", 0, 0, 0)}), &fits);
    EXPECT_FALSE(fits.Failed());
    EXPECT_EQ(fits.At(0), 255);
}

TEST(PlayListWriter, UnreadableFileIsSentAsItsFramesAndNamedInTheWarnings)
{
    CLedCardBuffer buf;
    Body(Area(0, false, {E("bad:1", 1, 0, 2), E("a:1", 1, 0, 2)}), &buf);
    EXPECT_FALSE(buf.Failed());
    EXPECT_EQ(HexOf(buf), "02 01 00 02 00 FF FF 01 00 02 00 7F FF");
    ASSERT_EQ(buf.Warnings().size(), 1);
    EXPECT_TRUE(buf.Warnings()[0].contains(QStringLiteral("bad:1")));
    EXPECT_TRUE(buf.Warnings()[0].contains(QStringLiteral("图片1")));
}

TEST(PlayListWriter, TableCutAtThePageLimitIsSentAndNamedAsCut)
{
    CLedCardBuffer buf;
    Body(Area(0, false, {E("cut:2", 1, 0, 2)}), &buf);
    EXPECT_FALSE(buf.Failed());
    ASSERT_EQ(buf.Warnings().size(), 1);
    EXPECT_EQ(buf.Warnings()[0], QString::fromUtf16(u"区域图片1的表格cut:2页数太多,只发送前2页!"));
}

TEST(PlayListWriter, FramesAreRenderedAtTheInnerSizeAndPackedAtTheContentX)
{
    W::Params p = Area(0, false, {E("a:1", 0, 0, 0)});
    p.width = 20;
    p.height = 5;
    p.border = 2;
    p.cardX = 6;
    p.align = 8;
    CLedCardBuffer buf;
    FakeSource src;
    W::WriteBody(buf, p, src);
    ASSERT_EQ(src.sizes.size(), 1);
    EXPECT_EQ(src.sizes[0], QSize(16, 1));
    // x 8 with alignment 8: no padding before; 16 pixels, one row: 2 bytes after the header.
    EXPECT_EQ(HexOf(buf), "01 00 00 00 00 7F FF");
}

TEST(PlayListWriter, AStopRequestEndsTheBodyBetweenEntriesAndFrames)
{
    // Stopped once the first entry was rendered: its frames are not all packed and the
    // second entry is never rendered.
    for (const int stopAfterChecks : {1, 2}) {
        CLedCardBuffer buf;
        int checks = 0;
        buf.SetCancelCheck([&] { return ++checks > stopAfterChecks; });
        FakeSource src;
        EXPECT_FALSE(W::WriteBody(buf, Area(1, false, {E("a:3", 1, 0, 0), E("b:2", 1, 0, 0)}), src));
        EXPECT_EQ(buf.Status(), CLedCardBuffer::kStatusCancelled);
        EXPECT_EQ(src.calls, 1) << stopAfterChecks;
    }
}
