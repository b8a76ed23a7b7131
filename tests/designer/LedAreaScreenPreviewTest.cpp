/*
 * Drives CLedAreaScreenPreview through page transitions and compares its frames with pixels worked
 * out by hand, tables of routines, stored hashes and polygons filled by QPainter. A test prepares
 * the engine with Init, begins with Start, and then either calls Step and reads Canvas, or sets a
 * clock and lets Paint advance the frames. SetSeries and SetClock, where used, come before Init.
 * The clock is a plain variable the test moves by hand, so timing does not depend on the machine.
 */
#include "designer/LedAreaScreenPreview.h"

#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using R = EntryRoutine;

// Old and new pages whose pixels name their picture and position, so a pixel of a frame tells where
// it came from.
QRgb A(int x, int y)
{
    // The column goes into green and the row into blue. A channel holds 0 to 255, so positions
    // repeat on pages with more than 256 pixels a side.
    return qRgb(0x40, x, y);
}
QRgb B(int x, int y)
{
    return qRgb(0xC0, x, y);
}
const QRgb K = qRgb(0, 0, 0);

QImage Page(int w, int h, QRgb (*pixel)(int, int))
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            img.setPixel(x, y, pixel(x, y));
        }
    }
    return img;
}

QImage Solid(int w, int h, QRgb colour)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(colour);
    return img;
}

// The canvas after the step that composes frame `frame` (frame 0 is drawn by Start).
QImage FrameAt(int series, int effect, int steps, int frame, int w, int h)
{
    const QImage a = Page(w, h, A);
    const QImage b = Page(w, h, B);
    CLedAreaScreenPreview engine;
    engine.SetSeries(series);
    // The ASSERT macros return without a value and so cannot be used in a function that returns an
    // image. After a failure here the steps still run and the pixel checks report as well.
    EXPECT_TRUE(engine.Init(&a, &b, w, h));
    EXPECT_TRUE(engine.Start(effect, steps));
    for (int k = 0; k < frame; ++k) {
        engine.Step();
    }
    // The copy owns its pixels, as the engine is destroyed when this function returns.
    return engine.Canvas().copy();
}

// A position in the composed frame and the colour it must hold: A or B with the source position,
// or K for black.
struct Px
{
    int x, y;
    QRgb expected;
};

// One frame to compose and the pixels to probe in it. `effect` only has a meaning together with
// `series`: 36 is a slide on series 0 and a sweep on series 1. As an example, a push right over 16
// columns in 4 steps has moved by 4 at frame 1, so column 0 shows B(12, 0) and column 4 shows A(0,
// 0).
struct FrameCase
{
    const char* name;
    int series, effect, steps, frame, w, h;
    std::vector<Px> pixels;
};

