#include "carddata/LedPixelPacker.h"
#include "common/CardDataTestUtil.h"

#include <gtest/gtest.h>

namespace {

using S = CLedPixelPacker::Source;

struct PackCase
{
    const char* name;
    QImage image;
    S source;
    int x;
    int width;
    int rows;
    int colorMode;
    int swap;
    int series;
    const char* expected;
};

QString Pack(const PackCase& c, int align = 16)
{
    CLedCardBuffer buf;
    CLedPixelPacker::Pack(c.source, c.image, buf, c.x, c.width, c.rows, c.colorMode, c.swap, align, c.series);
    return HexOf(buf);
}

} // namespace

TEST(PixelPacker, PacksByFamilySeriesAndColourMode)
{
    const QImage firstRed = Pixels({"R..............."});
    const QImage firstYellow = Pixels({"Y..............."});
    const QImage firstGreen = Pixels({"G..............."});
    const PackCase cases[] = {
        // single colour: series 0 in order; series 1/2 swap the pairs for bitmaps and drawing surfaces only
        {"single s0 bitmap", firstRed, S::SourceBitmap, 0, 16, 1, 0, 0, 0, "7F FF"},
        {"single s1 dc", firstRed, S::SourceDc, 0, 16, 1, 0, 0, 1, "FF 7F"},
        {"single s2 bitmap", firstRed, S::SourceBitmap, 0, 16, 1, 0, 0, 2, "FF 7F"},
        {"single s1 image", firstRed, S::SourceImage, 0, 16, 1, 0, 0, 1, "7F FF"},
        {"single s2 border", firstRed, S::SourceBorder, 0, 16, 1, 0, 0, 2, "7F FF"},
        // double colour: series 0 interleaves green then red; series 1/2 write a red then a green plane
        {"double s0 yellow", firstYellow, S::SourceBitmap, 0, 16, 1, 1, 0, 0, "7F 7F FF FF"},
        {"double s1 yellow", firstYellow, S::SourceDc, 0, 16, 1, 1, 0, 1, "FF 7F FF 7F"},
        {"double s1 image yellow", firstYellow, S::SourceImage, 0, 16, 1, 1, 0, 1, "FF 7F FF 7F"},
        {"double s0 red", firstRed, S::SourceBitmap, 0, 16, 1, 1, 0, 0, "FF 7F FF FF"},
        // a green pixel: dark on single colour; lights the red plane when swapped
        {"single green", firstGreen, S::SourceBitmap, 0, 16, 1, 0, 1, 0, "FF FF"},
        {"double s0 green", firstGreen, S::SourceBitmap, 0, 16, 1, 1, 0, 0, "7F FF FF FF"},
        {"double s0 green swap", firstGreen, S::SourceBitmap, 0, 16, 1, 1, 1, 0, "FF 7F FF FF"},
        // padding: width 10 at x 3 packs 16 pixels (3 before, 3 after)
        {"padding x3 w10", Pixels({"R........R"}), S::SourceBitmap, 3, 10, 1, 0, 0, 0, "EF F7"},
        // x 8, width 16: 8 before and 8 after, four bytes a row
        {"padding x8 w16", Pixels({"RRRRRRRR........"}), S::SourceBitmap, 8, 16, 1, 0, 0, 0, "FF 00 FF FF"},
        {"padding x8 w16 s1", Pixels({"RRRRRRRR........"}), S::SourceBitmap, 8, 16, 1, 0, 0, 1,
         "00 FF FF FF"},
        // two rows on series 2: the whole red plane, then the whole green plane
        {"planes", Pixels({"R...............", "G..............."}), S::SourceBitmap, 0, 16, 2, 1, 0, 2,
         "FF 7F FF FF FF FF FF 7F"},
        // a source narrower than the packed width: dark, except that a decoded image repeats its last pixel
        {"short bitmap", Pixels({"...R"}), S::SourceBitmap, 0, 16, 1, 0, 0, 0, "EF FF"},
        {"short image", Pixels({"...R"}), S::SourceImage, 0, 16, 1, 0, 0, 0, "E0 00"},
        {"short image rows", Pixels({"...R"}), S::SourceImage, 0, 8, 2, 0, 0, 0, "E0 FF 00 FF"},
        // other colour modes write nothing
        {"colour mode 2", firstRed, S::SourceBitmap, 0, 16, 1, 2, 0, 0, ""},
    };
    for (const PackCase& c : cases)
        EXPECT_EQ(Pack(c), c.expected) << c.name;
}

TEST(PixelPacker, PackedSizeFollowsTheRowLayout)
{
    EXPECT_EQ(CLedPixelPacker::PackedSize(3, 10, 5, 0, 16), 10); // 16 pixels a row
    EXPECT_EQ(CLedPixelPacker::PackedSize(8, 64, 16, 1, 16), 2 * 16 * 10);
    EXPECT_EQ(CLedPixelPacker::PackedSize(0, 64, 16, 5, 16), 0);
}

TEST(PixelPacker, DoubleColourBytesAgreeWithSplitPlanes)
{
    // Eight pixels with codes c0..c7 give, on series 0, the green and the red byte that
    // SplitPlanes makes of the word with c0 in bits 15 and 14 down to c7 in bits 1 and 0.
    const QRgb colours[4] = {qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(255, 255, 0)};
    for (uint32_t word = 0; word < 0x10000; word += 97) {
        QImage row(8, 1, QImage::Format_RGB32);
        for (int j = 0; j < 8; ++j)
            row.setPixel(j, 0, colours[(word >> (2 * (7 - j))) & 3]);
        CLedCardBuffer buf;
        CLedPixelPacker::Pack(CLedPixelPacker::SourceBitmap, row, buf, 0, 8, 1, 1, 0, 16, 0);
        const uint16_t planes = CLedPixelPacker::SplitPlanes(uint16_t(word));
        ASSERT_EQ(buf.Size(), 4);
        EXPECT_EQ(buf.At(0), planes >> 8) << word;   // green
        EXPECT_EQ(buf.At(1), planes & 0xFF) << word; // red
    }
}

