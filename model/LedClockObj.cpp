/*
 * Keeps the settings of a clock area with dial points, hands and a background text, and carries
 * them between the document archive, the property grid and the card data. Grid items work directly
 * on the members; OnPropertyValueChanged then copies fonts, limits the time difference and has the
 * preview refreshed. For output, GetCardParams makes a copy of the settings for
 * CLedClockCardWriter, and RenderDial stores the layout the writer measured back in the area.
 * Serialize saves those measured values along with the settings, so rendering changes what a later
 * save contains.
 */
#include "model/LedClockObj.h"

#include "carddata/CardModel.h"
#include "carddata/LedFontMetric.h"
#include "model/ArchiveFields.h"
#include "model/AreaChoices.h"
#include "model/DocumentModified.h"
#include "model/LedAreaPropertyGrid.h"
#include "model/ModelGlobals.h"
#include "model/PropertyGrid.h"
#include "model/ScreenColor.h"
#include "platform/Archive.h"
#include "platform/StringTable.h"

#include "platform/TextIds.h"
#include <algorithm>

KORV_IMPLEMENT_SERIAL(CLedClockObj, CLedAreaObj, 0)

CLedClockObj::CLedClockObj()
{
    m_nTypeCode = AREA_CLOCK;
}

CLedClockObj::CLedClockObj(const QString& name)
    : CLedAreaObj(name, 32, 32), m_strBackText(LoadStr(TextId::kDefaultClockBackText)),
      m_fontBackText(DefaultTextFont()), m_fontPoints(DefaultTextFont()), m_fontDate(DefaultTextFont()),
      m_fontLunar(DefaultTextFont()), m_fontWeek(DefaultTextFont())
{
    m_crDesign = 0x7AEA91;
    m_nTypeCode = AREA_CLOCK;
}

CLedClockObj::~CLedClockObj() = default;

// One routine serves saving and loading, so the order of the fields is the file format. A field
// inserted, removed or moved shifts everything behind it in existing files; the reserved members
// hold their places in that order.
void CLedClockObj::Serialize(CArchive& ar)
{
    CLedAreaObj::Serialize(ar);
    SerializeInts(ar,
                  {&m_bHidePoints,        &m_nDialRadius,        &m_nHourPointRadius,  &m_nQuarterPointRadius,
                   &m_nMinutePointRadius, &m_nHourHandWidth,     &m_nMinuteHandWidth,  &m_nSecondHandWidth,
                   &m_nHourPointColor,    &m_nQuarterPointColor, &m_nMinutePointColor, &m_nHourHandColor,
                   &m_nMinuteHandColor,   &m_nSecondHandColor,   &m_nHourHandFill,     &m_nMinuteHandFill,
                   &m_nHourPointShape,    &m_nQuarterPointShape, &m_nMinutePointShape, &m_nHourHandShape,
                   &m_nMinuteHandShape,   &m_nReservedShape,     &m_nDateFormat,       &m_nWeekFormat,
                   &m_nLunarFormat,       &m_bShowBackText,      &m_bShowDate,         &m_bShowLunar,
                   &m_bShowWeek,          &m_nDateColor,         &m_nWeekColor,        &m_nLunarColor,
                   &m_nReservedColor,     &m_nBackTextColor});
    SerializeString(ar, m_strBackText);
    for (LogFontRecord* font : {&m_fontBackText, &m_fontPoints, &m_fontDate, &m_fontLunar, &m_fontWeek})
        SerializeLogFont(ar, *font);
    // Some of these are results rather than settings: RenderDial overwrites m_nTextX and the sizes
    // of the back text and of the points, as it does m_nDialRadius in the first group.
    SerializeInts(ar,
                  {&m_nTextX,       &m_nTextY,        &m_nBackTextWidth, &m_nBackTextHeight, &m_nDateX,
                   &m_nDateY,       &m_nDateWidth,    &m_nDateHeight,    &m_nLunarX,         &m_nLunarY,
                   &m_nLunarWidth,  &m_nLunarHeight,  &m_nWeekX,         &m_nWeekY,          &m_nWeekWidth,
                   &m_nWeekHeight,  &m_nPointWidth,   &m_nPointHeight,   &m_bTimeOffset,     &m_nOffsetSign,
                   &m_nOffsetHours, &m_nOffsetMinutes});
    // Set again once all fields are in, so the type does not depend on what was read.
    if (ar.IsLoading())
        m_nTypeCode = AREA_CLOCK;
}

// ---- Card data (the body writer is CLedClockCardWriter)

