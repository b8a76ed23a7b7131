/*
 * Stores a play list together with one animation file and its settings, and leaves the preview
 * window, the card data and grid value changes to CPlayListArea. What remains here is saving,
 * filling the grid and choosing the file. A choice runs from the button in the file item through
 * ChooseAnimationFile, which stores the path, marks the document and refreshes the preview, and
 * then back to the grid.
 */
#include "model/LedVideoObj.h"

#include "model/AreaChoices.h"
#include "model/DocumentModified.h"
#include "model/LedAreaPropertyGrid.h"
#include "model/ModelGlobals.h"
#include "model/PlayListArea.h"
#include "model/PropertyGrid.h"
#include "model/PropertyGridItem.h"
#include "model/PropertyPage.h"
#include "platform/Archive.h"
#include "platform/StringTable.h"

KORV_IMPLEMENT_SERIAL(CLedVideoObj, CLedAreaObj, 0)

CLedVideoObj::CLedVideoObj()
{
    m_nTypeCode = AREA_VIDEO;
}

CLedVideoObj::CLedVideoObj(const QString& name) : CLedAreaObj(name, 64, 64)
{
    m_crDesign = 0x96B496;
    m_nTypeCode = AREA_VIDEO;
}

CLedVideoObj::~CLedVideoObj() = default;

void CLedVideoObj::Serialize(CArchive& ar)
{
    CLedAreaObj::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_strAnimFile << int32_t(m_nAnimEffect) << int32_t(m_nAnimSpeed) << int32_t(m_nAnimStay);
    } else {
        // Must read in the order the storing branch writes.
        ar >> m_strAnimFile >> m_nAnimEffect >> m_nAnimSpeed >> m_nAnimStay;
        // The frame counts are not saved, so a loaded area starts again from zero.
        m_nTotalFrames = 0;
        m_nValidFrames = 0;
        m_nTypeCode = AREA_VIDEO;
    }
    // The list follows the area's own fields in both directions, which is why it stands outside
    // the branches.
    m_fileList.Serialize(ar);
}

void CLedVideoObj::SetPreviewWindow(IAreaPreviewWindow* window)
{
    CPlayListArea::SetPreviewWindow(*this, window);
}

void CLedVideoObj::EditContent()
{
    // Without a property page there is nothing to open, and the call does nothing.
    if (m_pPropertyPage)
        m_pPropertyPage->EditContent();
}

void CLedVideoObj::BuildCardData(CLedCardBuffer& buffer, int colorMode, int colorSwap, int align)
{
    CPlayListArea::BuildCardData(*this, true, buffer, colorMode, colorSwap, align);
}

void CLedVideoObj::FillPropertyGrid(CPropertyGrid* grid)
{
    if (!grid)
        return;
    // A COLORREF holds blue, green and red from high to low byte, so 0x0000FF is pure red.
    constexpr COLORREF kRed = 0x0000FF;
    CPropertyGridItem* category = grid->AddCategory(m_strName);
    CLedAreaPropertyGrid::AddGeometryItems(*this, category);
    CLedAreaPropertyGrid::AddSpeedChoices(
        CLedAreaPropertyGrid::AddInt(category, CPropertyGridItem::kindChoice, CLedAreaPropertyGrid::kIdSpeed,
                                     &m_nAnimStay),
        CAreaChoices::kEffectSpeedFirst);
    CPropertyGridItem* total =
        category->AddChild(CPropertyGridItem::kindNumber, kIdFrameCount, LoadStr(kIdFrameCount));
    // Both frame counts are results and not settings: bound so that the grid can show them,
    // read-only so that the user cannot change them.
    total->BindInt(&m_nTotalFrames);
    total->SetReadOnly(true);
    CPropertyGridItem* valid =
        category->AddChild(CPropertyGridItem::kindNumber, kIdValidFrames, LoadStr(kIdValidFrames));
    valid->BindInt(&m_nValidFrames);
    valid->SetReadOnly(true);
    valid->SetCaptionColor(kRed);
    valid->SetValueColor(kRed);
    CPropertyGridItem* file =
        category->AddChild(CPropertyGridItem::kindText, kIdAnimFile, LoadStr(kIdAnimFile));
    file->BindString(&m_strAnimFile);
    // The path cannot be typed; it changes through the button below, so every change made here
    // passes through ChooseAnimationFile.
    file->SetReadOnly(true);
    file->SetCaptionColor(kRed);
    file->SetValueColor(kRed);
    file->AddInplaceButton(kButtonOpen, LoadStr(kButtonOpen), CLedAreaPropertyGrid::kBitmapButtonIcon);
    category->Expand();
}

int CLedVideoObj::OnPropertyValueChanged(CPropertyGridItem* item)
{
    return CPlayListArea::ValueChanged(*this, item);
}

int CLedVideoObj::OnPropertyInplaceButton(CPropertyGridItem* item, int buttonId)
{
    // The dialog opens only if the item and the button both match, because the call stands last in
    // the condition. The grid is told only when a different file was taken.
    if (item && item->GetID() == kIdAnimFile && buttonId == kButtonOpen && ChooseAnimationFile() == 1) {
        if (CPropertyGrid* grid = item->GetGrid())
            grid->NotifyChanged(item);
    }
    return 1;
}

int CLedVideoObj::ChooseAnimationFile()
{
    IAreaContentEditors* editors = GetAreaContentEditors();
    if (!editors)
        return 0;
    const QString path = editors->ChooseFile(QString(), QString::fromUtf8(kAnimationFilter), DocumentDir());
    // Cancelling and picking the current file again both count as no change, so the document is
    // not marked as modified.
    if (path.isEmpty() || path == m_strAnimFile)
        return 0;
    // Stored before the refresh, so that the preview works from the new path.
    m_strAnimFile = path;
    MarkDocumentModified();
    CLedAreaPropertyGrid::RefreshPreview(*this);
    return 1;
}
