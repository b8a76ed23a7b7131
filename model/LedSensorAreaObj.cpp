/*
 * Keeps the settings of one sensor area, saves them, shows them in the property grid and turns
 * them into card data. CardParams gathers the settings into one parameter set, which both the card
 * output and the layout measurement use, so the two work from the same values. A grid edit goes
 * through OnPropertyValueChanged, which takes over fonts, measures the parts again and refits the
 * preview. The sensor kind, fixed at construction, decides which members are saved, sent and
 * shown.
 */
#include "model/LedSensorAreaObj.h"

#include "carddata/CardModel.h"
#include "carddata/LedFontMetric.h"
#include "model/ArchiveFields.h"
#include "model/LedAreaPropertyGrid.h"
#include "model/ModelGlobals.h"
#include "model/PropertyGrid.h"
#include "model/ScreenColor.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"

KORV_IMPLEMENT_RUNTIME(CLedSensorAreaObj, CLedAreaObj)

namespace {

// The ids of a kind's property items (the caption of each is the text of its id).
struct GridIds
{
    int unit;      // the unit option
    int valueFont; // the value font
    int color;     // both colour choices
    // It differs from kind to kind only while the item is being created; afterwards all kinds
    // share one id.
    int fixedText; // the fixed-text check box as created (then given the id TextId::kCountFixedText)
    int text;      // the fixed text
    int fixedFont; // the fixed-text font
};

GridIds IdsOf(CLedSensorCardWriter::Kind kind)
{
    switch (kind) {
    case CLedSensorCardWriter::Humidity:
        return {TextId::kHumidityUnit, TextId::kHumidityFont,    TextId::kHumidityColor, 4272,
                TextId::kHumidityText, TextId::kHumidityTextFont};
    case CLedSensorCardWriter::Noise:
        return {TextId::kNoiseUnit, TextId::kNoiseFont,    TextId::kNoiseColor, 4280,
                TextId::kNoiseText, TextId::kNoiseTextFont};
    // Temperature lands here, as would a kind without a case of its own.
    default:
        return {TextId::kTemperatureUnit, TextId::kTemperatureFont,    TextId::kTemperatureColor, 4263,
                TextId::kTemperatureText, TextId::kTemperatureTextFont};
    }
}

} // namespace

// The type code is stored twice because Serialize restores m_nTypeCode from m_nKindCode after a
// load.
CLedSensorAreaObj::CLedSensorAreaObj(int typeCode, CLedSensorCardWriter::Kind sensorKind)
    : m_nKindCode(typeCode), m_sensorKind(sensorKind)
{
    m_nTypeCode = typeCode;
}

CLedSensorAreaObj::CLedSensorAreaObj(const QString& name, int typeCode, CLedSensorCardWriter::Kind sensorKind)
    : CLedAreaObj(name, 64, 16), m_lfValue(DefaultTextFont()), m_lfFixedText(DefaultTextFont()),
      m_nKindCode(typeCode), m_sensorKind(sensorKind)
{
    // A COLORREF holds red in its low byte, so this is pure red.
    m_crDesign = 0x0000FF;
    m_nTypeCode = typeCode;
}

CLedSensorAreaObj::~CLedSensorAreaObj() = default;

// Saving and loading run through the same calls, so the order here is the file format. Temperature
// has both a channel and a sensor model, so the channel test must come first. Temperature
// therefore keeps four numbers, humidity three and noise two; moving, adding or dropping one
// shifts everything read after it.
void CLedSensorAreaObj::Serialize(CArchive& ar)
{
    CLedAreaObj::Serialize(ar);
    // The kind's own numbers, in the order its records keep them.
    if (HasChannel())
        SerializeInts(ar, {&m_nChannel, &m_bMultiLine, &m_nSensorModel, &m_nUnit});
    else if (HasSensorModel())
        SerializeInts(ar, {&m_bMultiLine, &m_nSensorModel, &m_nUnit});
    else
        SerializeInts(ar, {&m_bMultiLine, &m_nUnit});
    SerializeLogFont(ar, m_lfValue);
    SerializeInts(ar, {&m_nValueColor, &m_bFixedText});
    SerializeString(ar, m_strFixedText);
    SerializeInts(ar, {&m_nFixedTextColor});
    SerializeLogFont(ar, m_lfFixedText);
    m_rcFixedText.Serialize(ar);
    m_rcValue.Serialize(ar);
    // The object's own kind code wins over whatever type code the base class has after loading.
    if (ar.IsLoading())
        m_nTypeCode = m_nKindCode;
}

// The argument only sets p.kind. Which optional members are copied follows the area's own
// m_sensorKind, so passing another kind does not add a channel or model that this area lacks.
CLedSensorCardWriter::Params CLedSensorAreaObj::CardParams(CLedSensorCardWriter::Kind kind, int align) const
{
    CLedSensorCardWriter::Params p;
    p.kind = kind;
    p.multiLine = m_bMultiLine != 0;
    if (HasSensorModel())
        p.sensorModel = m_nSensorModel;
    if (HasChannel())
        p.channel = m_nChannel;
    p.unit = m_nUnit;
    p.valueColor = ShownColorIndex(*this, m_nValueColor);
    p.fixedTextColor = ShownColorIndex(*this, m_nFixedTextColor);
    p.fixedText = m_bFixedText != 0;
    p.fixedTextStr = m_strFixedText;
    p.SetFrame(CardFrame(align));
    return p;
}

