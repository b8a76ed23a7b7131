#pragma once

#include "carddata/CardModel.h"
#include "carddata/LedFontMetric.h"
#include "carddata/LedSensorCardWriter.h"
#include "model/DocumentModified.h"
#include "model/LedAreaPropertyGrid.h"
#include "model/PropertyGrid.h"
#include "model/ScreenColor.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"

// What the three sensor kinds (temperature, humidity, noise) share: their members have the
// same names, and a kind without a member (humidity and noise have no channel, noise has no
// sensor model) leaves the writer's default.
namespace SensorArea {

template <class Area>
CLedSensorCardWriter::Params CardParams(const Area& a, CLedSensorCardWriter::Kind kind, int align)
{
    CLedSensorCardWriter::Params p;
    p.kind = kind;
    p.multiLine = a.m_bMultiLine != 0;
    if constexpr (requires { a.m_nSensorModel; })
        p.sensorModel = a.m_nSensorModel;
    if constexpr (requires { a.m_nChannel; })
        p.channel = a.m_nChannel;
    p.unit = a.m_nUnit;
    p.valueColor = ShownColorIndex(a, a.m_nValueColor);
    p.fixedTextColor = ShownColorIndex(a, a.m_nFixedTextColor);
    p.fixedText = a.m_bFixedText != 0;
    p.fixedTextStr = a.m_strFixedText;
    const QRect held = a.HeldRect(); // the stored rectangle held inside the screen
    p.width = held.width();
    p.height = held.height();
    p.border = a.ContentBorder();
    p.cardX = a.GetCardX();
    p.y = held.y();
    p.series = a.GetCardSeries();
    p.align = align;
    return p;
}

// The body: the border block first on series 2, then the writer's records and glyphs. The
// fonts are made here with no anti-aliasing; the stored records stay as they are.
template <class Area>
void BuildCardData(const Area& a, CLedSensorCardWriter::Kind kind, CLedCardBuffer& buffer, int colorMode,
                   int colorSwap, int align)
{
    if (a.GetCardSeries() == CARD_SERIES_K6 && a.m_bBorder)
        a.BuildBorderData(buffer, colorMode, colorSwap, align);
    const CLedFontMetric fixedText(a.m_lfFixedText.lf), value(a.m_lfValue.lf);
    CLedSensorCardWriter::WriteBody(buffer, CardParams(a, kind, align), {&fixedText, &value});
}

// Measures the parts and stores their rectangles.
template <class Area>
void UpdatePartRects(Area& a, CLedSensorCardWriter::Kind kind)
{
    const CLedFontMetric fixedText(a.m_lfFixedText.lf), value(a.m_lfValue.lf);
    const QList<tagPartRect> rects =
        CLedSensorCardWriter::Layout(CardParams(a, kind, 16), {&fixedText, &value});
    a.m_rcFixedText = rects[0];
    a.m_rcValue = rects[1];
}

// The ids of a kind's property items (the caption of each is the text of its id).
struct GridIds
{
    int unit;      // the unit option
    int valueFont; // the value font
    int color;     // both colour choices
    int fixedText; // the fixed-text check box as created (then given the id TextId::kCountFixedText)
    int text;      // the fixed text
    int fixedFont; // the fixed-text font
};

inline GridIds IdsOf(CLedSensorCardWriter::Kind kind)
{
    switch (kind) {
    case CLedSensorCardWriter::Humidity:
        return {TextId::kHumidityUnit, TextId::kHumidityFont,    TextId::kHumidityColor, 4272,
                TextId::kHumidityText, TextId::kHumidityTextFont};
    case CLedSensorCardWriter::Noise:
        return {TextId::kNoiseUnit, TextId::kNoiseFont,    TextId::kNoiseColor, 4280,
                TextId::kNoiseText, TextId::kNoiseTextFont};
    default:
        return {TextId::kTemperatureUnit, TextId::kTemperatureFont,    TextId::kTemperatureColor, 4263,
                TextId::kTemperatureText, TextId::kTemperatureTextFont};
    }
}

template <class Area>
void FillPropertyGrid(Area& a, CLedSensorCardWriter::Kind kind, CPropertyGrid* grid)
{
    using Item = CPropertyGridItem;
    constexpr COLORREF kRed = 0x0000FF;
    const GridIds ids = IdsOf(kind);
    Item* category = grid->AddCategory(a.m_strName);
    // Name, coordinates and border first, as in every area kind.
    CLedAreaPropertyGrid::AddGeometryItems(a, category);
    CLedAreaPropertyGrid::AddChoices(category, Item::kindOption, TextId::kCountMode, &a.m_bMultiLine,
                                     {TextId::kCountSingleLine, TextId::kCountMultiLine});
    if constexpr (requires { a.m_nSensorModel; }) {
        Item* model = CLedAreaPropertyGrid::AddChoices(
            category, Item::kindOption, TextId::kSensorModel, &a.m_nSensorModel,
            QStringList{QStringLiteral("I"), QStringLiteral("II")});
        model->SetReadOnly(true);
        model->SetCaptionColor(kRed);
        model->SetValueColor(kRed);
    }
    QStringList units{QStringLiteral("(℃)"), QStringLiteral("(℉)")};
    if (kind == CLedSensorCardWriter::Humidity)
        units = QStringList{QStringLiteral("%RH")};
    else if (kind == CLedSensorCardWriter::Noise)
        units = QStringList{QStringLiteral("dB")};
    Item* unit = CLedAreaPropertyGrid::AddChoices(category, Item::kindOption, ids.unit, &a.m_nUnit, units);
    if (kind != CLedSensorCardWriter::Noise) {
        unit->SetCaptionColor(kRed);
        unit->SetValueColor(kRed);
    }
    CLedAreaPropertyGrid::AddFont(category, ids.valueFont, a.m_lfValue);
    CLedAreaPropertyGrid::AddColor(a, category, ids.color, &a.m_nValueColor, 3);
    Item* fixed = category->AddChild(Item::kindBool, ids.fixedText, LoadStr(TextId::kCountFixedText));
    fixed->BindInt(&a.m_bFixedText);
    fixed->SetID(TextId::kCountFixedText);
    CLedAreaPropertyGrid::AddColoredText(fixed, ids.text, &a.m_strFixedText, a.m_nFixedTextColor);
    CLedAreaPropertyGrid::AddFont(fixed, ids.fixedFont, a.m_lfFixedText);
    CLedAreaPropertyGrid::AddColor(a, fixed, ids.color, &a.m_nFixedTextColor, 3);
    fixed->Expand();
    category->Expand();
}

template <class Area>
int OnPropertyValueChanged(Area& a, CLedSensorCardWriter::Kind kind, CPropertyGridItem* item)
{
    const bool geometry = CLedAreaPropertyGrid::OnBaseValueChanged(a, item);
    const GridIds ids = IdsOf(kind);
    const int id = item->GetID();
    if (id == ids.color)
        item->SetImageIndex(item->GetIntValue());
    else if (id == ids.valueFont)
        a.m_lfValue = item->GetFontValue();
    else if (id == ids.fixedFont)
        a.m_lfFixedText = item->GetFontValue();
    UpdatePartRects(a, kind);
    // The area takes its content's size unless the user just gave it one.
    CLedAreaPropertyGrid::RefitPreview(a, !geometry);
    return 1;
}

} // namespace SensorArea
