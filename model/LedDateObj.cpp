/*
 * Keeps the settings of a date area, saves them, offers them in a property grid and turns them
 * into card data. GetCardParams gathers the settings into one parameter set, which serves both
 * UpdatePartRects, for the part rectangles, and BuildCardData, for the card body. An edit in the
 * grid ends in OnPropertyValueChanged, which corrects the value, measures the parts anew and
 * refits the preview. Fonts travel apart from the parameters, as metrics in the fixed order of
 * fixed text, date, weekday, time.
 */
#include "model/LedDateObj.h"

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

KORV_IMPLEMENT_SERIAL(CLedDateObj, CLedAreaObj, 0)

CLedDateObj::CLedDateObj()
{
    m_nTypeCode = AREA_DATE;
}

// A new area starts 148 by 16 with the same default font for all four parts, while the loading
// constructor leaves the fonts for Serialize to fill.
CLedDateObj::CLedDateObj(const QString& name)
    : CLedAreaObj(name, 148, 16), m_lfFixedText(DefaultTextFont()), m_lfDate(DefaultTextFont()),
      m_lfWeek(DefaultTextFont()), m_lfTime(DefaultTextFont())
{
    m_crDesign = 0x0000FF;
    m_nTypeCode = AREA_DATE;
}

CLedDateObj::~CLedDateObj() = default;

void CLedDateObj::Serialize(CArchive& ar)
{
    // One sequence of calls serves both loading and storing, so its order is the file layout. A
    // field added, dropped or moved here shifts everything behind it and makes saved documents
    // unreadable; the base record has to stay first.
    CLedAreaObj::Serialize(ar);
    SerializeInts(ar, {&m_bMultiLine, &m_bFixedText, &m_nFixedTextColor});
    SerializeLogFont(ar, m_lfFixedText);
    SerializeString(ar, m_strFixedText);
    SerializeInts(ar, {&m_bShowDate, &m_nDateColor});
    SerializeLogFont(ar, m_lfDate);
    SerializeInts(ar, {&m_nDateFormat, &m_bShowWeek, &m_nWeekColor});
    SerializeLogFont(ar, m_lfWeek);
    SerializeInts(ar, {&m_nWeekFormat, &m_bShowTime, &m_nTimeColor});
    SerializeLogFont(ar, m_lfTime);
    SerializeInts(ar,
                  {&m_nTimeFormat, &m_bTimeDiff, &m_nTimeDiffSign, &m_nTimeDiffHours, &m_nTimeDiffMinutes});
    // The measured rectangles are saved too, so a loaded area has its layout back without
    // UpdatePartRects running here.
    m_rcFixedText.Serialize(ar);
    m_rcDate.Serialize(ar);
    m_rcWeek.Serialize(ar);
    m_rcTime.Serialize(ar);
    if (ar.IsLoading())
        m_nTypeCode = AREA_DATE;
}

// ---- Card data (the body writer is CLedDateCardWriter)

CLedDateCardWriter::Params CLedDateObj::GetCardParams(int align) const
{
    CLedDateCardWriter::Params p;
    p.multiLine = m_bMultiLine != 0;
    p.fixedText = m_bFixedText != 0;
    p.fixedTextStr = m_strFixedText;
    // Each stored colour index passes through ShownColorIndex, and the member itself stays as the
    // user chose it.
    p.fixedTextColor = ShownColorIndex(*this, m_nFixedTextColor);
    p.showDate = m_bShowDate != 0;
    p.dateColor = ShownColorIndex(*this, m_nDateColor);
    p.dateFormat = m_nDateFormat;
    p.showWeek = m_bShowWeek != 0;
    p.weekColor = ShownColorIndex(*this, m_nWeekColor);
    p.weekFormat = m_nWeekFormat;
    p.showTime = m_bShowTime != 0;
    p.timeColor = ShownColorIndex(*this, m_nTimeColor);
    p.timeFormat = m_nTimeFormat;
    p.timeDiff = m_bTimeDiff != 0;
    p.timeDiffSign = m_nTimeDiffSign;
    p.timeDiffHours = m_nTimeDiffHours;
    p.timeDiffMinutes = m_nTimeDiffMinutes;
    p.SetFrame(CardFrame(align));
    // The sample time is read anew at each call, so the stored rectangles and a later card body
    // are each made with their own moment.
    p.sample = COleDateTime::GetCurrentTime();
    return p;
}

