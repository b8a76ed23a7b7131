// Which pages a text area's preview hands to the entry-effect engine, with how many steps, and whether
// the page moves on without a stay: the set-up state of the text window's play.
#pragma once

#include "carddata/LedEffectTable.h"

class CLedTextTransition
{
public:
    enum class Pages
    {
        PushedPair,    // the page played before (black for the first page) first, this page second
        BlackThenPage, // black first, this page second
        PageThenBlack, // this page first, black second: for the routines that end on the first picture
    };

    Pages pages = Pages::BlackThenPage;
    int steps = 0;
    // The page leaves right after its entry effect instead of staying.
    bool continuous = false;

    // For the entry effect actually played (after the random choice for effect 0), the speed index,
    // the card series (and model) and the inner size of the area. The rules key on the routine the
    // effect table gives for the number, so a number plays as its name says on every list.
    static CLedTextTransition Entry(int series, int effect, int speed, int width, int height,
                                    int cardModel = CLedEffectTable::kAnyModel);
    // Leaving a page: this page first, black second, effect 1, `width` steps, which blanks at once.
    static constexpr int kLeaveEffect = 1;
    // Steps of an entry effect before the per-effect rule: (speed + 1) x 5.
    static int BaseSteps(int speed) { return (speed + 1) * 5; }
};
