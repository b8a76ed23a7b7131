#include "designer/LedTextTransition.h"

#include "carddata/LedEffectTable.h"

using R = EntryRoutine;

CLedTextTransition CLedTextTransition::Entry(int series, int effect, int speed, int width, int height,
                                             int cardModel)
{
    const int base = BaseSteps(speed);
    const EntryRoutine routine = CLedEffectTable::RoutineFor(series, cardModel, effect);
    const tagEntryEffect* listed = CLedEffectTable::Find(series, cardModel, effect);
    const bool continuous = listed && listed->continuous;
    CLedTextTransition t;
    t.steps = (width / 64) * base;
    // The continuous moves push the page played before out; the vertical ones step by the height.
    if (continuous && CLedEffectTable::IsPush(routine)) {
        t.pages = Pages::PushedPair;
        if (CLedEffectTable::IsVerticalPush(routine))
            t.steps = (height / 64) * base;
    } else if (series == 0) {
        if (CLedEffectTable::EndsOnFirstPicture(routine))
            t.steps = width / 2;
        else if (CLedEffectTable::IsBlinds(routine))
            t.steps = base * 10;
    } else {
        switch (routine) {
        case R::Interleave:
        case R::LaserLeft:
        case R::LaserRight: t.steps = width; break;
        case R::Snow:
        case R::Bubbles:
        case R::RowsRise:
        case R::RowsFall: t.steps = 2 * height; break;
        case R::ColumnsLeft:
        case R::ColumnsRight: t.steps = 2 * width; break;
        case R::BlindsRowsUp:
        case R::BlindsRowsDown:
        case R::BlindsColumnsRight:
        case R::BlindsColumnsLeft: t.steps = 16; break;
        case R::FanVertical:
        case R::FanHorizontal: t.steps = (height + width) / 2; break;
        default: break;
        }
    }
    // The routines that end on their first picture get the page first, so the page is what stays.
    if (listed && effect >= 1 && CLedEffectTable::EndsOnFirstPicture(routine))
        t.pages = Pages::PageThenBlack;
    // Only the pushed pairs move on without a stay.
    t.continuous = t.pages == Pages::PushedPair;
    return t;
}
