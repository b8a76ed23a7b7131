#include "designer/LedSurfaceLayout.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using L = CLedSurfaceLayout;

struct AlignCase
{
    const char* name;
    LedRect sel;
    std::vector<LedRect> others;
    int direction;
    int border;
    LedRect expected;
};

} // namespace

// Surface 200 x 100.
TEST(SurfaceLayout, AlignTable)
{
    const std::vector<AlignCase> cases = {
        {"left to border", {50, 10, 80, 30}, {}, L::ALIGN_LEFT, 0, {0, 10, 30, 30}},
        {"left to border b", {50, 10, 80, 30}, {}, L::ALIGN_LEFT, 4, {4, 10, 34, 30}},
        {"right to border b", {50, 10, 80, 30}, {}, L::ALIGN_RIGHT, 4, {166, 10, 196, 30}},
        {"up to border", {50, 40, 80, 60}, {}, L::ALIGN_UP, 0, {50, 0, 80, 20}},
        {"down to border b", {50, 40, 80, 60}, {}, L::ALIGN_DOWN, 2, {50, 78, 80, 98}},
        // Obstacles: the nearest one on that side that overlaps across the move.
        {"left nearest of several",
         {100, 10, 130, 30},
         {{0, 0, 20, 40}, {30, 20, 60, 50}, {70, 31, 90, 50}},
         L::ALIGN_LEFT,
         0,
         {60, 10, 90, 30}},
        {"right nearest of several",
         {10, 10, 40, 30},
         {{150, 0, 170, 40}, {120, 25, 140, 35}, {60, 30, 80, 40}},
         L::ALIGN_RIGHT,
         0,
         {90, 10, 120, 30}},
        {"up nearest",
         {50, 60, 80, 80},
         {{40, 0, 60, 10}, {70, 20, 90, 30}},
         L::ALIGN_UP,
         0,
         {50, 30, 80, 50}},
        {"down nearest",
         {50, 10, 80, 20},
         {{40, 90, 60, 100}, {70, 50, 90, 60}},
         L::ALIGN_DOWN,
         0,
         {50, 40, 80, 50}},
        // An area already touching its neighbour stays instead of jumping over it.
        {"left touching stays",
         {60, 10, 90, 30},
         {{0, 0, 20, 40}, {30, 0, 60, 40}},
         L::ALIGN_LEFT,
         0,
         {60, 10, 90, 30}},
        {"right touching stays", {60, 10, 90, 30}, {{90, 0, 120, 40}}, L::ALIGN_RIGHT, 0, {60, 10, 90, 30}},
        {"up touching stays", {60, 40, 90, 60}, {{60, 20, 90, 40}}, L::ALIGN_UP, 0, {60, 40, 90, 60}},
        {"down touching stays", {60, 40, 90, 60}, {{70, 60, 80, 70}}, L::ALIGN_DOWN, 0, {60, 40, 90, 60}},
        // A neighbour that only touches across the move is no obstacle.
        {"left corner-touch ignored", {60, 10, 90, 30}, {{0, 30, 40, 40}}, L::ALIGN_LEFT, 0, {0, 10, 30, 30}},
    };
    for (const AlignCase& c : cases) {
        EXPECT_EQ(L::AlignRect(c.sel, c.others, c.direction, 200, 100, c.border), c.expected) << c.name;
    }
}

TEST(SurfaceLayout, HandleSizesAndRects)
{
    EXPECT_EQ(L::HandleSize({0, 0, 64, 64}), 6);
    EXPECT_EQ(L::HandleSize({0, 0, 10, 10}), 5);
    EXPECT_EQ(L::HandleSize({0, 0, 40, 8}), 4);
    EXPECT_EQ(L::HandleSize({0, 0, 1, 1}), 1);
    const LedRect r{10, 20, 50, 44}; // 40 x 24
    const LedRect expected[8] = {{10, 20, 16, 26}, {44, 20, 50, 26}, {44, 38, 50, 44}, {10, 38, 16, 44},
                                 {27, 20, 33, 26}, {44, 29, 50, 35}, {27, 38, 33, 44}, {10, 29, 16, 35}};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(L::HandleRect(r, i), expected[i]) << i;
    // 40 - 18 > 4: top and bottom handles; 24 - 18 = 6 > 4: side handles too.
    EXPECT_EQ(L::HandleMask(r), 0xFFu);
    EXPECT_EQ(L::HandleMask({0, 0, 22, 22}), 0x0Fu);
}

