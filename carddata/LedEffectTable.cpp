/*
 * Maps effect numbers to entries that hold a text id, a preview routine and flags. An entry's
 * position in its table is its effect number, so the order of the rows is data: the same number
 * can mean different effects in different tables. List picks the table, or the leading part of
 * one, that a card model offers; Find looks a number up there and falls back to the longest table
 * of the series. RoutineFor and IsContinuousMove build on Find, while the remaining tests look
 * only at the routine.
 */
#include "carddata/LedEffectTable.h"

#include "platform/TextIds.h"

#include <iterator>

namespace {

using R = EntryRoutine;
namespace T = TextId;

constexpr tagEntryEffect Own(int textId, R routine)
{
    return {textId, routine, false, false};
}
// Shares its routines with Own entries; only the flag tells them apart. Classic numbers 3 and 7
// both play PushLeft, but just number 3 is marked as a continuous move.
constexpr tagEntryEffect Moving(int textId, R routine)
{
    return {textId, routine, true, false};
}
// An effect without a routine of its own, played with the one that comes nearest.
constexpr tagEntryEffect Near(int textId, R routine)
{
    return {textId, routine, false, true};
}

// What both classic lists start with, numbers 0-20.
#define KORV_CLASSIC_HEAD                                                                                    \
    Own(T::kEffectRandom, R::ShowAtOnce), Own(T::kEffectStatic, R::ShowAtOnce),                              \
        Own(T::kEffectInstant, R::ShowAtOnce), Moving(T::kEffectScrollLeft, R::PushLeft),                    \
        Moving(T::kEffectScrollRight, R::PushRight), Moving(T::kEffectScrollUp, R::PushUp),                  \
        Moving(T::kEffectScrollDown, R::PushDown), Own(T::kEffectMoveLeft, R::PushLeft),                     \
        Own(T::kEffectMoveRight, R::PushRight), Own(T::kEffectMoveUp, R::PushUp),                            \
        Own(T::kEffectMoveDown, R::PushDown), Own(T::kEffectCurtainUp, R::CurtainUp),                        \
        Own(T::kEffectCurtainDown, R::CurtainDown), Own(T::kEffectCurtainLeft, R::CurtainLeft),              \
        Own(T::kEffectCurtainRight, R::CurtainRight), Own(T::kEffectCloseVertical, R::CloseVertical),        \
        Own(T::kEffectOpenVertical, R::OpenVertical),                                                        \
        Own(T::kEffectListCloseHorizontal, R::CloseHorizontal),                                              \
        Own(T::kEffectListOpenHorizontal, R::OpenHorizontal),                                                \
        Own(T::kEffectListBlindsVertical, R::BlindsRowsDown),                                                \
        Own(T::kEffectListBlindsHorizontal, R::BlindsColumnsRight)

// The eight moves of the newer classic firmware, which the preview has no routines for.
#define KORV_CLASSIC_MOVES                                                                                   \
    Near(T::kEffectMoveOutFromCentre, R::OpenHorizontal),                                                    \
        Near(T::kEffectMoveInFromSides, R::CloseHorizontal),                                                 \
        Near(T::kEffectCrossInHorizontal, R::Interleave), Near(T::kEffectCrossInVertical, R::CloseVertical), \
        Near(T::kEffectOpenSides, R::OpenHorizontal), Own(T::kEffectCloseSides, R::CloseHorizontal),         \
        Near(T::kEffectScrollOpen, R::OpenHorizontal), Near(T::kEffectScrollClose, R::CloseHorizontal)

// Classic models 3 and 4.
constexpr tagEntryEffect kClassicSmall[] = {
    KORV_CLASSIC_HEAD, Own(T::kEffectBlindsVertical, R::BlindsRowsDown),
    Own(T::kEffectBlindsHorizontal, R::BlindsColumnsRight), KORV_CLASSIC_MOVES};

// The other classic models (12 and 13 stop after number 40).
constexpr tagEntryEffect kClassicWide[] = {
    KORV_CLASSIC_HEAD,
    Own(T::kEffectListSnow, R::Snow),
    Own(T::kEffectListBubbles, R::Bubbles),
    Own(T::kEffectListStretchLeft, R::ColumnsLeft),
    Own(T::kEffectListStretchRight, R::ColumnsRight),
    Own(T::kEffectCoverTopLeftStraight, R::CornerRectTopLeft),
    Own(T::kEffectCoverTopRightStraight, R::CornerRectTopRight),
    Own(T::kEffectCoverBottomLeftStraight, R::CornerRectBottomLeft),
    Own(T::kEffectCoverBottomRightStraight, R::CornerRectBottomRight),
    Own(T::kEffectCoverTopLeftDiagonal, R::DiagonalTopLeft),
    Own(T::kEffectCoverTopRightDiagonal, R::DiagonalTopRight),
    Own(T::kEffectCoverBottomLeftDiagonal, R::DiagonalBottomLeft),
    Own(T::kEffectCoverBottomRightDiagonal, R::DiagonalBottomRight),
    Own(T::kEffectMoveTopLeft, R::SlideFromTopLeft),
    Own(T::kEffectMoveTopRight, R::SlideFromTopRight),
    Own(T::kEffectMoveBottomLeft, R::SlideFromBottomLeft),
    Own(T::kEffectMoveBottomRight, R::SlideFromBottomRight),
    Own(T::kEffectCentreOutRectangle, R::RectFromCentre),
    Own(T::kEffectCentreOutCross, R::CrossFromCentre),
    Own(T::kEffectEdgesToCentreRectangle, R::RectToCentre),
    Own(T::kEffectEdgesToCentreCross, R::CrossToCentre),
    KORV_CLASSIC_MOVES,
};

// Series 1 and 2 (model 17 stops after number 29).
constexpr tagEntryEffect kPacket[] = {
    Own(T::kEffectRandom, R::ShowAtOnce),
    Own(T::kEffectStatic, R::ShowAtOnce),
    Moving(T::kEffectScrollLeft, R::PushLeft),
    Moving(T::kEffectScrollRight, R::PushRight),
    Moving(T::kEffectScrollUp, R::PushUp),
    Moving(T::kEffectScrollDown, R::PushDown),
    Own(T::kEffectMoveLeft, R::PushLeft),
    Own(T::kEffectMoveRight, R::PushRight),
    Own(T::kEffectMoveUp, R::PushUp),
    Own(T::kEffectMoveDown, R::PushDown),
    Own(T::kEffectCurtainLeft, R::CurtainLeft),
    Own(T::kEffectCurtainRight, R::CurtainRight),
    Own(T::kEffectCurtainUp, R::CurtainUp),
    Own(T::kEffectCurtainDown, R::CurtainDown),
    Own(T::kEffectExpandVertical, R::OpenVertical),
    Own(T::kEffectExpandHorizontal, R::OpenHorizontal),
    Own(T::kEffectCloseVertical, R::CloseVertical),
    Own(T::kEffectCloseHorizontal, R::CloseHorizontal),
    Near(T::kEffectFlash, R::ShowAtOnce),
    Own(T::kEffectInterleave, R::Interleave),
    Own(T::kEffectSnow, R::Snow),
    Own(T::kEffectBubbles, R::Bubbles),
    Own(T::kEffectLaserUp, R::LaserUp),
    Own(T::kEffectLaserDown, R::LaserDown),
    Own(T::kEffectLaserLeft, R::LaserLeft),
    Own(T::kEffectLaserRight, R::LaserRight),
    Own(T::kEffectStretchUp, R::RowsRise),
    Own(T::kEffectStretchDown, R::RowsFall),
    Own(T::kEffectStretchLeft, R::ColumnsLeft),
    Own(T::kEffectStretchRight, R::ColumnsRight),
    Own(T::kEffectBlindsBottomUp, R::BlindsRowsUp),
    Own(T::kEffectBlindsTopDown, R::BlindsRowsDown),
    Own(T::kEffectBlindsLeftRight, R::BlindsColumnsRight),
    Own(T::kEffectBlindsRightLeft, R::BlindsColumnsLeft),
    Own(T::kEffectFanOpen, R::FanVertical),
    Own(T::kEffectFanClose, R::FanHorizontal),
    Own(T::kEffectRotateLeft90, R::Sweep90Left),
    Own(T::kEffectRotateRight90, R::Sweep90Right),
    Own(T::kEffectRotateLeft180, R::Sweep180Left),
    Own(T::kEffectRotateRight180, R::Sweep180Right),
    Own(T::kEffectRotateLeft360, R::Sweep360Left),
    Own(T::kEffectRotateRight360, R::Sweep360Right),
    Own(T::kEffectCoverTopLeftDiagonal, R::DiagonalTopLeft),
    Own(T::kEffectCoverTopRightDiagonal, R::DiagonalTopRight),
    Own(T::kEffectCoverBottomLeftDiagonal, R::DiagonalBottomLeft),
    Own(T::kEffectCoverBottomRightDiagonal, R::DiagonalBottomRight),
    Own(T::kEffectEdgesToCentreCross, R::CrossToCentre),
    Own(T::kEffectCentreOutCross, R::CrossFromCentre),
    Own(T::kEffectEdgesToCentreDiamond, R::DiamondToCentre),
    Own(T::kEffectCentreOutDiamond, R::DiamondFromCentre),
    Own(T::kEffectEdgesToCentreRectangle, R::RectToCentre),
};

#undef KORV_CLASSIC_HEAD
#undef KORV_CLASSIC_MOVES

// The classic head has 21 entries and the moves 8, so the small table is 21 + 2 + 8 = 31 and the
// wide one 21 + 20 + 8 = 49. The check catches an added or lost row, but not two rows swapped,
// which would silently renumber effects.
static_assert(std::size(kClassicSmall) == 31 && std::size(kClassicWide) == 49 && std::size(kPacket) == 51);

constexpr std::span<const tagEntryEffect> kNone;

std::span<const tagEntryEffect> Longest(int series)
{
    // The two arrays differ in length and therefore in type; converting both to spans gives the
    // conditional a single type. Any series other than 0 takes the packet table.
    return series == 0 ? std::span<const tagEntryEffect>(kClassicWide)
                       : std::span<const tagEntryEffect>(kPacket);
}

} // namespace

