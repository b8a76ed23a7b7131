#pragma once

#include <span>
#include <vector>

// The choice lists of the area settings, as string ids and stored values: the entry effects of
// each card series and model, the border's motions and directions, the speeds and the colours.
// The property grid builds its choice items from them, so every list exists once.
class CAreaChoices
{
public:
    struct Choice
    {
        int textId;
        int value;
    };

    // String ids of the entry effects of a card series and model, by effect value.
    static std::vector<int> EffectTextIds(int series, int cardModel);
    // The border's motions and directions, in list order.
    static std::span<const Choice> BorderModes();
    static std::span<const Choice> BorderDirections();
    // String ids of the colours by colour index: red, green, yellow, black.
    static std::span<const int> ColorTextIds();

    // The speeds: kSpeedCount choices shown as 1, 2, ...; the stored values start at 0 for an
    // entry effect's speed (and an animation's stay) and at 1 for a border's speed.
    static constexpr int kSpeedCount = 64;
    static constexpr int kEffectSpeedFirst = 0;
    static constexpr int kBorderSpeedFirst = 1;
};