TEST(PixelPacker, SixteenBitPagesPackAsTheirWidenedPixels)
{
    // Pages of 16-bit pixels are read as they are: the bytes are those of the same page
    // widened to 32 bits first, for every source, series, colour mode, offset and width.
    for (const QImage::Format format : {QImage::Format_RGB555, QImage::Format_RGB16}) {
        QImage page(45, 3, format);
        for (int y = 0; y < page.height(); ++y) {
            auto* row = reinterpret_cast<quint16*>(page.scanLine(y));
            for (int x = 0; x < page.width(); ++x)
                row[x] = quint16((x * 2654435761u + y * 40503u) >> 7);
        }
        const QImage wide = page.convertToFormat(QImage::Format_ARGB32);
        for (const auto source :
             {CLedPixelPacker::SourceBitmap, CLedPixelPacker::SourceDc, CLedPixelPacker::SourceImage}) {
            for (const int series : {0, 1}) {
                for (const int colorMode : {COLOR_MODE_SINGLE, COLOR_MODE_DOUBLE}) {
                    for (const int x : {0, 3, 8}) {
                        for (const int width : {45, 40, 50}) {
                            CLedCardBuffer a, b;
                            CLedPixelPacker::Pack(source, page, a, x, width, 4, colorMode, 1, 16, series);
                            CLedPixelPacker::Pack(source, wide, b, x, width, 4, colorMode, 1, 16, series);
                            ASSERT_GT(a.Size(), 0);
                            EXPECT_EQ(a.Data(), b.Data()) << format << " " << source << " " << series << " "
                                                          << colorMode << " " << x << " " << width;
                        }
                    }
                }
            }
        }
    }
}

TEST(PixelPacker, LightsEachColourAsTheScreenDoes)
{
    // Each pixel is lit by the top bit of its red and green channels; blue and alpha are ignored.
    // One colour: green stays dark and yellow lights red. Odd widths run the one-pixel tail too.
    const QRgb in[] = {0x00000000u, 0xFF7F7F7Fu, 0x12800000u, 0xFF008000u,
                       0xFF8080FFu, 0x80FFFF00u, 0xFF7FFF00u};
    const QRgb twoColours[] = {0xFF000000u, 0xFF000000u, 0xFFFF0000u, 0xFF00FF00u,
                               0xFFFFFF00u, 0xFFFFFF00u, 0xFF00FF00u};
    const QRgb oneColour[] = {0xFF000000u, 0xFF000000u, 0xFFFF0000u, 0xFF000000u,
                              0xFFFF0000u, 0xFFFF0000u, 0xFF000000u};
    for (const int width : {7, 4, 1}) {
        QImage image(width, 2, QImage::Format_ARGB32);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixel(x, y, in[(x + y) % 7]);
        for (const bool single : {false, true}) {
            const QImage lit = CLedPixelPacker::LitImage(image, single);
            const QRgb* expected = single ? oneColour : twoColours;
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < width; ++x)
                    EXPECT_EQ(lit.pixel(x, y), expected[(x + y) % 7])
                        << width << " " << single << " " << x << "," << y;
        }
    }
}

TEST(PixelPacker, LightingIntoAPictureIsCopyingThenLighting)
{
    QImage frame(13, 5, QImage::Format_RGB32);
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            frame.setPixel(x, y, (x * 2654435761u + y * 40503u) | 0xFF000000u);
    struct Case
    {
        const char* name;
        QRect target;
    };
    const Case cases[] = {
        {"whole frame inside", QRect(2, 1, 13, 5)},
        {"target smaller than the frame", QRect(3, 2, 6, 3)},
        {"target larger than the frame", QRect(0, 0, 20, 8)},
        {"clipped by the picture's right and bottom", QRect(12, 6, 13, 5)},
        {"outside the picture", QRect(30, 0, 5, 5)},
    };
    for (const Case& c : cases) {
        for (const bool single : {false, true}) {
            QImage expected(20, 8, QImage::Format_RGB32);
            expected.fill(Qt::black);
            const QRect copied = QRect(c.target.topLeft(), frame.size()) & c.target & expected.rect();
            for (int y = copied.top(); y <= copied.bottom(); ++y)
                for (int x = copied.left(); x <= copied.right(); ++x)
                    expected.setPixel(x, y, frame.pixel(x - c.target.x(), y - c.target.y()));
            CLedPixelPacker::LightImage(expected, expected.rect(), single);

            QImage picture(20, 8, QImage::Format_RGB32);
            picture.fill(Qt::black);
            ASSERT_TRUE(CLedPixelPacker::LightInto(frame, picture, c.target, single));
            EXPECT_EQ(picture, expected) << c.name << " " << single;
        }
    }
    // Pictures of other layouts are left alone.
    QImage sixteen(20, 8, QImage::Format_RGB16);
    sixteen.fill(Qt::black);
    const QImage before = sixteen;
    EXPECT_FALSE(CLedPixelPacker::LightInto(frame, sixteen, QRect(0, 0, 13, 5), false));
    EXPECT_EQ(sixteen, before);
}