// Mid-transition pixels worked out by hand from the routines' formulas.
const std::vector<FrameCase> kFrameCases = {
    {"push right, d = 4",
     1,
     3,
     4,
     1,
     16,
     8,
     {{0, 0, B(12, 0)}, {3, 5, B(15, 5)}, {4, 0, A(0, 0)}, {15, 7, A(11, 7)}}},
    {"push down, y = 4",
     1,
     5,
     4,
     1,
     16,
     8,
     {{0, 4, A(0, 0)}, {3, 7, A(3, 3)}, {0, 0, B(0, 4)}, {5, 3, B(5, 7)}}},
    {"push up, y = 4", 1, 4, 4, 1, 16, 8, {{0, 4, B(0, 0)}, {0, 0, A(0, 4)}, {2, 3, A(2, 7)}}},
    {"curtain left", 1, 10, 4, 1, 16, 8, {{7, 0, A(7, 0)}, {8, 0, B(8, 0)}, {15, 7, B(15, 7)}}},
    {"curtain down", 1, 13, 4, 1, 8, 8, {{0, 3, B(0, 3)}, {0, 4, A(0, 4)}}},
    {"open horizontal",
     1,
     15,
     4,
     1,
     16,
     8,
     {{5, 0, A(5, 0)}, {6, 0, B(6, 0)}, {9, 7, B(9, 7)}, {10, 7, A(10, 7)}}},
    {"close vertical",
     1,
     16,
     4,
     1,
     16,
     8,
     {{0, 0, B(0, 0)}, {0, 1, A(0, 1)}, {0, 7, B(0, 7)}, {0, 6, A(0, 6)}}},
    {"blinds rows down",
     1,
     31,
     16,
     3,
     4,
     32,
     {{0, 3, B(0, 3)},
      {0, 4, A(0, 4)},
      {0, 16, B(0, 16)},
      {0, 19, B(0, 19)},
      {0, 20, A(0, 20)},
      {0, 15, A(0, 15)}}},
    {"blinds columns left",
     1,
     33,
     16,
     2,
     32,
     4,
     {{14, 0, B(14, 0)},
      {16, 0, B(16, 0)},
      {13, 0, A(13, 0)},
      {17, 0, A(17, 0)},
      {30, 3, B(30, 3)},
      {29, 3, A(29, 3)}}},
    {"corner rectangle bottom right",
     0,
     28,
     4,
     1,
     16,
     8,
     {{8, 4, B(8, 4)}, {7, 4, A(7, 4)}, {8, 3, A(8, 3)}, {15, 7, B(15, 7)}}},
    {"slide from bottom right",
     0,
     36,
     4,
     1,
     16,
     8,
     {{8, 4, B(0, 0)}, {15, 7, B(7, 3)}, {7, 7, A(7, 7)}, {8, 3, A(8, 3)}}},
    {"slide from top right",
     0,
     34,
     4,
     1,
     16,
     8,
     {{8, 0, B(0, 4)}, {15, 3, B(7, 7)}, {7, 0, A(7, 0)}, {8, 4, A(8, 4)}}},
    {"diagonal top left, f = 6",
     1,
     42,
     4,
     2,
     8,
     4,
     {{3, 2, B(3, 2)}, {3, 3, A(3, 3)}, {5, 0, B(5, 0)}, {5, 1, A(5, 1)}, {6, 0, A(6, 0)}, {0, 3, B(0, 3)}}},
    {"diagonal top left, last partial step leaves the far corner",
     1,
     42,
     4,
     3,
     8,
     4,
     {{7, 1, B(7, 1)}, {7, 2, A(7, 2)}, {7, 3, A(7, 3)}}},
    {"diagonal bottom right",
     1,
     45,
     4,
     2,
     8,
     4,
     {{3, 3, B(3, 3)}, {3, 2, A(3, 2)}, {2, 3, A(2, 3)}, {7, 0, B(7, 0)}}},
    {"cross from centre",
     1,
     47,
     4,
     1,
     16,
     8,
     {{6, 0, B(6, 0)},
      {5, 0, A(5, 0)},
      {9, 7, B(9, 7)},
      {10, 7, A(10, 7)},
      {0, 3, B(0, 3)},
      {0, 2, A(0, 2)},
      {15, 4, B(15, 4)},
      {15, 5, A(15, 5)}}},
    {"diamond from centre",
     1,
     49,
     4,
     1,
     16,
     8,
     {{8, 2, B(8, 2)},
      {8, 1, A(8, 1)},
      {8, 5, B(8, 5)},
      {8, 6, A(8, 6)},
      {6, 3, B(6, 3)},
      {6, 2, A(6, 2)},
      {5, 4, A(5, 4)},
      {10, 4, B(10, 4)},
      {11, 4, A(11, 4)}}},
    {"diamond to centre",
     1,
     48,
     4,
     1,
     16,
     8,
     {{0, 2, B(0, 2)},
      {0, 1, A(0, 1)},
      {0, 5, B(0, 5)},
      {0, 6, A(0, 6)},
      {15, 2, B(15, 2)},
      {15, 1, A(15, 1)},
      {14, 1, B(14, 1)},
      {14, 0, A(14, 0)},
      {12, 0, B(12, 0)},
      {13, 0, A(13, 0)}}},
    {"rectangle from centre, two pixels wider",
     0,
     43,
     4,
     1,
     16,
     8,
     {{4, 3, B(4, 3)}, {3, 3, A(3, 3)}, {11, 4, B(11, 4)}, {12, 4, A(12, 4)}, {4, 2, A(4, 2)}}},
    {"full-turn sweep, first eighth (tan just below 1)",
     1,
     40,
     8,
     1,
     16,
     8,
     {{5, 0, B(5, 0)},
      {4, 0, A(4, 0)},
      {7, 0, B(7, 0)},
      {8, 0, A(8, 0)},
      {6, 1, B(6, 1)},
      {5, 1, A(5, 1)},
      {7, 3, A(7, 3)}}},
    {"full-turn sweep crossing a quarter draws the skipped quadrant",
     1,
     40,
     3,
     1,
     16,
     8,
     {{0, 0, B(0, 0)},
      {7, 3, B(7, 3)},
      {8, 0, A(8, 0)},
      {2, 7, B(2, 7)},
      {3, 7, A(3, 7)},
      {6, 5, B(6, 5)},
      {7, 5, A(7, 5)},
      {7, 4, B(7, 4)}}},
    {"half-turn sweep at exactly a quarter",
     1,
     38,
     2,
     1,
     16,
     8,
     {{0, 0, B(0, 0)},
      {7, 3, B(7, 3)},
      {8, 0, A(8, 0)},
      {8, 4, B(8, 4)},
      {15, 7, B(15, 7)},
      {7, 4, A(7, 4)}}},
    {"quarter-turn sweep draws nothing at its first step",
     1,
     36,
     4,
     0,
     16,
     8,
     {{8, 0, A(8, 0)}, {8, 7, A(8, 7)}, {8, 4, A(8, 4)}}},
    {"quarter-turn sweep",
     1,
     36,
     4,
     1,
     16,
     8,
     {{8, 0, B(8, 0)},
      {8, 7, B(8, 7)},
      {7, 1, B(7, 1)},
      {7, 2, A(7, 2)},
      {9, 6, B(9, 6)},
      {9, 5, A(9, 5)},
      {5, 4, B(5, 4)},
      {5, 5, A(5, 5)},
      {11, 3, B(11, 3)},
      {11, 2, A(11, 2)},
      {3, 5, B(3, 5)},
      {6, 4, A(6, 4)}}},
    {"fan, pentagons",
     1,
     34,
     12,
     2,
     16,
     8,
     {{0, 0, K},
      {5, 0, K},
      {7, 0, B(7, 0)},
      {8, 0, B(8, 0)},
      {9, 0, B(9, 0)},
      {10, 0, K},
      {15, 7, K},
      {0, 4, K}}},
    {"fan, triangles",
     1,
     34,
     12,
     10,
     16,
     8,
     {{0, 4, K}, {0, 0, B(0, 0)}, {15, 4, K}, {8, 0, B(8, 0)}, {0, 7, B(0, 7)}}},
    {"laser down smears the newest row",
     1,
     23,
     4,
     1,
     8,
     4,
     {{2, 0, B(2, 0)}, {2, 1, B(2, 1)}, {2, 3, B(2, 1)}}},
    {"laser up names a row outside at its first step", 1, 22, 4, 0, 8, 4, {{0, 0, A(0, 0)}, {7, 3, A(7, 3)}}},
    {"interleave at s = 4",
     1,
     19,
     8,
     2,
     8,
     4,
     {{4, 0, B(0, 0)},
      {1, 2, B(7, 2)},
      {6, 3, B(2, 3)},
      {0, 0, A(0, 0)},
      {2, 0, A(2, 0)},
      {3, 0, A(3, 0)},
      {5, 0, A(5, 0)},
      {7, 0, A(7, 0)}}},
    {"snow falling",
     1,
     20,
     16,
     2,
     8,
     8,
     {{0, 2, B(0, 7)}, {1, 3, B(1, 7)}, {4, 2, B(4, 7)}, {1, 2, K}, {0, 0, B(0, 7)}, {0, 4, K}, {0, 7, K}}},
    {"snow settling",
     1,
     20,
     16,
     3,
     8,
     8,
     {{2, 2, B(2, 7)}, {0, 4, B(0, 7)}, {1, 5, B(1, 7)}, {0, 6, K}, {5, 7, B(5, 7)}, {0, 2, K}}},
};