std::span<const tagEntryEffect> CLedEffectTable::List(int series, int cardModel)
{
    // Tested before the model numbers, so that a lookup without a particular model gets the whole
    // table of its series.
    if (cardModel == kAnyModel)
        return Longest(series);
    if (series == 0) {
        if (cardModel == 3 || cardModel == 4)
            return kClassicSmall;
        // Keeps numbers 0 to 40, which cuts off exactly the eight moves at the end. This holds
        // only while the moves stay last in the table.
        if (cardModel == 12 || cardModel == 13)
            return std::span<const tagEntryEffect>(kClassicWide).first(41);
        if (cardModel >= 0 && cardModel <= 11)
            return kClassicWide;
        // An unknown model in series 0 offers no effects, whereas in the other series an unknown
        // model gets the full packet table.
        return kNone;
    }
    // Keeps numbers 0 to 29, ending with kEffectStretchRight; a row inserted before that point
    // would change what this model offers.
    if (cardModel == 17)
        return std::span<const tagEntryEffect>(kPacket).first(30);
    return kPacket;
}

// A number past the end of the model's list still resolves if the longest table of the series has
// it: model 12 stops at 40, yet number 45 finds kEffectOpenSides. The model's own list goes first
// because numbers differ: 22 is BlindsColumnsRight on model 3 and Bubbles in the wide table. A
// found entry therefore does not prove that the model offers the effect. The pointer refers to a
// static table, so the caller must not free it.
const tagEntryEffect* CLedEffectTable::Find(int series, int cardModel, int effect)
{
    if (effect < 0)
        return nullptr;
    const std::span<const tagEntryEffect> list = List(series, cardModel);
    if (size_t(effect) < list.size())
        return &list[size_t(effect)];
    const std::span<const tagEntryEffect> longest = Longest(series);
    return size_t(effect) < longest.size() ? &longest[size_t(effect)] : nullptr;
}