void CLedDateObj::UpdatePartRects()
{
    // These metrics live only for this call. The list handed to Layout holds their addresses, so
    // they must be declared before it and outlive it.
    const CLedFontMetric fixedText(m_lfFixedText.lf), date(m_lfDate.lf), week(m_lfWeek.lf), time(m_lfTime.lf);
    const QList<tagPartRect> rects =
        CLedDateCardWriter::Layout(GetCardParams(16), {&fixedText, &date, &week, &time});
    // The rectangles come back in the order of the metrics: fixed text, date, weekday, time.
    // Changing one order without the other would give a part the place of its neighbour.
    m_rcFixedText = rects[0];
    m_rcDate = rects[1];
    m_rcWeek = rects[2];
    m_rcTime = rects[3];
}

void CLedDateObj::BuildCardData(CLedCardBuffer& buffer, int colorMode, int colorSwap, int align)
{
    // Only a K6 card with the border switched on gets border data here, and it has to go into the
    // buffer ahead of the body.
    if (GetCardSeries() == CARD_SERIES_K6 && m_bBorder)
        BuildBorderData(buffer, colorMode, colorSwap, align);
    // The fonts are made here with no anti-aliasing; the stored records stay as they are.
    const CLedFontMetric fixedText(m_lfFixedText.lf), date(m_lfDate.lf), week(m_lfWeek.lf), time(m_lfTime.lf);
    CLedDateCardWriter::WriteBody(buffer, GetCardParams(align), {&fixedText, &date, &week, &time});
}

// ---- Property grid