// Many probes sit in pairs on the two sides of a moving edge, so an edge that is off by one pixel
// fails. In "curtain left", column 7 must still be old and column 8 already new.
TEST(LedAreaScreenPreview, MidTransitionFramesMatchTheFormulas)
{
    for (const FrameCase& c : kFrameCases) {
        SCOPED_TRACE(c.name);
        const QImage frame = FrameAt(c.series, c.effect, c.steps, c.frame, c.w, c.h);
        for (const Px& p : c.pixels) {
            EXPECT_EQ(frame.pixel(p.x, p.y), p.expected) << "pixel (" << p.x << ", " << p.y << ")";
        }
    }
}

TEST(LedAreaScreenPreview, PushLeftShowsTheNewPageFromQuarterSteps)
{
    const QImage a = Page(64, 4, A), b = Page(64, 4, B);
    CLedAreaScreenPreview engine;
    ASSERT_TRUE(engine.Init(&a, &b, 64, 4));
    // Number 2 is a push in the list for series 1 and 2 but shows at once on series 0. Without a
    // SetSeries call, this test relies on the engine starting out with the former list; so do the
    // later tests that leave the series alone and start 31 as blinds.
    ASSERT_TRUE(engine.Start(2, 4));
    // x is the column where the new page begins: 64 columns in 4 steps move 16 at a time.
    for (int x : {64, 48, 32, 16}) {
        SCOPED_TRACE(x);
        // The index comes to 63 for each x, the last column of the old page, which travels just
        // ahead of the new one. At x = 48, column 47 shows A(63, 2) and column 48 shows B(0, 2).
        EXPECT_EQ(engine.Canvas().pixel(x - 1, 2), A(x - 1 + 64 - x, 2));
        // At x = 64 the new page is still wholly outside, and column 64 is not on the canvas.
        if (x < 64) {
            EXPECT_EQ(engine.Canvas().pixel(x, 2), B(0, 2));
        }
        engine.Step();
    }
    EXPECT_EQ(engine.Canvas(), b);
}

TEST(LedAreaScreenPreview, BlindsBelowOneBandDrawNothingUntilTheLastStep)
{
    const QImage a = Page(8, 8, A), b = Page(8, 8, B);
    CLedAreaScreenPreview engine;
    ASSERT_TRUE(engine.Init(&a, &b, 8, 8));
    ASSERT_TRUE(engine.Start(31, 16));
    // Start draws frame 0 and these 15 steps draw frames 1 to 15. The bands are 16 rows high, as
    // the rows 0 and 16 in the blinds case above show, so a page of 8 rows has no complete band
    // and stays old until the last step puts up the whole new page.
    for (int i = 1; i < 16; ++i) {
        engine.Step();
    }
    EXPECT_EQ(engine.Canvas(), a);
    engine.Step();
    EXPECT_EQ(engine.Canvas(), b);
}