CLedClockCardWriter::Params CLedClockObj::GetCardParams(int colorMode, int colorSwap, int align) const
{
    // WriteBody and BackTextPosition get the area's settings through this copy, so a new setting
    // affects the card or the text position only after it is added here.
    CLedClockCardWriter::Params p;
    // CardFrame takes align first, while this method and the rendering calls take it last.
    p.SetFrame(CardFrame(align, colorMode, colorSwap));
    p.hidePoints = m_bHidePoints;
    // Colours as the screen shows them: the card and the preview get the same.
    p.hourPointRadius = m_nHourPointRadius;
    p.quarterPointRadius = m_nQuarterPointRadius;
    p.minutePointRadius = m_nMinutePointRadius;
    p.hourHandWidth = m_nHourHandWidth;
    p.minuteHandWidth = m_nMinuteHandWidth;
    p.secondHandWidth = m_nSecondHandWidth;
    // Only the copy gets the shown colour; the stored index stays, so the choice is not lost on a
    // screen that shows it differently.
    p.hourPointColor = ShownColorIndex(*this, m_nHourPointColor);
    p.quarterPointColor = ShownColorIndex(*this, m_nQuarterPointColor);
    p.minutePointColor = ShownColorIndex(*this, m_nMinutePointColor);
    p.hourHandColor = ShownColorIndex(*this, m_nHourHandColor);
    p.minuteHandColor = ShownColorIndex(*this, m_nMinuteHandColor);
    p.secondHandColor = ShownColorIndex(*this, m_nSecondHandColor);
    p.hourPointShape = m_nHourPointShape;
    p.quarterPointShape = m_nQuarterPointShape;
    p.minutePointShape = m_nMinutePointShape;
    p.showBackText = m_bShowBackText;
    p.backText = m_strBackText;
    p.backTextColor = ShownColorIndex(*this, m_nBackTextColor);
    // Passed on as stored, including 0 for a text that has not been placed yet.
    p.textY = m_nTextY;
    p.timeOffset = m_bTimeOffset;
    p.offsetSign = m_nOffsetSign;
    p.offsetHours = m_nOffsetHours;
    p.offsetMinutes = m_nOffsetMinutes;
    return p;
}

void CLedClockObj::BuildCardData(CLedCardBuffer& buffer, int colorMode, int colorSwap, int align)
{
    // The border goes into the buffer ahead of the dial, and only for this series; for the others
    // this method adds no border data.
    if (GetCardSeries() == CARD_SERIES_K6 && m_bBorder)
        BuildBorderData(buffer, colorMode, colorSwap, align);
    RenderDial(buffer, colorMode, colorSwap, align);
}

// Writes the dial body and takes over the measured layout, which is why it cannot be const.
// m_nTextY is not among the values written back, so a text that is not placed stays so after
// rendering.
void CLedClockObj::RenderDial(CLedCardBuffer& buffer, int colorMode, int colorSwap, int align)
{
    // The fonts are made here with no anti-aliasing; the stored records stay as they are.
    const CLedFontMetric backText(m_fontBackText.lf);
    const CLedFontMetric points(m_fontPoints.lf);
    CLedClockCardWriter::Dial dial;
    // The writer gets the addresses of two local metrics, which live only until this function
    // returns.
    CLedClockCardWriter::WriteBody(buffer, GetCardParams(colorMode, colorSwap, align), {&backText, &points},
                                   &dial);
    m_nDialRadius = dial.radius;
    m_nTextX = dial.textX;
    m_nBackTextWidth = dial.textWidth;
    m_nBackTextHeight = dial.textHeight;
    // The point size is taken over only when the writer reports a width; otherwise the earlier
    // values stay.
    if (dial.pointWidth > 0) {
        m_nPointWidth = dial.pointWidth;
        m_nPointHeight = dial.pointHeight;
    }
}

void CLedClockObj::MoveText(bool up)
{
    // Without a preview the call changes nothing, not even the stored position.
    if (!m_pPreviewWnd)
        return;
    const CLedFontMetric backText(m_fontBackText.lf);
    const int height = backText.Height();
    // A text not placed yet (y 0, which old files rely on) starts where the layout puts it; a moved
    // text stops at 1 on its way up, so it never turns into "not placed" again.
    int y = m_nTextY;
    if (y == 0) {
        int x = 0;
        // Only y is used afterwards; x is discarded. If the layout puts the text at 20, the first
        // step moves it to 18 or 22.
        CLedClockCardWriter::BackTextPosition(GetCardParams(0, 0, 16), {&backText, nullptr}, &x, &y);
    }
    y += up ? -2 : 2;
    // With a height of 64 and a text height of 16 the range is 1 to 48: 47 moved down gives 48,
    // and 2 moved up gives 1. A text taller than the area makes the upper limit negative, and the
    // outer max then yields 1, so keep max outside min.
    m_nTextY = std::max(1, std::min(y, m_nHeight - height));
    CLedAreaPropertyGrid::RefitPreview(*this, false);
}

// ---- Property grid

