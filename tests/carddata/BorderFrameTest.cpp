/*
 * Checks the border strips that CLedBorderFrame writes into a card buffer by comparing the
 * buffer's hex text with strips worked out by hand. A block is four leading bytes and then the
 * top, right, bottom and left strips, each with its width and height in front. With the settings
 * used here a pixel is one bit, the leftmost in the highest bit, and a lit pixel is 0. Rows are
 * filled with 1 bits to a multiple of 16, so a row 8 pixels wide takes two bytes.
 */
#include "carddata/LedBorderFrame.h"
#include "common/CardDataTestUtil.h"

#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

CLedBorderFrame::Settings SingleColourSeries2()
{
    CLedBorderFrame::Settings s;
    s.colorCode = 1;
    s.speed = 3;
    s.mode = 1;
    s.direction = 0;
    s.colorMode = 0;
    s.colorSwap = 0;
    s.align = 16;
    s.series = 2;
    return s;
}

QString Repeat(const QString& hex, int times)
{
    QStringList parts;
    for (int i = 0; i < times; ++i)
        parts << hex;
    return parts.join(' ');
}

} // namespace

TEST(BorderFrame, BuiltInBlockTurnsTheTileForEachEdge)
{
    // A 32 x 2 tile whose only lit pixel is its top-left corner.
    QImage tile = Pixels({"R", ""});
    // The copy is exactly 32 x 2 whatever size Pixels gave, and the fill clears all of it before
    // the one pixel is set.
    tile = tile.copy(0, 0, 32, 2);
    tile.fill(Qt::black);
    tile.setPixel(0, 0, qRgb(255, 0, 0));
    CLedCardBuffer buf;
    CLedBorderFrame::WriteBuiltin(buf, tile, 32, 2, SingleColourSeries2());
    // The tile turns a quarter clockwise from each edge to the next, and the single lit corner
    // shows the turn. In the 2 x 32 strip it lands at x = 1 of the first row: 1011 1111 is BF, and
    // FF fills the row up to two bytes.
    const QString expected =
        QStringList{
            "01 03 01 00",
            "20 02",
            "7F FF FF FF FF FF FF FF", // top: as drawn
            "02 20",
            "BF FF " + Repeat("FF FF", 31), // right: the corner lands at (1, 0)
            "20 02",
            "FF FF FF FF FF FF FF FE", // bottom: at (31, 1)
            "02 20",
            Repeat("FF FF", 31) + " 7F FF", // left: at (0, 31)
        }
            .join(' ');
    EXPECT_EQ(HexOf(buf), expected);
}

TEST(BorderFrame, CustomPictureStripsHaveFixedSizesAndAreDarkWhenUnreadable)
{
    const CLedBorderFrame::Settings s = SingleColourSeries2();
    CLedCardBuffer missing;
    CLedBorderFrame::WriteCustom(missing, "/nonexistent/border.png", 8, s);
    // A 32 x 8 strip takes 4 x 8 = 32 bytes and an 8 x 32 strip 2 x 32 = 64, where every second
    // byte is padding.
    const QString dark =
        QStringList{"01 03 01 00", "20 08",          Repeat("FF", 32), "08 20",         Repeat("FF", 64),
                    "20 08",       Repeat("FF", 32), "08 20",          Repeat("FF", 64)}
            .join(' ');
    EXPECT_EQ(HexOf(missing), dark);

    QTemporaryDir dir;
    // The picture is smaller than the 32 x 8 strip in both directions, so a fully lit strip shows
    // that it is made to cover the whole area. In the 8 x 32 strips the padding byte stays FF
    // beside the lit 00.
    QImage red(10, 3, QImage::Format_RGB32);
    red.fill(qRgb(255, 0, 0));
    ASSERT_TRUE(red.save(dir.filePath("red.png")));
    CLedCardBuffer lit;
    CLedBorderFrame::WriteCustom(lit, dir.filePath("red.png"), 8, s);
    // Strips 32 x 8 and 8 x 32 whatever the picture's size; every content pixel lit.
    const QString expected =
        QStringList{"01 03 01 00",    "20 08", Repeat("00", 32),   "08 20", Repeat("00 FF", 32), "20 08",
                    Repeat("00", 32), "08 20", Repeat("00 FF", 32)}
            .join(' ');
    EXPECT_EQ(HexOf(lit), expected);
}