EntryRoutine CLedEffectTable::RoutineFor(int series, int cardModel, int effect)
{
    const tagEntryEffect* e = Find(series, cardModel, effect);
    // A number that no table of the series holds plays as ShowAtOnce, so callers get a routine in
    // every case.
    return e ? e->routine : R::ShowAtOnce;
}

// No model is needed, because both classic tables share the head where the continuous moves stand,
// at 3 to 6; in the packet table they are at 2 to 5. The effect comes before the series here, the
// reverse of Find, and since both are int a swapped call still compiles.
bool CLedEffectTable::IsContinuousMove(int effect, int series)
{
    const tagEntryEffect* e = Find(series, kAnyModel, effect);
    return e && e->continuous;
}

// True for single moves and continuous ones alike, since both use these four routines;
// IsContinuousMove tells them apart, and it needs the effect number rather than the routine.
bool CLedEffectTable::IsPush(EntryRoutine r)
{
    return r == R::PushLeft || r == R::PushRight || r == R::PushUp || r == R::PushDown;
}

// Picks two of the four routines IsPush accepts, so a false result alone does not mean a
// horizontal push.
bool CLedEffectTable::IsVerticalPush(EntryRoutine r)
{
    return r == R::PushUp || r == R::PushDown;
}

bool CLedEffectTable::IsBlinds(EntryRoutine r)
{
    return r == R::BlindsRowsUp || r == R::BlindsRowsDown || r == R::BlindsColumnsRight ||
           r == R::BlindsColumnsLeft;
}

// Shares no routine with the push or blinds tests, so the order in which a caller asks them does
// not matter.
bool CLedEffectTable::IsPiling(EntryRoutine r)
{
    return r == R::Snow || r == R::Bubbles || r == R::RowsRise || r == R::RowsFall || r == R::ColumnsLeft ||
           r == R::ColumnsRight;
}

// Only the three ToCentre routines count; their FromCentre counterparts give false, as do
// CloseVertical and CloseHorizontal.
bool CLedEffectTable::EndsOnFirstPicture(EntryRoutine r)
{
    return r == R::RectToCentre || r == R::CrossToCentre || r == R::DiamondToCentre;
}