namespace {
// The position in this list is the stored shape value, so the order must not change.
constexpr int kPointShapes[3] = {TextId::kShapeRound, TextId::kShapeSquare,
                                 TextId::kShapeNumeral}; // round, square, numeral
// FillPropertyGrid gives these ids to the buttons and OnPropertyInplaceButton compares them; they
// have to differ from each other.
constexpr int kButtonTextUp = 120;
constexpr int kButtonTextDown = 121;
} // namespace

// Number, check box and choice items are bound to members by address, so the area has to outlive
// them. Font items hold copies, which OnPropertyValueChanged writes back. The ids used inside the
// groups repeat, so the parent's id is what tells one font item from another.
void CLedClockObj::FillPropertyGrid(CPropertyGrid* grid)
{
    using Item = CPropertyGridItem;
    Item* category = grid->AddCategory(m_strName);
    // Name, coordinates and border first, as in every area kind.
    CLedAreaPropertyGrid::AddGeometryItems(*this, category);

    // The id serves both as the group's id and as the string id of its caption. Both groups made
    // with this show the same m_fontPoints, so a font chosen in either one applies to both kinds
    // of points.
    auto points = [&](int id, int* radius, int* color, int* shape) {
        Item* group = category->AddChild(Item::kindCategory, id, LoadStr(id));
        CLedAreaPropertyGrid::AddInt(group, Item::kindNumber, TextId::kClockRadius, radius);
        CLedAreaPropertyGrid::AddColor(*this, group, TextId::kClockColor, color, 4);
        CLedAreaPropertyGrid::AddChoices(group, Item::kindChoice, TextId::kClockPointShape, shape,
                                         {kPointShapes[0], kPointShapes[1], kPointShapes[2]});
        CLedAreaPropertyGrid::AddFont(group, TextId::kClockFont, m_fontPoints);
        group->Expand();
    };
    points(TextId::kClockQuarterPointRadius, &m_nQuarterPointRadius, &m_nQuarterPointColor,
           &m_nQuarterPointShape);
    points(TextId::kClockHourPointRadius, &m_nHourPointRadius, &m_nHourPointColor, &m_nHourPointShape);

    // Builds a width and colour group for one hand; a read-only width is shown but cannot be
    // edited, as for the second hand.
    auto hand = [&](int id, int* width, int* color, bool widthReadOnly) {
        Item* group = category->AddChild(Item::kindCategory, id, LoadStr(id));
        CLedAreaPropertyGrid::AddInt(group, Item::kindNumber, TextId::kClockHandWidth, width)
            ->SetReadOnly(widthReadOnly);
        CLedAreaPropertyGrid::AddColor(*this, group, TextId::kClockColor, color, 4);
        group->Expand();
    };
    hand(TextId::kClockHourHandWidth, &m_nHourHandWidth, &m_nHourHandColor, false);
    hand(TextId::kClockMinuteHandWidth, &m_nMinuteHandWidth, &m_nMinuteHandColor, false);
    hand(TextId::kClockSecondHandWidth, &m_nSecondHandWidth, &m_nSecondHandColor, true);

    // The check box is itself the parent of the format, font and colour items, so its id is what
    // the font branch of the value handler compares.
    Item* date = CLedAreaPropertyGrid::AddInt(category, Item::kindBool, TextId::kClockDate, &m_bShowDate);
    // The stored format is the position in this list, from 0 for the long Chinese year to 6 for
    // the Chinese month and day. Add new formats at the end, or saved areas change their format.
    CLedAreaPropertyGrid::AddChoices(date, Item::kindChoice, TextId::kClockFormat, &m_nDateFormat,
                                     {TextId::kDateFormatLongYearChinese, TextId::kDateFormatShortYearChinese,
                                      TextId::kDateFormatMonthDayYear, TextId::kDateFormatYearMonthDaySlash,
                                      TextId::kDateFormatYearMonthDayDash, TextId::kDateFormatShortYearDots,
                                      TextId::kDateFormatMonthDayChinese});
    CLedAreaPropertyGrid::AddFont(date, TextId::kClockFont, m_fontDate);
    // All four colours on every screen.
    CLedAreaPropertyGrid::AddChoices(date, Item::kindChoice, TextId::kClockColor, &m_nDateColor,
                                     CAreaChoices::ColorTextIds())
        ->SetImageIndex(m_nDateColor);
    date->Expand();

    // Same structure as the date group; the stored week format runs from 0 to 2 in the order
    // listed.
    Item* week = CLedAreaPropertyGrid::AddInt(category, Item::kindBool, TextId::kClockWeek, &m_bShowWeek);
    CLedAreaPropertyGrid::AddChoices(
        week, Item::kindChoice, TextId::kClockFormat, &m_nWeekFormat,
        {TextId::kClockWeekFormatXingqi, TextId::kClockWeekFormatEnglish, TextId::kClockWeekFormatZhou});
    CLedAreaPropertyGrid::AddFont(week, TextId::kClockFont, m_fontWeek);
    // All four colours on every screen.
    CLedAreaPropertyGrid::AddChoices(week, Item::kindChoice, TextId::kClockColor, &m_nWeekColor,
                                     CAreaChoices::ColorTextIds())
        ->SetImageIndex(m_nWeekColor);
    week->Expand();

    Item* back =
        CLedAreaPropertyGrid::AddInt(category, Item::kindBool, TextId::kClockBackText, &m_bShowBackText);
    Item* text =
        CLedAreaPropertyGrid::AddColoredText(back, TextId::kClockText, &m_strBackText, m_nBackTextColor);
    // A press on either button arrives in OnPropertyInplaceButton with this item and the button's
    // id.
    text->AddInplaceButton(kButtonTextUp, LoadStr(TextId::kBackTextUp), 4016);
    text->AddInplaceButton(kButtonTextDown, LoadStr(TextId::kBackTextDown), 4016);
    CLedAreaPropertyGrid::AddFont(back, TextId::kClockFont, m_fontBackText);
    CLedAreaPropertyGrid::AddColor(*this, back, TextId::kClockColor, &m_nBackTextColor, 4);
    back->Expand();

    Item* offset =
        CLedAreaPropertyGrid::AddInt(category, Item::kindBool, TextId::kTimeDifference, &m_bTimeOffset);
    // The sign is stored apart from the amount, 0 for plus and 1 for minus, which is why hours and
    // minutes need no negative values.
    CLedAreaPropertyGrid::AddChoices(offset, Item::kindOption, TextId::kDateFormat, &m_nOffsetSign,
                                     QStringList{QStringLiteral("+"), QStringLiteral("-")});
    CLedAreaPropertyGrid::AddInt(offset, Item::kindNumber, TextId::kHours, &m_nOffsetHours);
    CLedAreaPropertyGrid::AddInt(offset, Item::kindNumber, TextId::kMinutes, &m_nOffsetMinutes);
    offset->Expand();
    category->Expand();
}