// Expected routine of every number, written from the two effect lists.
TEST(LedAreaScreenPreview, TablesMapEveryNumberOfTheirList)
{
    // The index is the effect number, so the order matters and repeated entries must stay: 3 and 7
    // are both PushLeft. The list runs from 0 to 46.
    const std::vector<R> series0 = {
        R::ShowAtOnce,
        R::ShowAtOnce,
        R::ShowAtOnce,
        R::PushLeft,
        R::PushRight,
        R::PushUp,
        R::PushDown,
        R::PushLeft,
        R::PushRight,
        R::PushUp,
        R::PushDown,
        R::CurtainUp,
        R::CurtainDown,
        R::CurtainLeft,
        R::CurtainRight,
        R::CloseVertical,
        R::OpenVertical,
        R::CloseHorizontal,
        R::OpenHorizontal,
        R::BlindsRowsDown,
        R::BlindsColumnsRight,
        R::Snow,
        R::Bubbles,
        R::ColumnsLeft,
        R::ColumnsRight,
        R::CornerRectTopLeft,
        R::CornerRectTopRight,
        R::CornerRectBottomLeft,
        R::CornerRectBottomRight,
        R::DiagonalTopLeft,
        R::DiagonalTopRight,
        R::DiagonalBottomLeft,
        R::DiagonalBottomRight,
        R::SlideFromTopLeft,
        R::SlideFromTopRight,
        R::SlideFromBottomLeft,
        R::SlideFromBottomRight,
        R::Sweep360Left,
        R::Sweep180Left,
        R::Sweep90Left,
        R::Sweep360Right,
        R::Sweep180Right,
        R::Sweep90Right,
        R::RectFromCentre,
        R::CrossFromCentre,
        R::RectToCentre,
        R::CrossToCentre,
    };
    // This list runs from 0 to 51 and numbers the routines differently: 10 is CurtainLeft here and
    // PushDown on series 0. A number must therefore be looked up with its own series.
    const std::vector<R> series12 = {
        R::ShowAtOnce,
        R::ShowAtOnce,
        R::PushLeft,
        R::PushRight,
        R::PushUp,
        R::PushDown,
        R::PushLeft,
        R::PushRight,
        R::PushUp,
        R::PushDown,
        R::CurtainLeft,
        R::CurtainRight,
        R::CurtainUp,
        R::CurtainDown,
        R::OpenVertical,
        R::OpenHorizontal,
        R::CloseVertical,
        R::CloseHorizontal,
        R::ShowAtOnce,
        R::Interleave,
        R::Snow,
        R::Bubbles,
        R::LaserUp,
        R::LaserDown,
        R::LaserLeft,
        R::LaserRight,
        R::RowsRise,
        R::RowsFall,
        R::ColumnsLeft,
        R::ColumnsRight,
        R::BlindsRowsUp,
        R::BlindsRowsDown,
        R::BlindsColumnsRight,
        R::BlindsColumnsLeft,
        R::FanVertical,
        R::FanHorizontal,
        R::Sweep90Left,
        R::Sweep90Right,
        R::Sweep180Left,
        R::Sweep180Right,
        R::Sweep360Left,
        R::Sweep360Right,
        R::DiagonalTopLeft,
        R::DiagonalTopRight,
        R::DiagonalBottomLeft,
        R::DiagonalBottomRight,
        R::CrossToCentre,
        R::CrossFromCentre,
        R::DiamondToCentre,
        R::DiamondFromCentre,
        R::RectToCentre,
        R::RectFromCentre,
    };
    // The lookup is tested apart from Start, so it also covers numbers that Start refuses, such as
    // 0, and 51 on series 1 and 2.
    for (size_t n = 0; n < series0.size(); ++n) {
        EXPECT_EQ(CLedAreaScreenPreview::RoutineFor(0, int(n)), series0[n]) << "series 0 number " << n;
    }
    for (int series : {1, 2}) {
        for (size_t n = 0; n < series12.size(); ++n) {
            EXPECT_EQ(CLedAreaScreenPreview::RoutineFor(series, int(n)), series12[n]) << "number " << n;
        }
    }
    // Numbers that pass Start on series 0 beyond its list run a defined routine.
    for (int n : {47, 48, 49}) {
        EXPECT_EQ(CLedAreaScreenPreview::RoutineFor(0, n), R::ShowAtOnce);
    }
}

// The ToCentre routines shrink the second picture towards the middle, which leaves the first one
// showing at the end. The other routines end on the second picture.
bool EndsOnFirstPicture(R routine)
{
    return routine == R::RectToCentre || routine == R::CrossToCentre || routine == R::DiamondToCentre;
}

// Every number of both lists, driven as the window drives it: Paint on each 10 ms tick.
TEST(LedAreaScreenPreview, EveryNumberStartsOrIsRefusedAndEndsOnTheRightPicture)
{
    const int w = 16, h = 8, steps = 6;
    // Blue is on neither page, so a target that was not painted can be told from one that shows a
    // page.
    const QRgb red = qRgb(255, 0, 0), green = qRgb(0, 255, 0), blue = qRgb(0, 0, 255);
    const QImage first = Solid(w, h, red), second = Solid(w, h, green);
    for (int series : {0, 1, 2}) {
        for (int effect = 0; effect <= 52; ++effect) {
            SCOPED_TRACE(testing::Message() << "series " << series << " effect " << effect);
            // The clock below captures this variable by reference. It is declared before the
            // engine and so outlives it.
            std::int64_t now = 0;
            CLedAreaScreenPreview engine;
            engine.SetSeries(series);
            engine.SetClock([&now] { return now; });
            QImage target = Solid(w, h, blue);
            ASSERT_TRUE(engine.Init(&first, &second, w, h));
            // Start takes 1 to 49 on series 0, and 1 to 50 on series 1 and 2. On series 0 the
            // numbers 47 to 49 lie beyond the list and are accepted all the same; 51 has a routine
            // on the other two series and is still refused.
            const bool accepted = (effect >= 1 && effect <= (series == 0 ? 49 : 50));
            EXPECT_EQ(engine.Start(effect, steps), accepted);
            if (!accepted) {
                // A refused number leaves the engine finished, with nothing to paint, so the
                // target must keep its blue.
                EXPECT_TRUE(engine.IsFinished());
                EXPECT_FALSE(engine.Paint(target, target.rect()));
                EXPECT_EQ(target.pixel(0, 0), blue);
                continue;
            }
            EXPECT_FALSE(engine.IsFinished());
            int frames = 0, ticks = 0;
            // The bound of 1000 ticks, 10 simulated seconds, turns a transition that does not end
            // into a failure at the ASSERT below instead of a hang.
            while (!engine.IsFinished() && ticks < 1000) {
                now += 10;
                ++ticks;
                // Paint returns true only when it had a new frame to show, so this counts frames
                // and not ticks.
                frames += engine.Paint(target, target.rect()) ? 1 : 0;
            }
            ASSERT_TRUE(engine.IsFinished());
            const R routine = CLedAreaScreenPreview::RoutineFor(series, effect);
            // With 6 steps that is 1 frame for ShowAtOnce, 4 for Interleave, which gets by with
            // half the steps, and 7 for the others: frame 0 and one frame per step.
            const int expectedFrames = routine == R::ShowAtOnce   ? 1
                                       : routine == R::Interleave ? steps / 2 + 1
                                                                  : steps + 1;
            EXPECT_EQ(frames, expectedFrames);
            const QImage& expected = EndsOnFirstPicture(routine) ? first : second;
            EXPECT_EQ(target, expected);
            EXPECT_TRUE(engine.Output().isNull()); // everything freed at the end
        }
    }
}

