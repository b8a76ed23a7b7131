/*
 * Builds property grid rows for an area's settings and passes changes on to the document and the
 * preview. The Add helpers create a captioned child under a parent, and all but the font one bind
 * it to the caller's variable, which must therefore outlive the row. OnValueChanged and
 * RefreshPreview do not call each other, so a caller that needs both effects calls both.
 */
#include "model/AreaGridSupport.h"

#include "carddata/LedTextCardWriter.h"
#include "model/AreaPreviewWindow.h"
#include "model/LedAreaObj.h"
#include "model/LedScreenObj.h"
#include "model/MainFrame.h"
#include "model/PropertyGrid.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"

namespace AreaGrid {

namespace {
// COLORREF keeps red in the low byte.
constexpr COLORREF kRed = 0x0000FF;
constexpr int kColorCaptions[4] = {TextId::kColorRed, TextId::kColorGreen, TextId::kColorYellow,
                                   TextId::kColorBlack};
} // namespace

CPropertyGridItem* AddInt(CPropertyGridItem* parent, CPropertyGridItem::Kind kind, int id, int* member)
{
    CPropertyGridItem* item = parent->AddChild(kind, id, LoadStr(id));
    item->BindInt(member);
    return item;
}

CPropertyGridItem* AddChoices(CPropertyGridItem* parent, CPropertyGridItem::Kind kind, int id, int* member,
                              std::initializer_list<int> captionIds)
{
    QStringList captions;
    for (int caption : captionIds)
        captions.append(LoadStr(caption));
    return AddChoices(parent, kind, id, member, captions);
}

// An option's value is its position in the captions, so the third caption stores 2 and reordering
// them changes what stored values mean.
CPropertyGridItem* AddChoices(CPropertyGridItem* parent, CPropertyGridItem::Kind kind, int id, int* member,
                              const QStringList& captions)
{
    CPropertyGridItem* item = parent->AddChild(kind, id, LoadStr(id));
    for (int v = 0; v < captions.size(); ++v)
        item->AddOption(captions[v], v);
    item->BindInt(member);
    return item;
}

// No member is bound here, so the caller has to take an edited font from the item. A captionId of
// 0 uses the id's own text.
CPropertyGridItem* AddFont(CPropertyGridItem* parent, int id, const LogFontRecord& font, int captionId)
{
    CPropertyGridItem* item =
        parent->AddChild(CPropertyGridItem::kindFont, id, LoadStr(captionId ? captionId : id));
    item->SetFontValue(font);
    return item;
}

CPropertyGridItem* AddColoredText(CPropertyGridItem* parent, int id, QString* member, int colorIndex)
{
    CPropertyGridItem* item = parent->AddChild(CPropertyGridItem::kindText, id, LoadStr(id));
    item->BindString(member);
    item->SetValueColor(IndexColor(colorIndex), 0x000000);
    item->SetCaptionColor(kRed);
    return item;
}

CPropertyGridItem* AddColor(const CLedAreaObj& area, CPropertyGridItem* parent, int id, int* member,
                            int count, int captionId)
{
    CPropertyGridItem* item =
        parent->AddChild(CPropertyGridItem::kindChoice, id, LoadStr(captionId ? captionId : id));
    const CLedScreenObj* screen = area.GetScreen();
    const bool doubleColor = !screen || screen->m_nColorType == 1;
    // Only value 0 is offered below, so an index such as 2 would match no option. Building the row
    // therefore writes to the member.
    if (!doubleColor)
        *member = 0;
    // The caption table has four entries, so a count of 6 still gives values 0 to 3.
    const int n = doubleColor ? std::min(count, 4) : 1;
    for (int v = 0; v < n; ++v)
        item->AddOption(LoadStr(kColorCaptions[v]), v);
    item->BindInt(member);
    item->SetImageIndex(*member);
    return item;
}

COLORREF IndexColor(int index)
{
    return CLedTextCardWriter::TextColor(index);
}

void OnValueChanged()
{
    MarkDocumentModified();
}

void RefreshPreview(CLedAreaObj& area, bool fit)
{
    IAreaPreviewWindow* window = area.m_pPreviewWnd;
    if (!window)
        return;
    // Fitting comes before the rectangle is read, so that a size it changes reaches the grid.
    if (fit)
        window->FitToContent();
    if (IMainFrame* frame = GetMainFrame()) {
        if (CPropertyGrid* grid = frame->GetPropertyGrid()) {
            // The order follows the ids counted up from kStartX: x, y, width, height.
            const int values[4] = {area.m_nX, area.m_nY, area.m_nWidth, area.m_nHeight};
            for (int i = 0; i < 4; ++i) {
                if (CPropertyGridItem* item = grid->FindItem(TextId::kStartX + i))
                    item->SetIntValue(values[i]);
            }
        }
    }
    // The preview is redrawn even when there is no frame or grid.
    window->RefreshContent();
    window->Invalidate();
}

} // namespace AreaGrid