TEST(SurfaceLayout, HitTestTable)
{
    const LedRect r{10, 20, 50, 44};
    const struct
    {
        int x, y, hit;
    } cases[] = {{10, 20, 0}, {49, 20, 1}, {49, 43, 2}, {10, 43, 3}, {30, 21, 4},  {48, 32, 5},
                 {30, 42, 6}, {11, 32, 7}, {30, 32, 8}, {9, 32, -1}, {50, 32, -1}, {30, 44, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(L::HitTest(r, c.x, c.y), c.hit) << c.x << "," << c.y;
    // A small rectangle shows only its corners: the middle of its top edge is "inside".
    EXPECT_EQ(L::HitTest({0, 0, 20, 20}, 10, 0), 8);
}

TEST(SurfaceLayout, TrackClampsTable)
{
    // Surface 200 x 100; start rectangle 40..80 x 20..50.
    const LedRect s{40, 20, 80, 50};
    const struct
    {
        const char* name;
        int hit, dx, dy, border;
        LedRect expected;
    } cases[] = {
        {"move free", 8, 10, 5, 0, {50, 25, 90, 55}},
        {"move against left border 4", 8, -100, 0, 4, {4, 20, 44, 50}},
        {"move against bottom-right", 8, 500, 500, 0, {160, 70, 200, 100}},
        {"resize right past surface", 5, 500, 0, 4, {40, 20, 196, 50}},
        {"resize left past border", 7, -100, 0, 4, {4, 20, 80, 50}},
        {"resize to below minimum", 5, -35, 0, 0, {40, 20, 56, 50}},
        {"resize inverted", 2, -200, -200, 0, {40, 20, 56, 36}},
        {"left edge past right edge", 7, 100, 0, 0, {64, 20, 80, 50}},
        {"right edge past left edge", 5, -80, 0, 4, {40, 20, 56, 50}},
        {"top edge past bottom edge", 4, 0, 100, 0, {40, 34, 80, 50}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(L::TrackRect(s, c.hit, c.dx, c.dy, 200, 100, c.border, 16, 16), c.expected) << c.name;
    // The minimum pushes the dragged edge past the border: clamped again, the area shifts in.
    EXPECT_EQ(L::TrackRect({4, 20, 12, 50}, 7, 3, 0, 200, 100, 4, 16, 16), (LedRect{4, 20, 20, 50}));
    EXPECT_EQ(L::TrackRect({190, 90, 196, 96}, 2, 0, 0, 200, 100, 4, 16, 16), (LedRect{180, 80, 196, 96}));
    // A surface smaller than the minimum: the area fills the space between the borders.
    EXPECT_EQ(L::TrackRect({0, 0, 10, 10}, 2, 5, 5, 12, 12, 0, 16, 16), (LedRect{0, 0, 12, 12}));
    // Every result is inside the surface, at least the minimum and not inverted.
    for (int hit = 0; hit <= 8; ++hit)
        for (int d = -300; d <= 300; d += 7) {
            const LedRect r = L::TrackRect({190, 90, 200, 100}, hit, d, -d, 200, 100, 3, 16, 16);
            EXPECT_GE(r.left, 3);
            EXPECT_GE(r.top, 3);
            EXPECT_LE(r.right, 197);
            EXPECT_LE(r.bottom, 97);
            if (hit != 8) {
                EXPECT_GE(r.Width(), 16) << hit << " " << d;
                EXPECT_GE(r.Height(), 16) << hit << " " << d;
            }
        }
    EXPECT_EQ(L::MinSize(0), 16);
    EXPECT_EQ(L::MinSize(9), 16);
    EXPECT_EQ(L::MinSize(40), 40);
}

TEST(SurfaceLayout, BorderTilesExactAndClipped)
{
    // 64 x 32 with tiles of 32 x 4: two tiles across, one down, no extra tile.
    const std::vector<L::Tile> exact = L::BorderTiles(64, 32, 32, 4);
    const std::vector<L::Tile> expectedExact = {
        {0, {0, 0, 32, 4}},   {0, {32, 0, 64, 4}},   {1, {60, 0, 64, 32}},
        {2, {0, 28, 32, 32}}, {2, {32, 28, 64, 32}}, {3, {0, 0, 4, 32}},
    };
    EXPECT_EQ(exact, expectedExact);
    // 70 x 40: one more tile per side, reaching past the window (the painter clips it).
    const std::vector<L::Tile> clipped = L::BorderTiles(70, 40, 32, 4);
    ASSERT_EQ(clipped.size(), 10u);
    EXPECT_EQ(clipped[2], (L::Tile{0, {64, 0, 96, 4}}));
    EXPECT_EQ(clipped[4], (L::Tile{1, {66, 32, 70, 64}}));
    EXPECT_EQ(clipped[7], (L::Tile{2, {64, 36, 96, 40}}));
    EXPECT_EQ(clipped[9], (L::Tile{3, {0, 32, 4, 64}}));
    EXPECT_TRUE(L::BorderTiles(70, 40, 0, 4).empty());
}
