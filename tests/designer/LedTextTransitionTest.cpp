#include "designer/LedTextTransition.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Pages = CLedTextTransition::Pages;

struct Case
{
    int series, effect, speed, w, h;
    Pages pages;
    int steps;
    bool continuous;
};

TEST(LedTextTransition, PagesStepsAndStayPerSeriesAndEffect)
{
    const std::vector<Case> cases = {
        // Series 1 and 2: the pushes of 2 to 5 take the previous page along and skip the stay.
        {1, 2, 0, 128, 64, Pages::PushedPair, 10, true},
        {2, 3, 1, 200, 64, Pages::PushedPair, 30, true},
        {1, 4, 1, 128, 128, Pages::PushedPair, 20, true},
        {1, 5, 0, 128, 32, Pages::PushedPair, 0, true},
        // Effect 6 moves over black and keeps its stay.
        {1, 6, 0, 128, 64, Pages::BlackThenPage, 10, false},
        {1, 19, 3, 100, 32, Pages::BlackThenPage, 100, false},
        {1, 25, 3, 100, 32, Pages::BlackThenPage, 100, false},
        {1, 20, 0, 100, 32, Pages::BlackThenPage, 64, false},
        {1, 27, 0, 100, 32, Pages::BlackThenPage, 64, false},
        {1, 28, 0, 100, 32, Pages::BlackThenPage, 200, false},
        {1, 31, 9, 100, 32, Pages::BlackThenPage, 16, false},
        {1, 34, 0, 100, 32, Pages::BlackThenPage, 66, false},
        {1, 10, 2, 40, 32, Pages::BlackThenPage, 0, false}, // narrower than 64: shown at once
        {1, 49, 0, 128, 64, Pages::BlackThenPage, 10, false},
        // The routines that end on their first picture get the page first.
        {1, 46, 0, 128, 64, Pages::PageThenBlack, 10, false},
        {1, 48, 0, 128, 64, Pages::PageThenBlack, 10, false},
        {1, 50, 0, 128, 64, Pages::PageThenBlack, 10, false},
        // Series 0.
        {0, 2, 0, 128, 64, Pages::BlackThenPage, 10, false},
        {0, 3, 0, 128, 64, Pages::PushedPair, 10, true},
        {0, 6, 0, 128, 128, Pages::PushedPair, 10, true},
        {0, 7, 0, 128, 64, Pages::BlackThenPage, 10, false},
        {0, 19, 0, 128, 64, Pages::BlackThenPage, 50, false},
        {0, 20, 2, 128, 64, Pages::BlackThenPage, 150, false},
        // The to-centre shapes of the classic list: the page first, black second, W / 2 steps.
        {0, 39, 0, 128, 64, Pages::PageThenBlack, 64, false},
        {0, 40, 0, 128, 64, Pages::PageThenBlack, 64, false},
        // Numbers whose name has no routine of its own play the nearest one over black.
        {0, 45, 0, 128, 64, Pages::BlackThenPage, 10, false},
        {0, 46, 0, 128, 64, Pages::BlackThenPage, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "series " << c.series << " effect " << c.effect);
        const CLedTextTransition t = CLedTextTransition::Entry(c.series, c.effect, c.speed, c.w, c.h);
        EXPECT_EQ(t.pages, c.pages);
        EXPECT_EQ(t.steps, c.steps);
        EXPECT_EQ(t.continuous, c.continuous);
    }
    // The rules follow the routine of the model's list: 21 is a blind on classic models 3 and 4.
    EXPECT_EQ(CLedTextTransition::Entry(0, 21, 0, 128, 64, 3).steps, 50);
    EXPECT_EQ(CLedTextTransition::Entry(0, 21, 0, 128, 64, 5).steps, 10);
}

} // namespace
