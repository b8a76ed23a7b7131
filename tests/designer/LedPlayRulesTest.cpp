// The play rules of the picture and dynamic previews keyed on the routine the effect table gives, the
// effect names the user picks against the routines played for them, the play cursor on lists edited
// while they play, and the second timer's arming.
#include "carddata/LedEffectTable.h"
#include "designer/LedFrameTransition.h"
#include "designer/LedPlayCursor.h"
#include "designer/LedSecondTimer.h"
#include "model/AreaChoices.h"
#include "platform/StringTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using R = EntryRoutine;
using Pages = CLedTextTransition::Pages;

// A name the user picks and the routine the preview plays for it, per series and model.
TEST(EffectTable, NamesAndRoutinesComeFromOneEntry)
{
    // The same number can mean different things by model: 21 is snow on series 0 model 5 but row
    // blinds on model 3. Two numbers can also share a routine, as 3 and 7 both play PushLeft on
    // model 5, and then the continuous flag tells them apart.
    struct Case
    {
        int series, model, effect;
        const char* name;
        R routine;
        bool continuous;
    } const cases[] = {
        {0, 5, 3, "向左连移", R::PushLeft, true},
        {0, 5, 7, "向左移动", R::PushLeft, false},
        {0, 5, 19, "垂直百叶", R::BlindsRowsDown, false},
        {0, 5, 21, "飘雪", R::Snow, false},
        {0, 5, 23, "左拉伸", R::ColumnsLeft, false},
        {0, 5, 25, "左上角覆盖(直线)", R::CornerRectTopLeft, false},
        {0, 5, 33, "左上角移", R::SlideFromTopLeft, false},
        {0, 5, 37, "中间向四周(矩形)", R::RectFromCentre, false},
        {0, 12, 40, "四周向中间(十字)", R::CrossToCentre, false},
        {0, 5, 44, "上下交叉移入", R::CloseVertical, false},
        {0, 3, 21, "垂直百叶", R::BlindsRowsDown, false},
        {0, 3, 25, "左右交叉移入", R::Interleave, false},
        {2, 40, 2, "向左连移", R::PushLeft, true},
        {2, 40, 6, "向左移动", R::PushLeft, false},
        {2, 40, 18, "闪烁", R::ShowAtOnce, false},
        {2, 40, 26, "向上拉伸", R::RowsRise, false},
        {1, 17, 29, "向右拉伸", R::ColumnsRight, false},
        {2, 40, 50, "四周向中间(矩形)", R::RectToCentre, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "series " << c.series << " model " << c.model << " effect " << c.effect);
        // The id list is indexed by the effect number itself, so its size is asserted before the
        // lookup. That assert leaves the whole test, and the rows after a failing one are not
        // checked.
        const std::vector<int> names = CAreaChoices::EffectTextIds(c.series, c.model);
        ASSERT_LT(size_t(c.effect), names.size());
        EXPECT_EQ(LoadStr(names[size_t(c.effect)]), QString::fromUtf8(c.name));
        EXPECT_EQ(CLedEffectTable::RoutineFor(c.series, c.model, c.effect), c.routine);
        EXPECT_EQ(CLedEffectTable::IsContinuousMove(c.effect, c.series), c.continuous);
    }
}

