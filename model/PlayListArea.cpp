/*
 * Implements the play-list behaviour of areas as static functions that work on the area passed in,
 * so area classes of different kinds can forward to them. For card data, the area's settings and
 * entries are gathered into a parameter set, and the writer then draws its frames from a source.
 * The grid handlers go from the grid item to the area or entry it stands for and then update the
 * preview. A change of an entry's file is wrapped in an Edit, which pauses a playing preview.
 */
#include "model/PlayListArea.h"

#include "carddata/CardModel.h"
#include "carddata/LedCardBuffer.h"
#include "model/AreaPreviewWindow.h"
#include "model/DocumentModified.h"
#include "model/LedAreaObj.h"
#include "model/LedAreaPropertyGrid.h"
#include "model/LedFileItem.h"
#include "model/LedScreenObj.h"
#include "model/ModelGlobals.h"
#include "model/PropertyGridItem.h"
#include "model/ScreenColor.h"
#include "platform/StringTable.h"

#include <QFileInfo>
#include <algorithm>

CPlayListArea::Edit::Edit(CLedAreaObj& area) : m_area(area)
{
    // The window is remembered only if it was playing, so a preview that stood still is not
    // started by the destructor.
    IAreaPreviewWindow* window = area.m_pPreviewWnd;
    if (window && window->IsPlaying()) {
        m_window = window;
        window->StopPlay(1);
    }
}

CPlayListArea::Edit::~Edit()
{
    // The window may have been replaced or dropped meanwhile: only the one that stopped restarts.
    if (m_window && m_area.m_pPreviewWnd == m_window)
        m_window->StartPlay(1);
}

void CPlayListArea::SetPreviewWindow(CLedAreaObj& area, IAreaPreviewWindow* window)
{
    // The qualified call bypasses virtual dispatch; an override that forwards to this function
    // would otherwise call itself without end.
    area.CLedAreaObj::SetPreviewWindow(window);
    area.m_fileList.SetPreviewWindow(window);
}

// ---- Card data

CLedPlayListCardWriter::Params CPlayListArea::GetParams(const CLedAreaObj& area, bool animation,
                                                        int colorMode, int colorSwap, int align)
{
    const CLedScreenObj* screen = area.GetScreen();
    CLedPlayListCardWriter::Params p;
    p.name = area.m_strName;
    p.animation = animation;
    p.entries = area.m_fileList.CardEntries();
    p.SetFrame(area.CardFrame(align, colorMode, colorSwap));
    // The frames are rendered at the stored size, as the play list always sent them.
    p.width = area.m_nWidth;
    p.height = area.m_nHeight;
    // An area without a screen gets card model 0.
    p.cardModel = screen ? screen->m_nCardModel : 0;
    return p;
}

void CPlayListArea::BuildCardData(CLedAreaObj& area, bool animation, CLedCardBuffer& buffer, int colorMode,
                                  int colorSwap, int align, CLedPlayListCardWriter::IFrameSource* source)
{
    if (!area.CheckContentRect(buffer))
        return;
    const CLedPlayListCardWriter::Params p = GetParams(area, animation, colorMode, colorSwap, align);
    // Border data goes into the buffer ahead of the body, and only for the K6 series. Writing it
    // can fail, hence the check before the body.
    if (p.series == CARD_SERIES_K6 && area.m_bBorder)
        area.BuildBorderData(buffer, colorMode, colorSwap, align);
    if (buffer.Failed())
        return;
    // Frames are rendered into lists of this call, so compiles of one screen share nothing.
    CLedFileManageList::CardFrameSource own(area.m_fileList, IsSingleColourScreen(area));
    CLedPlayListCardWriter::WriteBody(buffer, p, source ? *source : own);
}

// ---- Property grid

int CPlayListArea::ValueChanged(CLedAreaObj& area, CPropertyGridItem* item)
{
    // The common handler sees the item first; the stay time is then clamped, so 300 becomes 255
    // and -5 becomes 0. The result is 1 even when the common handler did not take the item.
    const bool handled = CLedAreaPropertyGrid::OnBaseValueChanged(area, item);
    if (item && item->GetID() == CLedAreaPropertyGrid::kIdStayTime) {
        const int v = item->GetIntValue();
        const int clamped = std::clamp(v, 0, 255);
        if (clamped != v)
            item->SetIntValue(clamped);
    }
    if (handled)
        CLedAreaPropertyGrid::RefreshPreview(area);
    return 1;
}

int CPlayListArea::SelectionChanged(CLedAreaObj& area, CPropertyGridItem* item)
{
    if (item && item->GetID() == CLedAreaPropertyGrid::kIdFileItem && area.m_pPreviewWnd)
        area.m_pPreviewWnd->SetCurrentFile(static_cast<CLedFileItem*>(item->GetItemData()));
    return 1;
}

int CPlayListArea::InplaceButton(CLedAreaObj& area, CPropertyGridItem* item, int buttonId)
{
    if (!item || item->GetID() != CLedAreaPropertyGrid::kIdFileItem)
        return 1;
    auto* entry = static_cast<CLedFileItem*>(item->GetItemData());
    IAreaContentEditors* editors = GetAreaContentEditors();
    // The item data is an untyped pointer that may outlast its entry. IndexOf compares addresses
    // alone, so a removed entry is turned away before anything reads it.
    if (!entry || area.m_fileList.IndexOf(entry) < 0)
        return 1;
    QString path;
    if (editors) {
        switch (buttonId) {
        case CLedAreaPropertyGrid::kButtonPicture:
            path = editors->ChooseFile(LoadStr(CLedAreaPropertyGrid::kTextModify),
                                       QString::fromUtf8(kPictureFilter), DocumentDir());
            break;
        case CLedAreaPropertyGrid::kButtonRichText:
            path = editors->EditRichText(&area, entry->m_strPath, area.m_nWidth, area.m_nHeight);
            break;
        case CLedAreaPropertyGrid::kButtonTable:
            path = editors->EditTable(&area, entry->m_strPath, area.m_nWidth, area.m_nHeight);
            break;
        default: break;
        }
    }
    // An editor that saved nothing (or names a file that is gone) leaves the entry as it was.
    if (!path.isEmpty() && QFileInfo::exists(path)) {
        // The Edit ends with this block, so a paused preview plays again before SetCurrentFile is
        // called below.
        const Edit edit(area);
        entry->SetFile(path);
        item->SetStringValue(entry->m_strPath);
        MarkDocumentModified();
    }
    if (area.m_pPreviewWnd)
        area.m_pPreviewWnd->SetCurrentFile(entry);
    return 1;
}