void CLedDateObj::FillPropertyGrid(CPropertyGrid* grid)
{
    using Item = CPropertyGridItem;
    Item* category = grid->AddCategory(m_strName);
    // Name, coordinates and border first, as in every area kind.
    CLedAreaPropertyGrid::AddGeometryItems(*this, category);
    // The position in the list is the value stored: single line is 0 and multi-line is 1, as
    // m_bMultiLine expects.
    CLedAreaPropertyGrid::AddChoices(category, Item::kindOption, TextId::kDateMode, &m_bMultiLine,
                                     {TextId::kDateSingleLine, TextId::kDateMultiLine});
    // This one font item stands for date, weekday and time together, since those glyphs all use
    // m_lfDate; no font item is added below the weekday or the time.
    CLedAreaPropertyGrid::AddFont(category, TextId::kDateFont, m_lfDate);

    Item* date = CLedAreaPropertyGrid::AddInt(category, Item::kindBool, TextId::kDateShowDate, &m_bShowDate);
    // The seven entries match the values 0 to 6 of m_nDateFormat in this order, so the dashed
    // form, fifth in the list, is stored as 4. Reordering them would change the meaning of saved
    // documents.
    CLedAreaPropertyGrid::AddChoices(date, Item::kindChoice, TextId::kDateFormat, &m_nDateFormat,
                                     {TextId::kDateFormatLongYearChinese, TextId::kDateFormatShortYearChinese,
                                      TextId::kDateFormatMonthDayYear, TextId::kDateFormatYearMonthDaySlash,
                                      TextId::kDateFormatYearMonthDayDash, TextId::kDateFormatShortYearDots,
                                      TextId::kDateFormatMonthDayChinese});
    CLedAreaPropertyGrid::AddColor(*this, date, TextId::kDateColor, &m_nDateColor, 3);

    Item* week = CLedAreaPropertyGrid::AddInt(category, Item::kindBool, TextId::kDateShowWeek, &m_bShowWeek);
    // The format and colour ids are the same under date, weekday and time. That works because each
    // item carries the address of its own member.
    CLedAreaPropertyGrid::AddChoices(
        week, Item::kindChoice, TextId::kDateFormat, &m_nWeekFormat,
        {TextId::kDateWeekFormatXingqi, TextId::kDateWeekFormatEnglish, TextId::kDateWeekFormatZhou});
    CLedAreaPropertyGrid::AddColor(*this, week, TextId::kDateColor, &m_nWeekColor, 3);

    Item* time = CLedAreaPropertyGrid::AddInt(category, Item::kindBool, TextId::kDateShowTime, &m_bShowTime);
    CLedAreaPropertyGrid::AddChoices(time, Item::kindChoice, TextId::kDateFormat, &m_nTimeFormat,
                                     {TextId::kTimeFormatChineseSeconds, TextId::kTimeFormatChineseMinutes,
                                      TextId::kTimeFormatSeconds, TextId::kTimeFormatMinutes});
    CLedAreaPropertyGrid::AddColor(*this, time, TextId::kDateColor, &m_nTimeColor, 3);

    Item* fixed =
        CLedAreaPropertyGrid::AddInt(category, Item::kindBool, TextId::kDateFixedText, &m_bFixedText);
    CLedAreaPropertyGrid::AddColoredText(fixed, TextId::kDateText, &m_strFixedText, m_nFixedTextColor);
    // This item has the same id as the date font above. The change handler tells the two apart by
    // the parent, so it must stay a child of the fixed text item.
    CLedAreaPropertyGrid::AddFont(fixed, TextId::kDateFont, m_lfFixedText);
    CLedAreaPropertyGrid::AddColor(*this, fixed, TextId::kDateColor, &m_nFixedTextColor, 3);

    Item* diff =
        CLedAreaPropertyGrid::AddInt(category, Item::kindBool, TextId::kTimeDifference, &m_bTimeDiff);
    CLedAreaPropertyGrid::AddChoices(diff, Item::kindOption, TextId::kDateFormat, &m_nTimeDiffSign,
                                     QStringList{QStringLiteral("+"), QStringLiteral("-")});
    CLedAreaPropertyGrid::AddInt(diff, Item::kindNumber, TextId::kHours, &m_nTimeDiffHours);
    CLedAreaPropertyGrid::AddInt(diff, Item::kindNumber, TextId::kMinutes, &m_nTimeDiffMinutes);
    category->Expand();
}

int CLedDateObj::OnPropertyValueChanged(CPropertyGridItem* item)
{
    // The result tells whether the edit concerned the area's own geometry; it is kept for the
    // refit at the end.
    const bool geometry = CLedAreaPropertyGrid::OnBaseValueChanged(*this, item);
    const CPropertyGridItem* parent = item->GetParentItem();
    switch (item->GetID()) {
    case TextId::kHours:
        // Both limits are allowed values, so 24 stays while 30 becomes 24 and -1 becomes 0. The
        // item is written only when the value is out of range.
        if (item->GetIntValue() < 0 || item->GetIntValue() > 24)
            item->SetIntValue(std::clamp(item->GetIntValue(), 0, 24));
        break;
    case TextId::kMinutes:
        if (item->GetIntValue() < 0 || item->GetIntValue() > 60)
            item->SetIntValue(std::clamp(item->GetIntValue(), 0, 60));
        break;
    case TextId::kDateColor: item->SetImageIndex(item->GetIntValue()); break;
    case TextId::kDateFont:
        // Fonts are copied from the item by hand. A font item under the fixed text goes to that
        // text; one with another parent or none goes to the date font.
        if (parent && parent->GetID() == TextId::kDateFixedText)
            m_lfFixedText = item->GetFontValue();
        else
            m_lfDate = item->GetFontValue();
        break;
    default: break;
    }
    // Texts, fonts, formats and switches can all move the parts, so the rectangles are made anew
    // after every edit, once the clamping and font copying above are done.
    UpdatePartRects();
    // The area takes its content's size unless the user just gave it one.
    CLedAreaPropertyGrid::RefitPreview(*this, !geometry);
    return 1;
}
