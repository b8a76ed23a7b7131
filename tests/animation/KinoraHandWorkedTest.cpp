// Frames in mid-animation against positions worked out by hand from the effects' rules: one
// block glyph (or two) on a small canvas, so every edge of the ink follows from the glyph's
// resting box, the font's advance and line height, and the effect's step.
#include "KinoraTestUtil.h"
#include <QFont>
#include <QFontMetricsF>
#include <QRect>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

namespace {

constexpr int kW = 64;
constexpr int kH = 120;
constexpr int kSize = 32;

tagKNAnimParam BlockParam(int effectId, const char16_t* text, int width = kW)
{
    tagKNAnimParam p = MakeParam(effectId, text, width, kH);
    static const char16_t kFace[] = u"DejaVu Sans";
    std::memcpy(p.m_font.m_szFaceName, kFace, sizeof(kFace));
    p.m_font.m_nSize = kSize;
    return p;
}

QFontMetricsF Metrics()
{
    QFont f;
    f.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("WenQuanYi Zen Hei Sharp")});
    f.setPixelSize(kSize);
    f.setKerning(false);
    return QFontMetricsF(f);
}

// The ink of a frame (white text on black): pixels at least half covered, as pixel edges
// [left, right) x [top, bottom).
struct Ink
{
    double left = 0, top = 0, right = 0, bottom = 0;
};

Ink InkOf(const QImage& img)
{
    int x0 = img.width(), y0 = img.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            if (qRed(img.pixel(x, y)) >= 128) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
        }
    }
    EXPECT_GE(x1, 0) << "no ink";
    return {double(x0), double(y0), double(x1 + 1), double(y1 + 1)};
}

// Edges agree to within a pixel (the smoothing may round a half-covered pixel either way).
void ExpectInk(const Ink& got, const Ink& want)
{
    EXPECT_NEAR(got.left, want.left, 1.0);
    EXPECT_NEAR(got.top, want.top, 1.0);
    EXPECT_NEAR(got.right, want.right, 1.0);
    EXPECT_NEAR(got.bottom, want.bottom, 1.0);
}

// The glyph at rest in the picture of a picture effect (clipped to the picture's box): the first
// frame of an effect that starts at full size at the origin.
Ink Rest(const char16_t* text)
{
    KNFrames f(BlockParam(9, text)); // starts at full width
    EXPECT_GT(f.count, 0);
    return InkOf(f.Image(0));
}

// Horizontal stretch (9, from 100 down by 10): frame 5 is drawn at half width, centred on the
// image's middle, the rows unchanged. x' = iw (1 - s) / 2 + x s with s = 0.5.
TEST(KinoraHandWorked, StretchingLeftRightKeepsTheRows)
{
    const Ink rest = Rest(u"█");
    const double iw = std::floor(Metrics().horizontalAdvance(u"█"_qs));
    KNFrames f(BlockParam(9, u"█"));
    ASSERT_EQ(f.count, 11);
    const double s = 0.5;
    ExpectInk(InkOf(f.Image(5)),
              {iw * (1 - s) / 2 + rest.left * s, rest.top, iw * (1 - s) / 2 + rest.right * s, rest.bottom});
}

// Vertical stretch (12): the same along y with the line height; the columns unchanged.
TEST(KinoraHandWorked, StretchingUpDownKeepsTheColumns)
{
    const Ink rest = Rest(u"█");
    const double ih = std::floor(Metrics().lineSpacing());
    KNFrames f(BlockParam(12, u"█"));
    ASSERT_EQ(f.count, 11);
    const double s = 0.5;
    ExpectInk(InkOf(f.Image(5)),
              {rest.left, ih * (1 - s) / 2 + rest.top * s, rest.right, ih * (1 - s) / 2 + rest.bottom * s});
}

// Turning left-right (10, from 180 down by 10): the front shrinks to nothing in 18 steps, the
// back grows from 10 again, so frame 36 shows the back at full width: mirrored about the image's
// vertical middle, x' = iw - x. A left half block turns into a right half block.
TEST(KinoraHandWorked, TurningLeftRightShowsTheBackMirrored)
{
    const Ink rest = Rest(u"▌");
    const double iw = std::floor(Metrics().horizontalAdvance(u"▌"_qs));
    KNFrames f(BlockParam(10, u"▌"));
    ASSERT_EQ(f.count, 56);
    ExpectInk(InkOf(f.Image(36)), {iw - rest.right, rest.top, iw - rest.left, rest.bottom});
}