TEST(LedAreaScreenPreview, BlindsAdvanceOncePerHundredMilliseconds)
{
    const QImage a = Page(32, 32, A), b = Page(32, 32, B);
    std::int64_t now = 1000;
    CLedAreaScreenPreview engine;
    // `now` is read afresh at each call of the clock, so setting it below is all it takes to move
    // time.
    engine.SetClock([&now] { return now; });
    ASSERT_TRUE(engine.Init(&a, &b, 32, 32));
    ASSERT_TRUE(engine.Start(31, 16)); // first step at t = 1000
    QImage target = Solid(32, 32, K);
    now = 1010;
    EXPECT_TRUE(engine.Paint(target, target.rect())); // shows frame 0, next step not due yet
    EXPECT_EQ(engine.StepIndex(), 1u);
    now = 1090;
    // Frame 0 has been shown already and the next step is due 100 ms after the first, at 1100, so
    // at 1090 Paint neither draws nor steps.
    EXPECT_FALSE(engine.Paint(target, target.rect()));
    EXPECT_EQ(engine.StepIndex(), 1u);
    now = 1100;
    // A frame composed in one Paint is shown by the next. Here there is nothing new to draw, hence
    // false, yet the step index moves on; the call at 1110 then shows the frame.
    EXPECT_FALSE(engine.Paint(target, target.rect())); // composes frame 1
    EXPECT_EQ(engine.StepIndex(), 2u);
    now = 1110;
    EXPECT_TRUE(engine.Paint(target, target.rect()));
    // The blinds open by one row a step: frame 1 has rows 0 and 1 of the band new and row 2 still
    // old.
    EXPECT_EQ(target.pixel(0, 1), B(0, 1));
    EXPECT_EQ(target.pixel(0, 2), A(0, 2));
}

TEST(LedAreaScreenPreview, SweepsKeepTheirAngleToTheirOwnEngine)
{
    const QImage a = Page(16, 8, A), b = Page(16, 8, B);
    for (int effect : {38, 39, 40, 41}) {
        SCOPED_TRACE(effect);
        // The frames of an engine that runs by itself are the reference for the three runs below.
        std::vector<QImage> alone;
        CLedAreaScreenPreview single;
        ASSERT_TRUE(single.Init(&a, &b, 16, 8));
        ASSERT_TRUE(single.Start(effect, 7));
        // 7 steps make 8 frames: the one drawn by Start and one after each step.
        for (int i = 0; i < 8; ++i) {
            // The copy is needed because the next Step changes the canvas.
            alone.push_back(single.Canvas().copy());
            single.Step();
        }
        // Two engines running at once, and the first engine's second run, give the same frames.
        CLedAreaScreenPreview one, two;
        ASSERT_TRUE(one.Init(&a, &b, 16, 8));
        ASSERT_TRUE(two.Init(&a, &b, 16, 8));
        ASSERT_TRUE(one.Start(effect, 7));
        ASSERT_TRUE(two.Start(effect, 7));
        // Init and Start on an engine that has just finished must begin the sweep anew, with no
        // angle left over from the first run.
        ASSERT_TRUE(single.Init(&a, &b, 16, 8));
        ASSERT_TRUE(single.Start(effect, 7));
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(one.Canvas(), alone[size_t(i)]) << "step " << i;
            EXPECT_EQ(two.Canvas(), alone[size_t(i)]) << "step " << i;
            EXPECT_EQ(single.Canvas(), alone[size_t(i)]) << "step " << i;
            // The engines step in turn. If they shared an angle, each would push the others on and
            // the frames would part from the reference within a few steps.
            one.Step();
            two.Step();
            single.Step();
        }
    }
}

TEST(LedAreaScreenPreview, PaintStretchesByNearestNeighbourAndClips)
{
    const QImage a = Page(16, 8, A), b = Page(16, 8, B);
    struct Case
    {
        QRect dest;
        int tx, ty; // target pixel
        int sx, sy; // frame pixel it shows
    };
    const std::vector<Case> cases = {
        {QRect(0, 0, 16, 8), 5, 3, 5, 3},           // exact size
        {QRect(4, 2, 32, 16), 4 + 11, 2 + 7, 5, 3}, // doubled: each LED pixel is 2 x 2
        {QRect(0, 0, 8, 4), 3, 1, 6, 2},            // halved: every other pixel
        {QRect(-8, -4, 16, 8), 0, 0, 8, 4},         // partly outside the target
    };
    // The frame pixel is the offset into `dest` scaled back to 16 x 8 and rounded down. Doubled:
    // (15 - 4) / 2 = 5 and (9 - 2) / 2 = 3. Halved: 3 * 2 = 6 and 1 * 2 = 2. Partly outside: 0 + 8
    // = 8 and 0 + 4 = 4, so the corner of the target shows the middle of the frame.
    for (const Case& c : cases) {
        CLedAreaScreenPreview engine;
        ASSERT_TRUE(engine.Init(&a, &b, 16, 8));
        // Number 1 shows the new page at once, so the first Paint already has all of B to stretch.
        ASSERT_TRUE(engine.Start(1, 0));
        QImage target = Solid(40, 20, K);
        EXPECT_TRUE(engine.Paint(target, c.dest));
        EXPECT_EQ(target.pixel(c.tx, c.ty), B(c.sx, c.sy)) << c.dest.width() << "x" << c.dest.height();
    }
}

