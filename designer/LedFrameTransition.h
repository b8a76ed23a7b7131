// Which frames a picture or dynamic area's preview hands to the entry-effect engine, with how many
// steps, and whether the frame moves on without a stay: the set-up state of those windows' play. The
// rules key on the routine the effect table gives for the entry's effect number, so they hold alike
// on every card series and list.
#pragma once

#include "carddata/LedEffectTable.h"
#include "designer/LedTextTransition.h"

class CLedFrameTransition
{
public:
    // For the effect actually played (after the random choice for effect 0), the entry's speed index,
    // the card series and model and the inner size of the area:
    // - the continuous moves push the frame played before out and leave without a stay, (W / 64) or,
    //   moving up or down, (H / 64) times the base steps; the other pushes move over black;
    // - blinds take ten times the base steps;
    // - the to-centre shapes get the frame first and black second, W / 2 steps;
    // - snow, bubbles and the stretches take 50 base steps more (speed x 5 + 55);
    // - anything else brings the frame in over black in (W / 64) times the base steps.
    static CLedTextTransition Entry(int series, int cardModel, int effect, int speed, int width, int height);
    // The base steps of a routine at a speed index.
    static int BaseSteps(EntryRoutine routine, int speed);
};
