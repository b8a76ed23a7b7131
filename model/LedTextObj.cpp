/*
 * Holds a text area's settings, saves them, passes them to the card writer and shows them in the
 * property grid. The header and the body both take their settings from GetCardParams and measure
 * with a metric built from the same font, so they agree on the layout. Grid items given a member's
 * address edit that member; the font is copied back by the change handler instead. An imported
 * file replaces the same string that the user types into.
 */
#include "model/LedTextObj.h"

#include "carddata/CardModel.h"
#include "carddata/LedAreaCardWriter.h"
#include "carddata/LedCardBuffer.h"
#include "carddata/LedFontMetric.h"
#include "carddata/LedTextCardWriter.h"
#include "carddata/TextFileReader.h"
#include "model/LedAreaPropertyGrid.h"
#include "model/ModelGlobals.h"
#include "model/PropertyGrid.h"
#include "model/PropertyGridItem.h"
#include "model/ScreenColor.h"
#include "platform/Archive.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"

#include <algorithm>

KORV_IMPLEMENT_SERIAL(CLedTextObj, CLedAreaObj, 0)

CLedTextObj::CLedTextObj()
{
    m_nTypeCode = AREA_TEXT;
}

// The name doubles as the first text, so a new area has something to show. The starting effect
// depends on the card: index 3 on the classic series, 2 on the others.
CLedTextObj::CLedTextObj(const QString& name, int cardSeries)
    : CLedAreaObj(name, 64, 16), m_strText(name), m_nEffect(cardSeries == CARD_SERIES_CLASSIC ? 3 : 2)
{
    m_crDesign = 0xFA7B64;
    m_nTypeCode = AREA_TEXT;
}

CLedTextObj::~CLedTextObj() = default;

void CLedTextObj::Serialize(CArchive& ar)
{
    CLedAreaObj::Serialize(ar);
    if (ar.IsStoring()) {
        // This order is the archive layout. The loading branch must read the same fields in the
        // same order, because a field added on one side only would shift all that follow.
        ar << int32_t(m_bMultiLine) << m_strText << int32_t(m_nColorIndex) << int32_t(m_nEffect)
           << int32_t(m_nSpeed) << int32_t(m_nStayTime) << int32_t(m_bCardFont) << int32_t(m_nLastFrameWidth)
           << int32_t(m_nLineSpacing);
    } else {
        ar >> m_bMultiLine >> m_strText >> m_nColorIndex >> m_nEffect >> m_nSpeed >> m_nStayTime >>
            m_bCardFont >> m_nLastFrameWidth >> m_nLineSpacing;
        // Set after the base class has loaded, so the type is text whatever the archive held.
        m_nTypeCode = AREA_TEXT;
    }
}

// ---- Card data (the body writer is CLedTextCardWriter)

CLedTextCardWriter::Params CLedTextObj::GetCardParams(int colorMode, int colorSwap, int align) const
{
    CLedTextCardWriter::Params p;
    p.name = m_strName;
    p.text = m_strText;
    p.multiLine = m_bMultiLine != 0;
    p.cardFont = m_bCardFont != 0;
    p.effect = m_nEffect;
    p.speed = m_nSpeed;
    p.stayTime = m_nStayTime;
    p.colorIndex = ShownColorIndex(*this, m_nColorIndex);
    p.lineSpacing = m_nLineSpacing;
    p.logFont = m_logFont.lf;
    p.SetFrame(CardFrame(align, colorMode, colorSwap));
    return p;
}

void CLedTextObj::WriteAreaHeader(CLedCardBuffer& buffer, uint32_t contentOffset, int align)
{
    // Colour mode and swap are passed as 0 because only a width is wanted from these parameters.
    const CLedTextCardWriter::Params p = GetCardParams(0, 0, align);
    const CLedFontMetric metric(p.logFont);
    WriteHeaderRecord(buffer, contentOffset, align, CLedTextCardWriter::LastFrameWidth(p, metric));
}

void CLedTextObj::BuildCardData(CLedCardBuffer& buffer, int colorMode, int colorSwap, int align)
{
    const CLedTextCardWriter::Params p = GetCardParams(colorMode, colorSwap, align);
    const CLedFontMetric metric(p.logFont);
    // When the check refuses the area, neither border nor body is written.
    if (!CLedTextCardWriter::CheckArea(buffer, p, metric))
        return;
    // The border data comes before the body in the buffer, and only for series 2.
    if (p.series == 2 && m_bBorder)
        BuildBorderData(buffer, colorMode, colorSwap, align);
    CLedTextCardWriter::WriteBody(buffer, p, &metric);
}