// The body: the border block first on series 2, then the writer's records and glyphs. The
// fonts are made here with no anti-aliasing; the stored records stay as they are.
void CLedSensorAreaObj::BuildCardData(CLedCardBuffer& buffer, int colorMode, int colorSwap, int align)
{
    if (GetCardSeries() == CARD_SERIES_K6 && m_bBorder)
        BuildBorderData(buffer, colorMode, colorSwap, align);
    // The metrics go to the writer as fixed text first, value second, the same order
    // UpdatePartRects uses; swapping them would exchange the two fonts.
    const CLedFontMetric fixedText(m_lfFixedText.lf), value(m_lfValue.lf);
    CLedSensorCardWriter::WriteBody(buffer, CardParams(m_sensorKind, align), {&fixedText, &value});
}

void CLedSensorAreaObj::UpdatePartRects()
{
    const CLedFontMetric fixedText(m_lfFixedText.lf), value(m_lfValue.lf);
    // Layout returns the fixed-text rectangle at index 0 and the value rectangle at index 1. The
    // results are saved with the area, so this must run again after a change to the text, unit or
    // fonts.
    const QList<tagPartRect> rects =
        CLedSensorCardWriter::Layout(CardParams(m_sensorKind, 16), {&fixedText, &value});
    m_rcFixedText = rects[0];
    m_rcValue = rects[1];
}

void CLedSensorAreaObj::FillPropertyGrid(CPropertyGrid* grid)
{
    using Item = CPropertyGridItem;
    constexpr COLORREF kRed = 0x0000FF;
    const CLedSensorCardWriter::Kind kind = m_sensorKind;
    const GridIds ids = IdsOf(kind);
    Item* category = grid->AddCategory(m_strName);
    // Name, coordinates and border first, as in every area kind.
    CLedAreaPropertyGrid::AddGeometryItems(*this, category);
    CLedAreaPropertyGrid::AddChoices(category, Item::kindOption, TextId::kCountMode, &m_bMultiLine,
                                     {TextId::kCountSingleLine, TextId::kCountMultiLine});
    if (HasSensorModel()) {
        Item* model = CLedAreaPropertyGrid::AddChoices(
            category, Item::kindOption, TextId::kSensorModel, &m_nSensorModel,
            QStringList{QStringLiteral("I"), QStringLiteral("II")});
        model->SetReadOnly(true);
        model->SetCaptionColor(kRed);
        model->SetValueColor(kRed);
    }
    // The position in this list is the number stored in m_nUnit, so for temperature 0 picks
    // Celsius and 1 Fahrenheit. Humidity and noise have a single entry, which leaves 0 as their
    // one choice.
    QStringList units{QStringLiteral("(℃)"), QStringLiteral("(℉)")};
    if (kind == CLedSensorCardWriter::Humidity)
        units = QStringList{QStringLiteral("%RH")};
    else if (kind == CLedSensorCardWriter::Noise)
        units = QStringList{QStringLiteral("dB")};
    Item* unit = CLedAreaPropertyGrid::AddChoices(category, Item::kindOption, ids.unit, &m_nUnit, units);
    if (kind != CLedSensorCardWriter::Noise) {
        unit->SetCaptionColor(kRed);
        unit->SetValueColor(kRed);
    }
    CLedAreaPropertyGrid::AddFont(category, ids.valueFont, m_lfValue);
    CLedAreaPropertyGrid::AddColor(*this, category, ids.color, &m_nValueColor, 3);
    Item* fixed = category->AddChild(Item::kindBool, ids.fixedText, LoadStr(TextId::kCountFixedText));
    fixed->BindInt(&m_bFixedText);
    // OnPropertyValueChanged has no branch for this id; the check box writes m_bFixedText through
    // its binding.
    fixed->SetID(TextId::kCountFixedText);
    CLedAreaPropertyGrid::AddColoredText(fixed, ids.text, &m_strFixedText, m_nFixedTextColor);
    CLedAreaPropertyGrid::AddFont(fixed, ids.fixedFont, m_lfFixedText);
    CLedAreaPropertyGrid::AddColor(*this, fixed, ids.color, &m_nFixedTextColor, 3);
    fixed->Expand();
    category->Expand();
}

int CLedSensorAreaObj::OnPropertyValueChanged(CPropertyGridItem* item)
{
    const bool geometry = CLedAreaPropertyGrid::OnBaseValueChanged(*this, item);
    const GridIds ids = IdsOf(m_sensorKind);
    const int id = item->GetID();
    // The value colour and the fixed-text colour share this id, so the code works on the item it
    // was given and needs no test of which colour changed.
    if (id == ids.color)
        item->SetImageIndex(item->GetIntValue());
    else if (id == ids.valueFont)
        m_lfValue = item->GetFontValue();
    else if (id == ids.fixedFont)
        m_lfFixedText = item->GetFontValue();
    // The new fonts must be stored before this call, because it measures with m_lfValue and
    // m_lfFixedText. It runs for every edit, including ones without a branch above, such as the
    // unit or the fixed text.
    UpdatePartRects();
    // The area takes its content's size unless the user just gave it one.
    CLedAreaPropertyGrid::RefitPreview(*this, !geometry);
    return 1;
}