// Turning up-down (13): the back mirrored about the image's horizontal middle, y' = ih - y.
TEST(KinoraHandWorked, TurningUpDownShowsTheBackUpsideDown)
{
    const Ink rest = Rest(u"▀");
    const double ih = std::floor(Metrics().lineSpacing());
    KNFrames f(BlockParam(13, u"▀"));
    ASSERT_EQ(f.count, 56);
    ExpectInk(InkOf(f.Image(36)), {rest.left, ih - rest.bottom, rest.right, ih - rest.top});
}

// Rotation (1): frame k shows the outline turned by 10 (k - 1) degrees about its top-left corner,
// which sits at the canvas centre. Frame 10 is a quarter turn clockwise on the screen:
// (x, y) -> (W/2 - y, H/2 + x). The canvas is wide enough for the turned glyph.
TEST(KinoraHandWorked, RotationTurnsClockwiseAboutTheCanvasCentre)
{
    const int w = 100;
    KNFrames f(BlockParam(1, u"█", w));
    ASSERT_EQ(f.count, 37);
    const Ink rest = InkOf(f.Image(0)); // untransformed at the top-left corner
    ExpectInk(InkOf(f.Image(10)),
              {w / 2.0 - rest.bottom, kH / 2.0 + rest.left, w / 2.0 - rest.top, kH / 2.0 + rest.right});
}

// Fading (6, from 0 up by 15 to 255): frame 8 has s = 120 / 255. The text is opaque at its left
// edge and clear from s of its width on: a pixel column x (centre x + 0.5) of white text on black
// shows 255 (1 - (x + 0.5) / (s w)).
TEST(KinoraHandWorked, FadingClearsTheTextFromTheLeftEdgeOn)
{
    const Ink rest = Rest(u"█");
    const double w = Metrics().horizontalAdvance(u"█"_qs);
    KNFrames f(BlockParam(6, u"█"));
    ASSERT_EQ(f.count, 18);
    const QImage& img = f.Image(8);
    const double s = 120.0 / 255.0;
    const int row = int((rest.top + rest.bottom) / 2);
    ASSERT_GT(s * w, rest.left + 4);
    for (int x = int(rest.left) + 1; x < int(rest.right) - 1; ++x) {
        const double c = x + 0.5;
        const double want = c < s * w ? 255.0 * (1 - c / (s * w)) : 0.0;
        EXPECT_NEAR(qRed(img.pixel(x, row)), want, 12.0) << "column " << x;
    }
}

// Moving per character, one character: where the character stands in frame k follows from
// f = 10 (k - 1) / 360 (step 5 for effect 24), e = (H - h) / 2, h the line height.
struct Move
{
    const char* what;
    int effect;
    int frame;
    double dx; // shift from rest, worked out below
    double dy;
};

TEST(KinoraHandWorked, CharactersMoveInTheirDirection)
{
    const double h = Metrics().lineSpacing();
    const double e = (kH - h) / 2;
    const Move moves[] = {
        // 18 moves down into place: y = e f, frame 19 has f = 0.5.
        {"down (18)", 18, 19, 0, e * 0.5},
        // 20 moves up into place: y = H - e f, frame 35 has f = 340 / 360 (frame 36, the last,
        // repeats the first).
        {"up (20)", 20, 35, 0, kH - e * 340.0 / 360.0},
        // 24 moves left into place: x = W - (W - x0) f with x0 = 0, frame 37 has f = 0.5.
        {"left (24)", 24, 37, kW * 0.5, 0},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.what);
        KNFrames f(BlockParam(m.effect, u"█"));
        ASSERT_GT(f.count, m.frame);
        const Ink rest = InkOf(f.Image(0)); // the first frame shows the character at rest
        ExpectInk(InkOf(f.Image(m.frame)),
                  {rest.left + m.dx, rest.top + m.dy, rest.right + m.dx, rest.bottom + m.dy});
    }
}

// Moving right into place (22), two characters: each character has 180 of the 360 steps. Frame 28
// has done 270: the first character is home, the second at x0 f with f = 0.5, x0 its home.
TEST(KinoraHandWorked, SecondCharacterMovesRightIntoPlace)
{
    const QFontMetricsF fm = Metrics();
    const double x0 = fm.horizontalAdvance(u"██"_qs) - fm.horizontalAdvance(u"█"_qs);
    KNFrames f(BlockParam(22, u"██"));
    ASSERT_EQ(f.count, 37);
    const Ink home = InkOf(f.Image(0));
    ExpectInk(InkOf(f.Image(28)), {home.left, home.top, home.right - x0 * 0.5, home.bottom});
}

} // namespace
