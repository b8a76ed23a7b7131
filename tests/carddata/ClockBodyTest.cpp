// Card data of the clock area: the header bytes, the dial radius and the dial points.
#include "FakeMetric.h"
#include "carddata/LedCardBuffer.h"
#include "carddata/LedClockCardWriter.h"

#include <QSet>
#include <climits>
#include <gtest/gtest.h>

namespace {

QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b.append(char(v));
    return b;
}

CLedClockCardWriter::Params DefaultClock(int series)
{
    CLedClockCardWriter::Params p;
    p.width = 32;
    p.height = 32;
    p.series = series;
    p.showBackText = 0;
    return p;
}

// The lit pixels of a dial image.
QSet<QPair<int, int>> Lit(const QImage& image)
{
    QSet<QPair<int, int>> lit;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qRed(image.pixel(x, y)) >= 128)
                lit.insert({x, y});
    return lit;
}

} // namespace

TEST(ClockBody, HeaderOfTheDefaultClockBySeries)
{
    const FakeMetric metric(16);
    for (int series : {0, 1, 2}) {
        CLedCardBuffer buf;
        ASSERT_TRUE(CLedClockCardWriter::WriteBody(buf, DefaultClock(series), {&metric, &metric}));
        // Centre (16, 16), radius 16 - 2, hands (colour, width) second, minute, hour, no difference.
        QByteArray want = Bytes({16, 0, 16, 0, 14, 0, 0, 1, 0, 2, 0, 3, 0xFF, 0, 0});
        if (series != 0)
            want.append('\0');
        EXPECT_EQ(buf.Data().left(want.size()).toHex(' '), want.toHex(' ')) << series;
        EXPECT_EQ(buf.Size(), want.size() + 32 * 4) << series; // 32 rows of 32 single-colour pixels
    }
}

TEST(ClockBody, CentreAndOffsetBytes)
{
    const FakeMetric metric(16);
    CLedClockCardWriter::Params p = DefaultClock(1);
    p.cardX = 100;
    p.y = 8;
    p.width = 41;
    p.height = 30;
    p.border = 2;
    p.timeOffset = 1;
    p.offsetSign = 1;
    p.offsetHours = 30;   // clamped to 23
    p.offsetMinutes = -5; // clamped to 0
    CLedCardBuffer buf;
    ASSERT_TRUE(CLedClockCardWriter::WriteBody(buf, p, {&metric, &metric}));
    // Inner 37 x 26: centre (100 + 2 + 18, 8 + 2 + 13), radius 13 - 2.
    EXPECT_EQ(buf.Data().left(16).toHex(' '),
              Bytes({120, 0, 23, 0, 11, 0, 0, 1, 0, 2, 0, 3, 1, 23, 0, 0}).toHex(' '));
}

TEST(ClockBody, DialRadiusNeverNegative)
{
    CLedClockCardWriter::Params p = DefaultClock(0);
    p.width = 4;
    p.height = 4;
    p.quarterPointRadius = 5;
    EXPECT_EQ(CLedClockCardWriter::DialRadius(p), 0);
    p.quarterPointRadius = 0;
    p.hourPointRadius = 0;
    EXPECT_EQ(CLedClockCardWriter::DialRadius(p), 1); // the largest radius counts as at least 1
}

