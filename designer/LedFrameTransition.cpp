/*
 * Turns an entry's effect number, speed and area size into a step count and a choice of frames.
 * The effect's routine is looked up first, and the first routine family that matches overrides the
 * defaults of black, then the page.
 */
#include "designer/LedFrameTransition.h"

int CLedFrameTransition::BaseSteps(EntryRoutine routine, int speed)
{
    return CLedEffectTable::IsPiling(routine) ? speed * 5 + 55 : (speed + 1) * 5;
}

CLedTextTransition CLedFrameTransition::Entry(int series, int cardModel, int effect, int speed, int width,
                                              int height)
{
    using Pages = CLedTextTransition::Pages;
    const EntryRoutine routine = CLedEffectTable::RoutineFor(series, cardModel, effect);
    const tagEntryEffect* listed = CLedEffectTable::Find(series, cardModel, effect);
    const int base = BaseSteps(routine, speed);
    CLedTextTransition t;
    t.pages = Pages::BlackThenPage;
    // The division drops its remainder before the multiplication: width 160 at speed 3 gives 160 /
    // 64 = 2, times (3 + 1) * 5 = 20, so 40 steps.
    t.steps = (width / 64) * base;
    if (CLedEffectTable::IsPush(routine)) {
        if (CLedEffectTable::IsVerticalPush(routine))
            t.steps = (height / 64) * base;
        if (listed && listed->continuous)
            t.pages = Pages::PushedPair;
    } else if (CLedEffectTable::IsBlinds(routine)) {
        t.steps = base * 10;
    } else if (listed && effect >= 1 && CLedEffectTable::EndsOnFirstPicture(routine)) {
        t.pages = Pages::PageThenBlack;
        t.steps = width / 2;
    }
    t.continuous = t.pages == Pages::PushedPair;
    return t;
}