TEST(LedAreaScreenPreview, UnusableInputStartsNothing)
{
    const QImage a = Page(16, 8, A), b = Page(16, 8, B);
    CLedAreaScreenPreview engine;
    EXPECT_FALSE(engine.Start(2, 4)); // nothing prepared
    EXPECT_FALSE(engine.Init(&a, &b, 0, 8));
    EXPECT_FALSE(engine.Init(&a, &b, 16, -1));
    // 49 is a valid number, so this refusal comes from the two failed Init calls before it.
    EXPECT_FALSE(engine.Start(49, 4));
    EXPECT_TRUE(engine.IsFinished());

    // A negative step count is no steps: the page is shown whole at once.
    ASSERT_TRUE(engine.Init(&a, &b, 16, 8));
    ASSERT_TRUE(engine.Start(2, -5));
    // A push that runs its steps would still show the old page here.
    EXPECT_EQ(engine.Canvas(), b);
    QImage target = Solid(16, 8, K);
    EXPECT_TRUE(engine.Paint(target, target.rect()));
    EXPECT_TRUE(engine.IsFinished());
}

TEST(LedAreaScreenPreview, PagesOfAnotherSizeAreTakenFromTheirTopLeftCorner)
{
    const QImage small = Page(4, 2, B), large = Page(32, 16, A);
    CLedAreaScreenPreview engine;
    ASSERT_TRUE(engine.Init(&large, &small, 8, 4));
    // After Init the canvas shows the first page. Column 7 is the page's own column 7, so the
    // larger page is cut and not scaled down.
    EXPECT_EQ(engine.Canvas().pixel(7, 3), A(7, 3));
    ASSERT_TRUE(engine.Start(1, 10));
    // (3, 1) is the last pixel of the 4 x 2 page. The pixels right of it and below it are outside
    // that page and must be black, not stretched and not left over from the first page.
    EXPECT_EQ(engine.Canvas().pixel(3, 1), B(3, 1));
    EXPECT_EQ(engine.Canvas().pixel(4, 1), K);
    EXPECT_EQ(engine.Canvas().pixel(0, 2), K);

    // No page at all stands for black.
    ASSERT_TRUE(engine.Init(nullptr, &small, 8, 4));
    EXPECT_EQ(engine.Canvas().pixel(7, 3), K);
}

} // namespace

namespace {

// With the page first and black second, a ToCentre routine uncovers the page from the edges inwards.
TEST(LedAreaScreenPreview, ToCentreWithBlackSecondUncoversThePageFromTheEdges)
{
    const QImage page = Page(16, 8, A);
    CLedAreaScreenPreview engine;
    engine.SetSeries(0);
    ASSERT_TRUE(engine.Init(&page, nullptr, 16, 8));
    // 46 is CrossToCentre on series 0 only; on series 1 and 2 that routine also has number 46,
    // while the other ToCentre numbers differ.
    ASSERT_TRUE(engine.Start(46, 4));
    engine.Step(); // q = 1/4: black cross of columns [2, 14) and rows [1, 7)
    EXPECT_EQ(engine.Canvas().pixel(1, 0), A(1, 0));
    EXPECT_EQ(engine.Canvas().pixel(2, 0), K);
    EXPECT_EQ(engine.Canvas().pixel(0, 1), K);
    engine.Step();
    engine.Step(); // q = 3/4: columns [6, 10) and rows [3, 5)
    EXPECT_EQ(engine.Canvas().pixel(5, 2), A(5, 2));
    EXPECT_EQ(engine.Canvas().pixel(6, 2), K);
    EXPECT_EQ(engine.Canvas().pixel(0, 3), K);
    engine.Step();
    EXPECT_EQ(engine.Canvas(), page);
}

} // namespace

namespace {

QRgb PatternA(int x, int y)
{
    // Because 7 and 13 are odd, the products differ for 256 columns or rows before they repeat: x
    // = 37 gives 259 & 0xFF = 3. Neighbouring pixels differ by more than 1, and the red value
    // still tells the pages apart.
    return qRgb(0x40, (x * 7) & 0xFF, (y * 13) & 0xFF);
}
QRgb PatternB(int x, int y)
{
    return qRgb(0xC0, (x * 5 + 3) & 0xFF, (y * 11 + 1) & 0xFF);
}

// FNV-1a over every frame of a transition, from Start to its last step.
uint64_t TransitionHash(int series, int effect, int w, int h, int steps)
{
    const QImage a = Page(w, h, PatternA), b = Page(w, h, PatternB);
    CLedAreaScreenPreview engine;
    engine.SetSeries(series);
    // No entry in the table of hashes is 0, so a refused Init or Start shows up as a mismatch.
    if (!engine.Init(&a, &b, w, h) || !engine.Start(effect, steps)) {
        return 0;
    }
    uint64_t hash = 1469598103934665603ull;
    // The bound only matters if the step index stops advancing; normally the break below ends the
    // loop.
    for (int frame = 0; frame < 4 * steps + 8; ++frame) {
        const QImage& canvas = engine.Canvas();
        for (int y = 0; y < h; ++y) {
            // The cast needs 32-bit pixels. Rows are fetched one by one, so padding between them
            // would not enter the hash.
            const auto* row = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
            for (int x = 0; x < w; ++x) {
                // A whole 32-bit pixel goes in per round, not one byte at a time. A hash taken
                // byte by byte would not match the table. The product wraps at 64 bits, which is
                // well defined for an unsigned type.
                hash = (hash ^ row[x]) * 1099511628211ull;
            }
        }
        // The index is 1 after Start and grows with the steps, so it passes Steps once the last
        // frame is on the canvas. That frame has been hashed by the time this check is reached.
        if (engine.StepIndex() > engine.Steps()) {
            break;
        }
        engine.Step();
    }
    return hash;
}

} // namespace