TEST(BorderFrame, BuiltInTilesExistAsTheTablesSay)
{
    // (bitmap id, thickness) of the single-colour and the multi-colour pattern tables.
    const int single[35][2] = {{247, 1},  {4062, 1}, {4063, 2}, {4064, 2}, {4065, 2}, {4066, 2}, {4038, 3},
                               {4039, 3}, {4032, 4}, {4033, 4}, {4035, 4}, {4048, 5}, {4029, 7}, {4030, 7},
                               {4031, 7}, {4037, 7}, {4042, 7}, {4043, 7}, {4044, 7}, {4045, 7}, {4049, 7},
                               {4051, 7}, {4027, 8}, {4028, 8}, {4036, 8}, {4041, 8}, {4046, 8}, {4047, 8},
                               {4050, 8}, {4052, 8}, {4053, 8}, {4054, 8}, {4055, 8}, {4056, 8}, {4057, 8}};
    const int multi[20][2] = {{4080, 1}, {4075, 2}, {4040, 3}, {4067, 3}, {4068, 3}, {4069, 3}, {4070, 3},
                              {4071, 3}, {4072, 3}, {4073, 3}, {4074, 3}, {4076, 3}, {4077, 3}, {4078, 3},
                              {4079, 3}, {4034, 4}, {4059, 5}, {4058, 8}, {4060, 8}, {4061, 8}};
    const QRgb black = qRgb(0, 0, 0), red = qRgb(255, 0, 0), green = qRgb(0, 255, 0),
               yellow = qRgb(255, 255, 0);
    // Alpha is forced to opaque so that the colours compare equal to qRgb values.
    auto coloursOf = [](const QImage& tile) {
        QSet<QRgb> colours;
        for (int y = 0; y < tile.height(); ++y)
            for (int x = 0; x < tile.width(); ++x)
                colours.insert(tile.pixel(x, y) | 0xFF000000u);
        return colours;
    };
    for (const auto& row : single) {
        const QImage tile = CLedBorderFrame::Tile(row[0]);
        ASSERT_FALSE(tile.isNull()) << row[0];
        EXPECT_EQ(tile.size(), QSize(32, row[1])) << row[0];
        EXPECT_TRUE(coloursOf(tile).contains(red)) << row[0];
        EXPECT_TRUE(coloursOf(tile).subtract({black, red}).isEmpty()) << row[0];
    }
    // Gathered over all the multi-colour tiles, since a single tile need not use red, green and
    // yellow together.
    QSet<QRgb> multiColours;
    for (const auto& row : multi) {
        const QImage tile = CLedBorderFrame::Tile(row[0]);
        ASSERT_FALSE(tile.isNull()) << row[0];
        EXPECT_EQ(tile.size(), QSize(32, row[1])) << row[0];
        EXPECT_TRUE(coloursOf(tile).subtract({black, red, green, yellow}).isEmpty()) << row[0];
        multiColours.unite(coloursOf(tile));
    }
    EXPECT_TRUE(multiColours.contains(red) && multiColours.contains(green) && multiColours.contains(yellow));
    EXPECT_TRUE(CLedBorderFrame::Tile(9999).isNull());

    // A solid 8-thick tile on series 2, single colour: every strip byte lit.
    CLedCardBuffer buf;
    CLedBorderFrame::WriteBuiltin(buf, CLedBorderFrame::Tile(4027), 32, 8, SingleColourSeries2());
    // Each byte is two digits and a space, so 12 characters skip the four leading bytes. The next
    // 5 + 3 x 32 = 101 are the size and the 32 bytes of the top strip.
    EXPECT_EQ(HexOf(buf).mid(12, 5 + 3 * 32), "20 08 " + Repeat("00", 32));
}
