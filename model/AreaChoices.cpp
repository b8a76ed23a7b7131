#include "model/AreaChoices.h"

#include "carddata/CardModel.h"
#include "platform/TextIds.h"

#include <iterator>

namespace {

// Effect lists: string ids by effect value.
constexpr int kEffectsClassic[] = {TextId::kEffectRandom,
                                   TextId::kEffectStatic,
                                   TextId::kEffectInstant,
                                   TextId::kEffectScrollLeft,
                                   TextId::kEffectScrollRight,
                                   TextId::kEffectScrollUp,
                                   TextId::kEffectScrollDown,
                                   TextId::kEffectMoveLeft,
                                   TextId::kEffectMoveRight,
                                   TextId::kEffectMoveUp,
                                   TextId::kEffectMoveDown,
                                   TextId::kEffectCurtainUp,
                                   TextId::kEffectCurtainDown,
                                   TextId::kEffectCurtainLeft,
                                   TextId::kEffectCurtainRight,
                                   TextId::kEffectCloseVertical,
                                   TextId::kEffectOpenVertical,
                                   TextId::kEffectCloseHorizontal,
                                   TextId::kEffectOpenHorizontal,
                                   TextId::kEffectBlindsVertical,
                                   TextId::kEffectBlindsHorizontal,
                                   TextId::kEffectCoverTopLeftStraight,
                                   TextId::kEffectCoverTopRightStraight,
                                   TextId::kEffectCoverBottomLeftStraight,
                                   TextId::kEffectCoverBottomRightStraight,
                                   TextId::kEffectCoverTopLeftDiagonal,
                                   TextId::kEffectCoverTopRightDiagonal,
                                   TextId::kEffectCoverBottomLeftDiagonal,
                                   TextId::kEffectCoverBottomRightDiagonal,
                                   TextId::kEffectMoveTopLeft,
                                   TextId::kEffectMoveTopRight,
                                   TextId::kEffectMoveBottomLeft,
                                   TextId::kEffectMoveBottomRight,
                                   TextId::kEffectRotateLeft360,
                                   TextId::kEffectRotateLeft180,
                                   TextId::kEffectRotateLeft90,
                                   TextId::kEffectRotateRight360,
                                   TextId::kEffectRotateRight180,
                                   TextId::kEffectRotateRight90,
                                   TextId::kEffectCentreOutRectangle,
                                   TextId::kEffectCentreOutCross,
                                   TextId::kEffectEdgesToCentreRectangle,
                                   TextId::kEffectEdgesToCentreCross};
constexpr int kEffectsPacket[] = {TextId::kEffectRandom,
                                  TextId::kEffectStatic,
                                  TextId::kEffectScrollLeft,
                                  TextId::kEffectScrollRight,
                                  TextId::kEffectScrollUp,
                                  TextId::kEffectScrollDown,
                                  TextId::kEffectMoveLeft,
                                  TextId::kEffectMoveRight,
                                  TextId::kEffectMoveUp,
                                  TextId::kEffectMoveDown,
                                  TextId::kEffectCurtainLeft,
                                  TextId::kEffectCurtainRight,
                                  TextId::kEffectCurtainUp,
                                  TextId::kEffectCurtainDown,
                                  TextId::kEffectExpandVertical,
                                  TextId::kEffectExpandHorizontal,
                                  TextId::kEffectCloseVertical,
                                  TextId::kEffectCloseHorizontal,
                                  TextId::kEffectFlash,
                                  TextId::kEffectInterleave,
                                  TextId::kEffectSnow,
                                  TextId::kEffectBubbles,
                                  TextId::kEffectLaserUp,
                                  TextId::kEffectLaserDown,
                                  TextId::kEffectLaserLeft,
                                  TextId::kEffectLaserRight,
                                  TextId::kEffectStretchUp,
                                  TextId::kEffectStretchDown,
                                  TextId::kEffectStretchLeft,
                                  TextId::kEffectStretchRight,
                                  TextId::kEffectBlindsBottomUp,
                                  TextId::kEffectBlindsTopDown,
                                  TextId::kEffectBlindsLeftRight,
                                  TextId::kEffectBlindsRightLeft,
                                  TextId::kEffectFanOpen,
                                  TextId::kEffectFanClose,
                                  TextId::kEffectRotateLeft90,
                                  TextId::kEffectRotateRight90,
                                  TextId::kEffectRotateLeft180,
                                  TextId::kEffectRotateRight180,
                                  TextId::kEffectRotateLeft360,
                                  TextId::kEffectRotateRight360,
                                  TextId::kEffectCoverTopLeftDiagonal,
                                  TextId::kEffectCoverTopRightDiagonal,
                                  TextId::kEffectCoverBottomLeftDiagonal,
                                  TextId::kEffectCoverBottomRightDiagonal,
                                  TextId::kEffectEdgesToCentreCross,
                                  TextId::kEffectCentreOutCross,
                                  TextId::kEffectEdgesToCentreDiamond,
                                  TextId::kEffectCentreOutDiamond,
                                  TextId::kEffectEdgesToCentreRectangle};
static_assert(std::size(kEffectsClassic) == 43 && std::size(kEffectsPacket) == 51);

constexpr CAreaChoices::Choice kBorderModes[] = {{TextId::kBorderClockwise, 0},
                                                 {TextId::kBorderStill, 1},
                                                 {TextId::kBorderCounterClockwise, 2},
                                                 {TextId::kBorderFlash, 3},
                                                 {TextId::kBorderFlashClockwise, 4}};
constexpr CAreaChoices::Choice kBorderDirections[] = {{TextId::kClockwise, 0},
                                                      {TextId::kCounterClockwise, 1}};
constexpr int kColorTexts[] = {TextId::kColorRed, TextId::kColorGreen, TextId::kColorYellow,
                               TextId::kColorBlack};

} // namespace

std::vector<int> CAreaChoices::EffectTextIds(int series, int cardModel)
{
    if (series == CARD_SERIES_CLASSIC) {
        const bool small =
            cardModel == 0 || cardModel == 1 || cardModel == 2 || cardModel == 3 || cardModel == 8;
        return std::vector<int>(std::begin(kEffectsClassic), std::begin(kEffectsClassic) + (small ? 17 : 43));
    }
    const bool small = cardModel == 17;
    return std::vector<int>(std::begin(kEffectsPacket), std::begin(kEffectsPacket) + (small ? 30 : 51));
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