bool CLedTextObj::LoadTextFile(const QString& path)
{
    QString text;
    // Reads into a local, so that m_strText changes only after a successful read.
    if (!CTextFileReader::Read(path, &text))
        return false;
    m_strText = text;
    return true;
}

bool CLedTextObj::ImportTextFile()
{
    IAreaContentEditors* editors = GetAreaContentEditors();
    // Without editors there is no dialog to show, which counts as a cancelled import.
    if (!editors)
        return false;
    const QString path =
        editors->ChooseFile(LoadStr(TextId::kTextOpen), QStringLiteral("(*.txt)"), DocumentDir());
    return !path.isEmpty() && LoadTextFile(path);
}

// ---- Property grid

void CLedTextObj::FillPropertyGrid(CPropertyGrid* grid)
{
    if (!grid)
        return;
    using Item = CPropertyGridItem;
    Item* category = grid->AddCategory(m_strName);
    CLedAreaPropertyGrid::AddGeometryItems(*this, category);

    Item* content = category->AddChild(Item::kindText, TextId::kTextContent, LoadStr(TextId::kTextContent));
    content->BindString(&m_strText);
    content->SetMultiLine(true);
    content->SetValueColor(CLedTextCardWriter::TextColor(m_nColorIndex), 0x000000);

    // Pressing this button arrives in OnPropertyValueChanged under the same id, where the import
    // is run.
    Item* open = category->AddChild(Item::kindButton, TextId::kTextOpen, LoadStr(TextId::kTextOpen));
    open->SetStringValue(LoadStr(TextId::kTextOpen));
    open->RefreshButtonText();

    CLedAreaPropertyGrid::AddChoices(category, Item::kindOption, TextId::kTextFormat, &m_bMultiLine,
                                     {TextId::kTextSingleLine, TextId::kTextMultiLine});
    CLedAreaPropertyGrid::AddFont(category, TextId::kTextFont, m_logFont);
    CLedAreaPropertyGrid::AddColor(*this, category, TextId::kTextColor, &m_nColorIndex, 3);

    Item* effects =
        category->AddChild(Item::kindCategory, TextId::kTextEffects, LoadStr(TextId::kTextEffects));
    CLedAreaPropertyGrid::AddEffectItems(*this, effects, &m_nEffect, &m_nSpeed, &m_nStayTime);
    effects->Expand();
    category->Expand();
}

int CLedTextObj::OnPropertyValueChanged(CPropertyGridItem* item)
{
    CLedAreaPropertyGrid::OnBaseValueChanged(*this, item);
    if (!item)
        return 1;
    CPropertyGrid* grid = item->GetGrid();
    // Both a new colour and an import have to update the content item, so it is looked up once
    // here. It stays null when the item has no grid, hence the tests below.
    CPropertyGridItem* content = grid ? grid->FindItem(TextId::kTextContent) : nullptr;
    switch (item->GetID()) {
    case TextId::kTextFont: m_logFont = item->GetFontValue(); break;
    case TextId::kTextColor:
        item->SetImageIndex(item->GetIntValue());
        if (content) {
            // Reads m_nColorIndex and not the item, so the member must already hold the new choice
            // when this runs.
            content->SetValueColor(CLedTextCardWriter::TextColor(m_nColorIndex), 0x000000);
            grid->NotifyChanged(content);
        }
        break;
    case TextId::kStayTime:
        // Keeps the stay time within 0 to 255: 300 becomes 255 and -5 becomes 0. A value in range
        // is not set again.
        if (item->GetIntValue() < 0 || item->GetIntValue() > 255)
            item->SetIntValue(std::clamp(item->GetIntValue(), 0, 255));
        break;
    case TextId::kTextOpen:
        // The content item is updated only after a successful import; a cancelled one leaves the
        // shown text alone.
        if (ImportTextFile() && content)
            content->SetStringValue(m_strText);
        break;
    default: break;
    }
    CLedAreaPropertyGrid::RefreshPreview(*this);
    return 1;
}
