/*
 * Keeps a count-down's target, units, fixed text and fonts, and turns them into card parameters,
 * part rectangles and grid items. GetCardParams serves both measuring and compiling, with the
 * current time handed in by the caller. One check of the target guards both the compile and the
 * property grid, where a refused edit falls back to the last accepted target. After each grid
 * change the parts are measured again before the preview is refitted.
 */
#include "model/LedTimeObj.h"

#include "carddata/CardModel.h"
#include "carddata/LedFontMetric.h"
#include "model/ArchiveFields.h"
#include "model/DocumentModified.h"
#include "model/LedAreaPropertyGrid.h"
#include "model/ModelGlobals.h"
#include "model/PropertyGrid.h"
#include "model/ScreenColor.h"
#include "platform/StringTable.h"

#include "platform/TextIds.h"
#include <algorithm>

KORV_IMPLEMENT_SERIAL(CLedTimeObj, CLedAreaObj, 0)

CLedTimeObj::CLedTimeObj()
{
    m_nTypeCode = AREA_TIME;
}

// The target starts at the current time, so a new area has nothing left to count until the user
// sets one. Fonts and unit words get their defaults only here, since the loading constructor
// leaves them to Serialize. The hour unit is joined from two strings.
CLedTimeObj::CLedTimeObj(const QString& name)
    : CLedAreaObj(name, 148, 16), m_dtTarget(COleDateTime::GetCurrentTime()),
      m_lfFixedText(DefaultTextFont()), m_lfValue(DefaultTextFont()),
      m_strDayUnit(LoadStr(TextId::kCountDayUnit)),
      m_strHourUnit(LoadStr(TextId::kCountHourUnitFirst) + LoadStr(TextId::kCountHourUnitSecond)),
      m_strMinuteUnit(LoadStr(TextId::kCountMinuteUnit)), m_strSecondUnit(LoadStr(TextId::kCountSecondUnit))
{
    m_crDesign = 0x0000FF;
    m_nTypeCode = AREA_TIME;
}

CLedTimeObj::~CLedTimeObj() = default;

int CLedTimeObj::GetUnitMask() const
{
    // Each shown unit sets its own bit: days and minutes alone give 8 + 2 = 10, all four give 15.
    return (m_bShowDays ? 8 : 0) | (m_bShowHours ? 4 : 0) | (m_bShowMinutes ? 2 : 0) |
           (m_bShowSeconds ? 1 : 0);
}

void CLedTimeObj::Serialize(CArchive& ar)
{
    // The order of these calls is the archive layout. Most steps run for both storing and loading,
    // so moving one changes both directions together but makes files saved earlier unreadable.
    CLedAreaObj::Serialize(ar);
    for (QString* unit : {&m_strDayUnit, &m_strHourUnit, &m_strMinuteUnit, &m_strSecondUnit})
        SerializeString(ar, *unit);
    SerializeInts(ar, {&m_bMultiLine});
    if (ar.IsStoring())
        ar << m_dtTarget;
    else
        ar >> m_dtTarget;
    SerializeLogFont(ar, m_lfValue);
    SerializeInts(
        ar, {&m_nValueColor, &m_bShowDays, &m_bShowHours, &m_bShowMinutes, &m_bShowSeconds, &m_bFixedText});
    SerializeString(ar, m_strFixedText);
    SerializeInts(ar, {&m_nFixedTextColor});
    SerializeLogFont(ar, m_lfFixedText);
    m_rcFixedText.Serialize(ar);
    m_rcValue.Serialize(ar);
    if (ar.IsLoading())
        m_nTypeCode = AREA_TIME;
}

// ---- Card data (the body writer is CLedTimeCardWriter)

CLedTimeCardWriter::Params CLedTimeObj::GetCardParams(int align, const COleDateTime& now) const
{
    // The fonts are not part of these parameters; callers pass them separately as metrics. The
    // on/off members are ints for the archive and the grid, and any value other than 0 counts as
    // on.
    CLedTimeCardWriter::Params p;
    p.name = m_strName;
    p.multiLine = m_bMultiLine != 0;
    p.fixedText = m_bFixedText != 0;
    p.fixedTextStr = m_strFixedText;
    p.fixedTextColor = ShownColorIndex(*this, m_nFixedTextColor);
    p.valueColor = ShownColorIndex(*this, m_nValueColor);
    p.showDays = m_bShowDays != 0;
    p.showHours = m_bShowHours != 0;
    p.showMinutes = m_bShowMinutes != 0;
    p.showSeconds = m_bShowSeconds != 0;
    p.target = m_dtTarget;
    p.now = now;
    p.dayUnit = m_strDayUnit;
    p.hourUnit = m_strHourUnit;
    p.minuteUnit = m_strMinuteUnit;
    p.secondUnit = m_strSecondUnit;
    p.SetFrame(CardFrame(align));
    return p;
}

void CLedTimeObj::UpdatePartRects(const COleDateTime& now)
{
    const CLedFontMetric fixedText(m_lfFixedText.lf), value(m_lfValue.lf);
    // Layout gives the fixed text's rectangle first and the count's second, the same order in
    // which the metrics are passed. The alignment is fixed at 16 here, whereas the compile uses
    // its caller's.
    const QList<tagPartRect> rects = CLedTimeCardWriter::Layout(GetCardParams(16, now), {&fixedText, &value});
    m_rcFixedText = rects[0];
    m_rcValue = rects[1];
}

