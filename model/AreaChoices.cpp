/*
 * Hands out the fixed lists as spans over static tables, so they stay valid for the whole run,
 * while the effect ids are gathered into a new vector on every call.
 */
#include "model/AreaChoices.h"

#include "carddata/LedEffectTable.h"
#include "platform/TextIds.h"

namespace {

// The stored value stands beside its text and does not depend on the row's position.
constexpr CAreaChoices::Choice kBorderModes[] = {{TextId::kBorderClockwise, 0},
                                                 {TextId::kBorderStill, 1},
                                                 {TextId::kBorderCounterClockwise, 2},
                                                 {TextId::kBorderFlash, 3},
                                                 {TextId::kBorderFlashClockwise, 4}};
constexpr CAreaChoices::Choice kBorderDirections[] = {{TextId::kClockwise, 0},
                                                      {TextId::kCounterClockwise, 1}};
// Here the position is the value: index 2 is yellow, so the order must stay.
constexpr int kColorTexts[] = {TextId::kColorRed, TextId::kColorGreen, TextId::kColorYellow,
                               TextId::kColorBlack};

} // namespace

std::vector<int> CAreaChoices::EffectTextIds(int series, int cardModel)
{
    // The names come from the effect table, which also gives the routine the preview plays.
    std::vector<int> ids;
    // Ids keep the order of the effect table, one for each entry.
    for (const tagEntryEffect& e : CLedEffectTable::List(series, cardModel))
        ids.push_back(e.textId);
    return ids;
}

std::span<const CAreaChoices::Choice> CAreaChoices::BorderModes()
{
    return kBorderModes;
}

std::span<const CAreaChoices::Choice> CAreaChoices::BorderDirections()
{
    return kBorderDirections;
}

std::span<const int> CAreaChoices::ColorTextIds()
{
    return kColorTexts;
}
