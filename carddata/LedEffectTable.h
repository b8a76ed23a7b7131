// The entry effects of the controller cards: for every card series and model the effects the
// user picks from (by effect number, the number the card receives), each with its name and the
// drawing routine the design surface plays it with. The property grid takes the names from here
// and the preview the routines, so a name and what the preview shows never part.
#pragma once

#include <cstdint>
#include <span>

// The drawing routines of the entry-effect engine; each one performs one step of its effect.
enum class EntryRoutine : std::uint8_t
{
    ShowAtOnce,
    PushLeft,
    PushRight,
    PushUp,
    PushDown,
    CurtainLeft,
    CurtainRight,
    CurtainUp,
    CurtainDown,
    OpenVertical,
    OpenHorizontal,
    CloseVertical,
    CloseHorizontal,
    Interleave,
    Snow,
    Bubbles,
    LaserUp,
    LaserDown,
    LaserLeft,
    LaserRight,
    RowsRise,
    RowsFall,
    ColumnsLeft,
    ColumnsRight,
    BlindsRowsUp,
    BlindsRowsDown,
    BlindsColumnsRight,
    BlindsColumnsLeft,
    FanVertical,
    FanHorizontal,
    Sweep90Left,
    Sweep90Right,
    Sweep180Left,
    Sweep180Right,
    Sweep360Left,
    Sweep360Right,
    DiagonalTopLeft,
    DiagonalTopRight,
    DiagonalBottomLeft,
    DiagonalBottomRight,
    CrossToCentre,
    CrossFromCentre,
    DiamondToCentre,
    DiamondFromCentre,
    RectToCentre,
    RectFromCentre,
    CornerRectTopLeft,
    CornerRectTopRight,
    CornerRectBottomLeft,
    CornerRectBottomRight,
    SlideFromTopLeft,
    SlideFromTopRight,
    SlideFromBottomLeft,
    SlideFromBottomRight,
};

// One effect of a list: its name (string id), the routine that plays it, whether the card plays
// it as a continuous move (pages push each other without a stay), and whether the routine only
// comes near it (the effect has no routine of its own).
struct tagEntryEffect
{
    int textId;
    EntryRoutine routine;
    bool continuous;
    bool nearest;
};

class CLedEffectTable
{
public:
    // A card model that selects the longest list of the series (a number kept from another model).
    static constexpr int kAnyModel = -1;

    // The effects a card of the series and model offers, by effect number. Series 0 lists by
    // model (models 3 and 4: 31, 12 and 13: 41, the other classic models 49, a model of another
    // series none); any other series 51, or 30 on model 17.
    static std::span<const tagEntryEffect> List(int series, int cardModel);
    // The effect a number names: from the model's list, else from the series' longest list; null
    // when neither holds it.
    static const tagEntryEffect* Find(int series, int cardModel, int effect);
    // The routine of an effect number; show-at-once for a number no list holds.
    static EntryRoutine RoutineFor(int series, int cardModel, int effect);
    // Whether the effect is one of the series' four continuous moves.
    static bool IsContinuousMove(int effect, int series);

    // Routine families the play rules tell apart.
    static bool IsPush(EntryRoutine r);
    static bool IsVerticalPush(EntryRoutine r);
    static bool IsBlinds(EntryRoutine r);
    // Snow, bubbles and the four stretches: lines that travel and pile up.
    static bool IsPiling(EntryRoutine r);
    // The routines that end on their first picture (the to-centre shapes).
    static bool EndsOnFirstPicture(EntryRoutine r);
};