void CLedTimeObj::BuildCardData(CLedCardBuffer& buffer, int colorMode, int colorSwap, int align)
{
    if (!IsTargetAccepted(m_dtTarget)) { // refused before anything is written
        CLedTimeCardWriter::RefuseTarget(buffer, m_strName);
        return;
    }
    // Only K6 cards get border data from here, and it must come before the body.
    if (GetCardSeries() == CARD_SERIES_K6 && m_bBorder)
        BuildBorderData(buffer, colorMode, colorSwap, align);
    const CLedFontMetric fixedText(m_lfFixedText.lf), value(m_lfValue.lf);
    // The count is compiled against the clock at this moment, not against the time of the last
    // measurement.
    CLedTimeCardWriter::WriteBody(buffer, GetCardParams(align, COleDateTime::GetCurrentTime()),
                                  {&fixedText, &value});
}

// ---- Property grid

bool CLedTimeObj::IsTargetAccepted(const COleDateTime& target) const
{
    // The answer depends on the card series as well as the date, so a target accepted for one
    // screen may be refused for another. That is why BuildCardData asks again.
    return CLedTimeCardWriter::IsTargetSendable(target, GetCardSeries());
}

void CLedTimeObj::FillPropertyGrid(CPropertyGrid* grid)
{
    using Item = CPropertyGridItem;
    Item* category = grid->AddCategory(m_strName);
    // Name, coordinates and border first, as in every area kind.
    CLedAreaPropertyGrid::AddGeometryItems(*this, category);
    Item* target =
        category->AddChild(Item::kindDateTime, TextId::kCountTargetTime, LoadStr(TextId::kCountTargetTime));
    target->BindDateTime(&m_dtTarget);
    // The same pattern in two notations, strftime's and Qt's. The first pads month and day to two
    // digits and the second does not: 5 March is 03/05 in one and 3/5 in the other.
    target->SetDateTimeFormat(QStringLiteral("%Y/%m/%d %H:%M:%S"), QStringLiteral("yyyy/M/d HH:mm:ss"));
    target->SetHeight(24);
    CLedAreaPropertyGrid::AddChoices(category, Item::kindOption, TextId::kCountMode, &m_bMultiLine,
                                     {TextId::kCountSingleLine, TextId::kCountMultiLine});
    CLedAreaPropertyGrid::AddInt(category, Item::kindBool, TextId::kCountDays, &m_bShowDays);
    CLedAreaPropertyGrid::AddInt(category, Item::kindBool, TextId::kHours, &m_bShowHours);
    CLedAreaPropertyGrid::AddInt(category, Item::kindBool, TextId::kMinutes, &m_bShowMinutes);
    CLedAreaPropertyGrid::AddInt(category, Item::kindBool, TextId::kSeconds, &m_bShowSeconds);
    CLedAreaPropertyGrid::AddFont(category, 4253, m_lfValue, TextId::kDateFont);
    // The fixed text's colour item below uses id 4252 too, so a lookup by this id cannot tell the
    // two apart.
    CLedAreaPropertyGrid::AddColor(*this, category, 4252, &m_nValueColor, 3, TextId::kDateColor);

    Item* fixed =
        CLedAreaPropertyGrid::AddInt(category, Item::kindBool, TextId::kCountFixedText, &m_bFixedText);
    CLedAreaPropertyGrid::AddColoredText(fixed, TextId::kCountText, &m_strFixedText, m_nFixedTextColor);
    CLedAreaPropertyGrid::AddFont(fixed, TextId::kCountTextFont, m_lfFixedText);
    CLedAreaPropertyGrid::AddColor(*this, fixed, 4252, &m_nFixedTextColor, 3, TextId::kDateColor);
    fixed->Expand();
    category->Expand();
    // The target at the time the grid is filled is what the first refused edit goes back to.
    m_dtAccepted = m_dtTarget;
}

int CLedTimeObj::OnPropertyValueChanged(CPropertyGridItem* item)
{
    const bool geometry = CLedAreaPropertyGrid::OnBaseValueChanged(*this, item);
    switch (item->GetID()) {
    case TextId::kCountTargetTime:
        // A target whose year the card's BCD field cannot carry is not taken.
        if (!IsTargetAccepted(m_dtTarget))
            item->SetDateTimeValue(m_dtAccepted);
        // Runs after a refusal too, so it counts on the bound item having put the earlier target
        // back into m_dtTarget.
        m_dtAccepted = m_dtTarget;
        break;
    // Serves both colour items, because it touches only the item that changed.
    case 4252: item->SetImageIndex(item->GetIntValue()); break;
    case 4253: m_lfValue = item->GetFontValue(); break;
    case TextId::kCountTextFont: m_lfFixedText = item->GetFontValue(); break;
    default: break;
    }
    // Done for every item, since units, texts and fonts can all change the size of the parts. It
    // comes before the refit so that the rectangles match the new settings.
    UpdatePartRects(COleDateTime::GetCurrentTime());
    // The area takes its content's size unless the user just gave it one.
    CLedAreaPropertyGrid::RefitPreview(*this, !geometry);
    return 1;
}