TEST(LedAreaScreenPreview, EveryRoutineDrawsTheFramesOfItsFirstImplementation)
{
    // One effect number per routine (series, number) and the hash of all its frames at
    // 37 x 13 in 23 steps and at 16 x 40 in 31 steps, as the first, plainly written
    // routines drew them: the faster routines must not change a pixel.
    struct Row
    {
        // `wide` is the hash at 37 x 13 and `tall` the one at 16 x 40. Neither side is a multiple
        // of its step count, so the rounding of the moving edges is part of what is compared.
        int series, effect;
        uint64_t wide, tall;
    };
    // The series 0 rows are for routines that series 1 cannot start: the corner rectangles, the
    // slides and RectFromCentre, whose number there, 51, is refused. A new routine needs a row of
    // its own, and a deliberate change to a drawing needs new hashes.
    const Row rows[] = {
        {1, 1, 0x18cd439a8a365e0eull, 0x0125917a3a2e7be3ull},
        {1, 2, 0x47b9dfbef2acef56ull, 0xd646ad8b914a4f33ull},
        {1, 3, 0xe40cbb374e3a513cull, 0xf8f28f773af71df3ull},
        {1, 4, 0xc1eb8981ece77e13ull, 0x465d11f35d621e33ull},
        {1, 5, 0x2d9cb92e03c16b25ull, 0xbf7c8bcb55edee93ull},
        {1, 10, 0x400e833c7791cc53ull, 0x076d889b700830b3ull},
        {1, 11, 0xe2dba034cff0f02full, 0x5bb23907dbc563d3ull},
        {1, 12, 0xe9bc5cfa02650aa3ull, 0x7095046723503753ull},
        {1, 13, 0xc9f3fd9544d3e879ull, 0x2cf4464194f3de73ull},
        {1, 14, 0x4e3e783bf201ffc7ull, 0x0718aa55e17fafe3ull},
        {1, 15, 0xb5e6c1a2b27c5f77ull, 0xaec12a23093e26e3ull},
        {1, 16, 0x81419160a44b2b48ull, 0x34b034c865eeb3e3ull},
        {1, 17, 0x715504ad3c6a5c38ull, 0x7eee7b6f26524203ull},
        {1, 19, 0x3cd0a059ae51315aull, 0xcf5c110fc0f20513ull},
        {1, 20, 0x1584c7d0b8dcda88ull, 0xbbbff94845013173ull},
        {1, 21, 0xefa0f05e264271caull, 0x7d30e7c33e996093ull},
        {1, 22, 0x2ec4e354f226f33aull, 0xe7a7f0d625843773ull},
        {1, 23, 0xcf6eb86df41e0e9full, 0x34bcb962c59ae3a3ull},
        {1, 24, 0x507ea0ef630795aeull, 0x38b19ed6327d6683ull},
        {1, 25, 0x56478d893fec60cbull, 0x3a85d9d91ab88383ull},
        {1, 26, 0x6e87ed9d3b4c3d66ull, 0xcd0813a29259c023ull},
        {1, 27, 0xf9e3af55d6108135ull, 0x6db61696bebe4c53ull},
        {1, 28, 0xc026cf13c930d6aaull, 0xb324e553aef7dfb3ull},
        {1, 29, 0x79c68f3fdf54b912ull, 0xcf12b044dc185883ull},
        {1, 30, 0xfa1c5cd4edcc35bbull, 0x867443f67c98fe73ull},
        {1, 31, 0x4150778eb7a6feb8ull, 0x36cc10fdaec7d4a3ull},
        {1, 32, 0xa771e9f6af391283ull, 0xf3c938c4636e9a83ull},
        {1, 33, 0xb4fcffd32b49b1a7ull, 0xbd9d6f7699b707c3ull},
        {1, 34, 0x6e97f11f8cb64b47ull, 0x10fcb70947ffd403ull},
        {1, 35, 0x412bc819b562f6bcull, 0x28ed5e9b807dc933ull},
        {1, 36, 0x356328513506c8f6ull, 0x646335f715e2227bull},
        {1, 37, 0x8a53f51df6b4493eull, 0x6bc7bd31cf0c3343ull},
        {1, 38, 0xa73fab03255d7624ull, 0xf1bfd321cd24a0abull},
        {1, 39, 0xbc5c1281236fafe4ull, 0xf0d2682f36b78a7bull},
        {1, 40, 0x4124f1d4e402a3f0ull, 0x0f0e76d66e079c75ull},
        {1, 41, 0x49c0050a69057408ull, 0x0c481b52cc569541ull},
        {1, 42, 0x0873433c07aefd19ull, 0x16847c07996fa5d9ull},
        {1, 43, 0x0e8d60d4b5ab8ef0ull, 0x061f61e8137635f1ull},
        {1, 44, 0xfcdef04b250bbccdull, 0xe65e4ffea15a6b79ull},
        {1, 45, 0x62d0076a2fb8b288ull, 0x23209b935e4d3b9dull},
        {1, 46, 0x6b7c96ffbc664210ull, 0x7ad187ccaa8d419full},
        {1, 47, 0x6b6b9745832e538full, 0x0e9bb12e9131b0cfull},
        {1, 48, 0x3f51f41378e0eabfull, 0xdc2f401537b6923full},
        {1, 49, 0x0680e120534d8af6ull, 0x1511c187b6f78ccfull},
        {1, 50, 0xb9c84f4f4cc4c3e0ull, 0x35e194014063c53full},
        {0, 25, 0x2ca4ac01a927e46full, 0xdf606e220e986fa0ull},
        {0, 26, 0x0ee42452f80f6f83ull, 0x2183ad7e2b6c4b83ull},
        {0, 27, 0x19188e353ad8936bull, 0xe9d7b91139ac2d4full},
        {0, 28, 0x6751212b578e3dffull, 0xf50f66e803493402ull},
        {0, 33, 0x92542ee033e363a1ull, 0x5262eb420cbac0d1ull},
        {0, 34, 0x0e958c315c7dab41ull, 0xacb30427df05b883ull},
        {0, 35, 0xe6cb3716f605edb7ull, 0x6e212e916849696bull},
        {0, 36, 0x38842fb8c66b1cb1ull, 0x6ea8ca630fcf58b9ull},
        {0, 43, 0xd2de1a313a36aea7ull, 0x2ebbe09d04472acfull},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << "series " << r.series << ", effect " << r.effect);
        // A mismatch tells that some frame changed but not which one; the frame cases at the top
        // help to find the place.
        EXPECT_EQ(TransitionHash(r.series, r.effect, 37, 13, 23), r.wide);
        EXPECT_EQ(TransitionHash(r.series, r.effect, 16, 40, 31), r.tall);
    }
}