// Point radii from a damaged project: 2 * r once overflowed. Each radius is bounded where it
// is used, so the dial is drawn (a point larger than the dial fills it) and the body written.
TEST(ClockBody, HugePointRadiiAreBoundedWhereUsed)
{
    constexpr int kHuge = 0x44000002;
    struct Case
    {
        int hour, quarter, minute, shape;
    };
    const Case cases[] = {
        {kHuge, 2, 0, 0},
        {1, kHuge, 0, 0},
        {1, 2, kHuge, 0},
        {kHuge, kHuge, kHuge, 1},
        {INT_MAX, INT_MAX, INT_MAX, 0},
        {kHuge, kHuge, 0, 2},
    };
    FakeMetric metric;
    for (const Case& c : cases) {
        CLedClockCardWriter::Params p = DefaultClock(2);
        p.hourPointRadius = c.hour;
        p.quarterPointRadius = c.quarter;
        p.minutePointRadius = c.minute;
        p.hourPointShape = p.quarterPointShape = p.minutePointShape = c.shape;
        EXPECT_EQ(CLedClockCardWriter::DialRadius(p), 0);
        CLedCardBuffer buf;
        CLedClockCardWriter::Dial dial;
        ASSERT_TRUE(CLedClockCardWriter::WriteBody(buf, p, {&metric, &metric}, &dial))
            << c.hour << " " << c.quarter;
        EXPECT_EQ(dial.radius, 0);
        if (c.shape != 2) // every point sits on the centre and covers the whole dial
            EXPECT_EQ(Lit(dial.image).size(), 32 * 32) << c.hour << " " << c.quarter << " " << c.minute;
    }
    // A border beyond any area leaves no inside, without overflow.
    CLedClockCardWriter::Params p = DefaultClock(0);
    p.border = INT_MAX;
    p.cardX = INT_MAX;
    CLedCardBuffer buf;
    CLedClockCardWriter::WriteBody(buf, p, {});
    EXPECT_EQ(CLedClockCardWriter::DialRadius(p), 0);
}

TEST(ClockBody, QuarterPointsAtRadiusZero)
{
    CLedClockCardWriter::Params p = DefaultClock(0);
    p.quarterPointRadius = 0;
    p.hourPointRadius = 0;
    p.minutePointRadius = 0;
    const auto dial = CLedClockCardWriter::RenderDial(p, {});
    EXPECT_EQ(dial.radius, 15);
    const auto lit = Lit(dial.image);
    // 12 o'clock one row above its position, 3 o'clock one row up, 6 o'clock one right and
    // one down, 9 o'clock one column left.
    for (const auto& px : {QPair{16, 0}, QPair{31, 15}, QPair{16, 31}, QPair{0, 15}})
        EXPECT_TRUE(lit.contains(px)) << px.first << "," << px.second;
    EXPECT_EQ(lit.size(), 4 + 8);       // the eight hour points are one pixel each; minute points none
    EXPECT_TRUE(lit.contains({23, 3})); // 1 o'clock: (16 + 7.5, 16 - 12.99) toward zero
}

TEST(ClockBody, QuarterPointsAtRadiusOne)
{
    CLedClockCardWriter::Params p = DefaultClock(0);
    p.quarterPointRadius = 1;
    p.hourPointRadius = 0;
    p.minutePointRadius = 0;
    p.hidePoints = 0;
    const auto dial = CLedClockCardWriter::RenderDial(p, {});
    const auto lit = Lit(dial.image);
    auto cross = [&](int x, int y) {
        for (const auto& px :
             {QPair{x, y}, QPair{x - 1, y}, QPair{x + 1, y}, QPair{x, y - 1}, QPair{x, y + 1}})
            EXPECT_TRUE(lit.contains(px)) << "cross at " << x << "," << y;
    };
    cross(16, 1);  // 12
    cross(30, 15); // 3: one up, then one left
    cross(16, 30); // 6: one right and down, then one up
    cross(1, 15);  // 9
    EXPECT_EQ(lit.size(), 4 * 5 + 8);

    p.hidePoints = 1;
    EXPECT_TRUE(Lit(CLedClockCardWriter::RenderDial(p, {}).image).isEmpty());
}

TEST(ClockBody, TablesLeanAsTheDial)
{
    EXPECT_FLOAT_EQ(g_clockSin[0], 0.0018973f);
    EXPECT_FLOAT_EQ(g_clockCos[30], 0.9999998f);
    EXPECT_FLOAT_EQ(g_clockSin[5], 0.5f);
    EXPECT_STREQ(g_clockNumerals[0], "12");
    EXPECT_STREQ(g_clockNumerals[11], "11");
}