// The listed effects the preview has no routine of their own for, and the routine each one plays.
TEST(EffectTable, EffectsWithoutARoutineOfTheirOwnAreTheOnesListed)
{
    // Each flagged effect becomes a string of series, model, list index and name, so 0/3:23 is
    // index 23 in the list for series 0, model 3. The order of the pairs in the loop below fixes
    // the order of the wanted strings.
    std::vector<std::string> nearest;
    for (const auto& [series, model] : {std::pair{0, 3}, std::pair{0, 5}, std::pair{2, 40}}) {
        const auto list = CLedEffectTable::List(series, model);
        for (size_t n = 0; n < list.size(); ++n) {
            if (list[n].nearest)
                nearest.push_back(std::to_string(series) + "/" + std::to_string(model) + ":" +
                                  std::to_string(n) + " " + LoadStr(list[n].textId).toStdString());
        }
    }
    const std::vector<std::string> want = {
        "0/3:23 中间移出", "0/3:24 左右移入",     "0/3:25 左右交叉移入", "0/3:26 上下交叉移入",
        "0/3:27 左右打开", "0/3:29 画卷打开",     "0/3:30 画卷闭合",     "0/5:41 中间移出",
        "0/5:42 左右移入", "0/5:43 左右交叉移入", "0/5:44 上下交叉移入", "0/5:45 左右打开",
        "0/5:47 画卷打开", "0/5:48 画卷闭合",     "2/40:18 闪烁",
    };
    // Comparing whole vectors fails both when a listed effect loses its flag and when another
    // gains one.
    EXPECT_EQ(nearest, want);
}