int CLedClockObj::OnPropertyValueChanged(CPropertyGridItem* item)
{
    // The result is ignored on purpose of the flow below: a geometry or border change matches no
    // case and still reaches the refresh at the end.
    CLedAreaPropertyGrid::OnBaseValueChanged(*this, item); // marks the document modified
    const CPropertyGridItem* parent = item->GetParentItem();
    // An item without a parent gets 0 here, which leaves the font branch without a target unless a
    // group id matches.
    const int parentId = parent ? parent->GetID() : 0;
    // Items without a case need no work here, since their bound member already has the new value.
    switch (item->GetID()) {
    case TextId::kClockFont: {
        LogFontRecord* target = nullptr;
        if (parentId == TextId::kClockQuarterPointRadius || parentId == TextId::kClockHourPointRadius)
            target = &m_fontPoints;
        else if (parentId == TextId::kClockDate)
            target = &m_fontDate;
        else if (parentId == TextId::kClockWeek)
            target = &m_fontWeek;
        else if (parentId == TextId::kClockBackText)
            target = &m_fontBackText;
        // A font item under some other parent is ignored rather than written to a wrong record.
        if (target)
            *target = item->GetFontValue();
        break;
    }
    // The colour value doubles as the swatch index, so the swatch has to follow each change.
    case TextId::kClockColor: item->SetImageIndex(item->GetIntValue()); break;
    case TextId::kHours: // time difference within a day
        // The value is set again only when it is out of range: 30 becomes 23 and -1 becomes 0,
        // while 8 is left alone.
        if (item->GetIntValue() < 0 || item->GetIntValue() > 23)
            item->SetIntValue(std::clamp(item->GetIntValue(), 0, 23));
        break;
    case TextId::kMinutes:
        // Limited in the same way without a carry into the hours: 75 minutes become 59, not one
        // hour and 15.
        if (item->GetIntValue() < 0 || item->GetIntValue() > 59)
            item->SetIntValue(std::clamp(item->GetIntValue(), 0, 59));
        break;
    default: break;
    }
    // Has to come after the switch, so that the preview works with the copied font and the limited
    // values. The false keeps the area from being sized to its content.
    CLedAreaPropertyGrid::RefitPreview(*this, false);
    return 1;
}

// Handles just the two buttons of the back text item; a null item, another item or an unknown
// button does nothing, and the result is 1 in every case.
int CLedClockObj::OnPropertyInplaceButton(CPropertyGridItem* item, int buttonId)
{
    if (item && item->GetID() == TextId::kClockText) {
        if (buttonId == kButtonTextUp)
            MoveText(true);
        else if (buttonId == kButtonTextDown)
            MoveText(false);
    }
    return 1;
}