TEST(LedAreaScreenPreview, FansFillWhatThePainterFills)
{
    // Every step of both fans at many sizes against B with the two polygons filled black
    // by the painter (winding fill, no anti-aliasing).
    for (const int w : {1, 2, 3, 4, 5, 7, 8, 13, 16, 31, 33, 64, 97, 480}) {
        for (const int h : {1, 2, 3, 5, 8, 13, 16, 17, 40, 64}) {
            const QImage a = Page(w, h, PatternA), b = Page(w, h, PatternB);
            // The centre is rounded up: a width of 5 gives p = 3 and a width of 1 gives p = 1.
            const int p = (w + 1) / 2, q = (h + 1) / 2;
            // The polygons below use i directly as a distance in pixels, so the engine must move
            // the fan by one pixel a step here. The count also runs past the point where the
            // triangles close: 16 x 8 takes 28 steps, and its triangles have no area at step 12.
            const int steps = w + h + 4;
            for (const int effect : {34, 35}) {
                CLedAreaScreenPreview engine;
                engine.SetSeries(1);
                ASSERT_TRUE(engine.Init(&a, &b, w, h));
                ASSERT_TRUE(engine.Start(effect, steps));
                for (int i = 0; i < steps; ++i) {
                    // The expected picture starts as the whole new page, and the polygons then
                    // black out what the fan has not opened yet.
                    QImage expected = b.copy();
                    QPainter painter(&expected);
                    // An outline would blacken more pixels along the edges than the fill alone.
                    painter.setPen(Qt::NoPen);
                    painter.setBrush(QColor(Qt::black));
                    QPolygon one, two;
                    if (effect == 34 && i < p) {
                        // The left part that is still closed; `two` mirrors it on the right. For
                        // 16 x 8 and i = 2 the corners are (6, 0), (0, 0), (0, 8), (6, 8) and the
                        // centre (8, 4), which leaves B open between columns 6 and 10 at the top
                        // and bottom.
                        one << QPoint(p - i, 0) << QPoint(0, 0) << QPoint(0, h) << QPoint(p - i, h)
                            << QPoint(p, q);
                        two << QPoint(p + i, 0) << QPoint(w, 0) << QPoint(w, h) << QPoint(p + i, h)
                            << QPoint(p, q);
                    } else if (effect == 34) {
                        // From i = p on, the opening has reached the sides and only triangles are
                        // left. For 16 x 8 and i = 10 the left one is (0, 2), (8, 4), (0, 6). At i
                        // = 12 both outer corners meet at row 4; at i = 14 they have crossed to
                        // rows 6 and 2, so the triangle has an area again and is compared like the
                        // rest.
                        one << QPoint(0, i - p) << QPoint(p, q) << QPoint(0, p + h - i);
                        two << QPoint(w, i - p) << QPoint(p, q) << QPoint(w, p + h - i);
                    } else if (i < q) {
                        // The same shape with rows and columns exchanged: `one` is the closed part
                        // at the top. For 16 x 8 and i = 2 its corners are (0, 2), (0, 0), (16,
                        // 0), (16, 2) and the centre (8, 4).
                        one << QPoint(0, q - i) << QPoint(0, 0) << QPoint(w, 0) << QPoint(w, q - i)
                            << QPoint(p, q);
                        two << QPoint(0, q + i) << QPoint(0, h) << QPoint(w, h) << QPoint(w, q + i)
                            << QPoint(p, q);
                    } else {
                        // For 16 x 8 and i = 6 the upper triangle is (2, 0), (8, 4), (14, 0), and
                        // `two` is the one below it.
                        one << QPoint(i - q, 0) << QPoint(p, q) << QPoint(q + w - i, 0);
                        two << QPoint(i - q, h) << QPoint(p, q) << QPoint(q + w - i, h);
                    }
                    painter.drawPolygon(one, Qt::WindingFill);
                    painter.drawPolygon(two, Qt::WindingFill);
                    // Painting ends before the image is compared.
                    painter.end();
                    // ASSERT leaves the test at the first difference; with this many sizes and
                    // steps, EXPECT could flood the log with images that differ for the same
                    // reason.
                    ASSERT_EQ(engine.Canvas(), expected)
                        << "effect " << effect << ", " << w << " x " << h << ", step " << i;
                    engine.Step();
                }
            }
        }
    }
}