// The rules by routine: pushes, blinds, to-centre shapes, piling routines and the rest, on both
// card series, with the inner sizes and speeds that tell them apart.
TEST(FrameTransition, RulesFollowTheRoutine)
{
    // Both to-centre rows come out at half the width: 128 gives 64 and 100 gives 50. The push down
    // on an area 32 high gives 0 steps yet stays continuous, so code that divides by the step
    // count has to allow for zero.
    struct Case
    {
        const char* what;
        int series, model, effect, speed, w, h;
        Pages pages;
        int steps;
        bool continuous;
    } const cases[] = {
        {"classic continuous push left", 0, 5, 3, 0, 128, 64, Pages::PushedPair, 10, true},
        {"classic continuous push down: by the height", 0, 5, 6, 1, 128, 128, Pages::PushedPair, 20, true},
        {"packet continuous push left", 2, 40, 2, 0, 128, 64, Pages::PushedPair, 10, true},
        {"packet continuous push up", 2, 40, 4, 0, 128, 128, Pages::PushedPair, 10, true},
        {"packet continuous push down, low area", 2, 40, 5, 0, 128, 32, Pages::PushedPair, 0, true},
        {"packet move left keeps its stay", 2, 40, 6, 0, 128, 64, Pages::BlackThenPage, 10, false},
        {"classic move up keeps its stay", 0, 5, 9, 0, 128, 128, Pages::BlackThenPage, 10, false},
        {"classic blinds", 0, 5, 19, 0, 128, 64, Pages::BlackThenPage, 50, false},
        {"classic model 3 blinds at 22", 0, 3, 22, 1, 128, 64, Pages::BlackThenPage, 100, false},
        {"packet blinds", 2, 40, 31, 0, 64, 64, Pages::BlackThenPage, 50, false},
        {"classic cross to centre", 0, 5, 40, 3, 128, 64, Pages::PageThenBlack, 64, false},
        {"packet diamond to centre", 2, 40, 48, 3, 100, 64, Pages::PageThenBlack, 50, false},
        {"classic snow: 50 steps more", 0, 5, 21, 0, 128, 64, Pages::BlackThenPage, 110, false},
        {"classic stretch right", 0, 5, 24, 2, 64, 64, Pages::BlackThenPage, 65, false},
        {"packet bubbles", 2, 40, 21, 0, 64, 64, Pages::BlackThenPage, 55, false},
        {"packet stretch up", 2, 40, 26, 1, 64, 64, Pages::BlackThenPage, 60, false},
        {"packet curtain", 2, 40, 10, 1, 192, 64, Pages::BlackThenPage, 30, false},
        {"flash has no routine: shown at once", 2, 40, 18, 0, 128, 64, Pages::BlackThenPage, 10, false},
        {"a number no list holds", 0, 5, 60, 0, 128, 64, Pages::BlackThenPage, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CLedTextTransition t =
            CLedFrameTransition::Entry(c.series, c.model, c.effect, c.speed, c.w, c.h);
        EXPECT_EQ(t.pages, c.pages);
        EXPECT_EQ(t.steps, c.steps);
        EXPECT_EQ(t.continuous, c.continuous);
    }
}

std::string Where(const CLedPlayCursor& c)
{
    // An unset cursor is caught before its id and frame are read. The frame counts from zero, so
    // 2.1 is the second frame of entry 2.
    return c.IsSet() ? std::to_string(c.EntryId()) + "." + std::to_string(c.Frame()) : "none";
}

// A list edited while it plays: each step edits the list, then moves the cursor on.
TEST(PlayCursor, ListsEditedWhilePlaying)
{
    using L = CLedPlayCursor::List;
    // A list item is an entry id and its frame count: {2, 2} is entry 2 with two frames.
    CLedPlayCursor c;
    EXPECT_FALSE(c.Start(L{}));
    EXPECT_FALSE(c.Start(L{{1, 0}, {2, 0}})); // no entry has frames: nothing plays
    ASSERT_TRUE(c.Start(L{{1, 0}, {2, 2}, {3, 1}}));
    EXPECT_EQ(Where(c), "2.0");
    // The rows depend on their order, as each starts where the one before left the cursor. The
    // removed-entry row starts at 3.0: id 3 is gone from its list, and the first entry with frames
    // gives 2.0. The last row starts unset, and Next alone brings play back at 5.0 without a call
    // to Start.
    struct Step
    {
        const char* what;
        L list;
        bool next; // Next (true) or Settle (false)
        bool ok;
        const char* where;
    } const steps[] = {
        {"next frame of the entry", {{1, 0}, {2, 2}, {3, 1}}, true, true, "2.1"},
        {"on to the next entry", {{1, 0}, {2, 2}, {3, 1}}, true, true, "3.0"},
        {"wraps and skips the entry without frames", {{1, 0}, {2, 2}, {3, 1}}, true, true, "2.0"},
        {"frames of the entry rendered again, fewer", {{1, 0}, {2, 1}, {3, 1}}, true, true, "3.0"},
        {"the playing entry removed: from the start", {{1, 0}, {2, 3}}, true, true, "2.0"},
        {"the entry loses its frames: settle moves on", {{1, 4}, {2, 0}}, false, true, "1.0"},
        {"a valid position stays", {{1, 4}, {2, 0}}, false, true, "1.0"},
        {"entries moved: the entry keeps its frame", {{2, 0}, {1, 4}}, true, true, "1.1"},
        {"a frame index past the frames", {{1, 1}}, false, true, "1.0"},
        {"every entry without frames", {{1, 0}, {5, 0}}, true, false, "none"},
        {"frames again", {{1, 0}, {5, 2}}, true, true, "5.0"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // Settle keeps a position that still holds in the list and changes it only when it does
        // not: 1.0 stays while entry 1 has four frames, but 1.1 falls back to 1.0 once it has one.
        EXPECT_EQ(s.next ? c.Next(s.list) : c.Settle(s.list), s.ok);
        EXPECT_EQ(Where(c), s.where);
        // A refused move leaves no position to validate, so the check is made only after a
        // successful one.
        if (s.ok)
            EXPECT_TRUE(c.IsValid(s.list));
    }
}

TEST(SecondTimer, ArmsForTheNextWholeSecond)
{
    // The delay runs strictly forward: a time exactly on a second waits 1000, not 0, which would
    // arm the timer for the same second again. For -1 the next whole second is 0, one away; the
    // plain C++ remainder there is -1, and 1000 minus that would give 1001.
    const std::pair<std::int64_t, int> cases[] = {
        {1700000000000, 1000}, {1700000000001, 999}, {1700000000999, 1}, {1700000000500, 500}, {-1, 1},
    };
    for (auto [ms, delay] : cases)
        EXPECT_EQ(CLedSecondTimer::DelayToNextSecond(ms), delay) << ms;
}

} // namespace
