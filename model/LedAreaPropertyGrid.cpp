/*
 * Fills the property grid for an area and carries edits back to the area, its play list and its
 * preview. Most grid items are bound to the addresses of members, so an edit lands in the area
 * first and OnBaseValueChanged then corrects the rectangle and shows the result. Play list rows
 * also carry their CLedFileItem as item data, which is how removing and moving a row find the
 * entry to change. The rows run opposite to the list, from its tail to its head, and both must be
 * changed together to stay in step. Preview updates depend on the shared previewing flag: a
 * playing window is restarted, an idle one redraws its content.
 */
#include "model/LedAreaPropertyGrid.h"
#include "model/PlayListArea.h"

#include "carddata/BorderInfo.h"
#include "carddata/CardModel.h"
#include "carddata/LedTextCardWriter.h"
#include "model/AreaChoices.h"
#include "model/AreaGeometry.h"
#include "model/AreaPreviewWindow.h"
#include "model/DocumentModified.h"
#include "model/IMainFrame.h"
#include "model/LedAreaObj.h"
#include "model/LedFileItem.h"
#include "model/LedScreenObj.h"
#include "model/PropertyGrid.h"
#include "model/PropertyGridItem.h"
#include "platform/StringTable.h"

#include "platform/TextIds.h"
#include <algorithm>
#include <atomic>

namespace {

// A plain pointer that is not owned here; it is null until SetAreaContentEditors is called, and
// callers have to allow for that.
IAreaContentEditors* g_editors = nullptr;
// One flag for the whole process, not one per area; being atomic, it can be read and set from
// different threads.
std::atomic<bool> g_previewing{false};

// COLORREF keeps red in the lowest byte and blue in the third, the reverse of the usual RGB
// notation.
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kBlue = 0xFF0000;

} // namespace

IAreaContentEditors* GetAreaContentEditors()
{
    return g_editors;
}

void SetAreaContentEditors(IAreaContentEditors* editors)
{
    g_editors = editors;
}

bool CLedAreaPropertyGrid::IsPreviewing()
{
    return g_previewing.load();
}

void CLedAreaPropertyGrid::SetPreviewing(bool previewing)
{
    g_previewing.store(previewing);
}

void CLedAreaPropertyGrid::AddSpeedChoices(CPropertyGridItem* item, int firstValue)
{
    // The caption counts from 1 while the stored value counts from firstValue. With firstValue 5,
    // the choice shown as 1 stores 5 and the one shown as 2 stores 6.
    for (int i = 0; i < CAreaChoices::kSpeedCount; ++i)
        item->AddOption(QString::number(i + 1), firstValue + i);
}

void CLedAreaPropertyGrid::AddGeometryItems(CLedAreaObj& area, CPropertyGridItem* parent)
{
    CPropertyGridItem* name = parent->AddChild(CPropertyGridItem::kindText, kIdName, LoadStr(kIdName));
    // The items hold pointers to the area's members, so the area must outlive them.
    name->BindString(&area.m_strName);
    name->SetRefuseEmpty(true); // an area keeps a name, as on its page
    CPropertyGridItem* coords =
        parent->AddChild(CPropertyGridItem::kindCategory, kIdCoordinates, LoadStr(kIdCoordinates));
    AddInt(coords, CPropertyGridItem::kindNumber, kIdX, &area.m_nX);
    AddInt(coords, CPropertyGridItem::kindNumber, kIdY, &area.m_nY);
    AddInt(coords, CPropertyGridItem::kindNumber, kIdWidth, &area.m_nWidth);
    AddInt(coords, CPropertyGridItem::kindNumber, kIdHeight, &area.m_nHeight);
    coords->Expand();
    // The border settings hang below the switch itself and are added whether or not the border is
    // on.
    CPropertyGridItem* border = AddInt(parent, CPropertyGridItem::kindBool, kIdBorder, &area.m_bBorder);
    AddBorderItems(border, area.m_border);
}

void CLedAreaPropertyGrid::AddBorderItems(CPropertyGridItem* parent, tagBorderInfo& border)
{
    CPropertyGridItem* mode = AddInt(parent, CPropertyGridItem::kindChoice, kIdMode, &border.m_nMode);
    for (const CAreaChoices::Choice& m : CAreaChoices::BorderModes())
        mode->AddOption(LoadStr(m.textId), m.value);
    CPropertyGridItem* direction =
        AddInt(parent, CPropertyGridItem::kindChoice, kIdDirection, &border.m_nDirection);
    for (const CAreaChoices::Choice& d : CAreaChoices::BorderDirections())
        direction->AddOption(LoadStr(d.textId), d.value);
    CPropertyGridItem* speed =
        AddInt(parent, CPropertyGridItem::kindChoice, kIdBorderSpeed, &border.m_nSpeed);
    AddSpeedChoices(speed, CAreaChoices::kBorderSpeedFirst);
    speed->SetCaptionColor(kBlue);
}

void CLedAreaPropertyGrid::AddEffectItems(const CLedAreaObj& area, CPropertyGridItem* parent, int* effect,
                                          int* speed, int* stayTime)
{
    const CLedScreenObj* screen = area.GetScreen();
    // Without a screen the effect list is the one for model 16, together with the series
    // GetCardSeries falls back to.
    const int model = screen ? screen->m_nCardModel : 16;
    CPropertyGridItem* effects = AddInt(parent, CPropertyGridItem::kindChoice, kIdMode, effect);
    const std::vector<int> ids = CAreaChoices::EffectTextIds(area.GetCardSeries(), model);
    // The position in the list is the value stored in *effect, so the order of the text ids must
    // match the effect numbers.
    for (size_t i = 0; i < ids.size(); ++i)
        effects->AddOption(LoadStr(ids[i]), int(i));
    AddSpeedChoices(AddInt(parent, CPropertyGridItem::kindChoice, kIdSpeed, speed),
                    CAreaChoices::kEffectSpeedFirst);
    AddInt(parent, CPropertyGridItem::kindNumber, kIdStayTime, stayTime);
}

CPropertyGridItem* CLedAreaPropertyGrid::AddInt(CPropertyGridItem* parent, CPropertyGridItem::Kind kind,
                                                int id, int* member)
{
    CPropertyGridItem* item = parent->AddChild(kind, id, LoadStr(id));
    item->BindInt(member);
    return item;
}

CPropertyGridItem* CLedAreaPropertyGrid::AddChoices(CPropertyGridItem* parent, CPropertyGridItem::Kind kind,
                                                    int id, int* member,
                                                    std::initializer_list<int> captionIds)
{
    // The span refers to the initializer list's own storage, which lasts until this call returns;
    // the captions are loaded before that.
    return AddChoices(parent, kind, id, member, std::span<const int>(captionIds.begin(), captionIds.size()));
}

CPropertyGridItem* CLedAreaPropertyGrid::AddChoices(CPropertyGridItem* parent, CPropertyGridItem::Kind kind,
                                                    int id, int* member, std::span<const int> captionIds)
{
    QStringList captions;
    for (int caption : captionIds)
        captions.append(LoadStr(caption));
    return AddChoices(parent, kind, id, member, captions);
}

CPropertyGridItem* CLedAreaPropertyGrid::AddChoices(CPropertyGridItem* parent, CPropertyGridItem::Kind kind,
                                                    int id, int* member, const QStringList& captions)
{
    CPropertyGridItem* item = parent->AddChild(kind, id, LoadStr(id));
    // The value stored in *member is the caption's position, starting at 0, so reordering the
    // captions changes what stored values mean.
    for (int v = 0; v < captions.size(); ++v)
        item->AddOption(captions[v], v);
    item->BindInt(member);
    return item;
}

CPropertyGridItem* CLedAreaPropertyGrid::AddFont(CPropertyGridItem* parent, int id, const LogFontRecord& font,
                                                 int captionId)
{
    // A captionId of 0 means that the item's own id also names its caption.
    CPropertyGridItem* item =
        parent->AddChild(CPropertyGridItem::kindFont, id, LoadStr(captionId ? captionId : id));
    // The font is handed over as a value, not bound to a member, so whoever handles the change has
    // to store an edited font in the area.
    item->SetFontValue(font);
    return item;
}

CPropertyGridItem* CLedAreaPropertyGrid::AddColoredText(CPropertyGridItem* parent, int id, QString* member,
                                                        int colorIndex)
{
    CPropertyGridItem* item = parent->AddChild(CPropertyGridItem::kindText, id, LoadStr(id));
    item->BindString(member);
    // The colour is set once from colorIndex; if the area's colour changes later, the item has to
    // be given the new one.
    item->SetValueColor(CLedTextCardWriter::TextColor(colorIndex), 0x000000);
    item->SetCaptionColor(kRed);
    return item;
}

CPropertyGridItem* CLedAreaPropertyGrid::AddColor(const CLedAreaObj& area, CPropertyGridItem* parent, int id,
                                                  int* member, int count, int captionId)
{
    CPropertyGridItem* item =
        parent->AddChild(CPropertyGridItem::kindChoice, id, LoadStr(captionId ? captionId : id));
    // Passing the member lets the options keep a stored colour that the screen does not offer.
    AddColorOptions(area, item, count, member);
    item->BindInt(member);
    return item;
}

void CLedAreaPropertyGrid::AddColorOptions(const CLedAreaObj& area, CPropertyGridItem* item, int count,
                                           int* color)
{
    // Without a screen (yet) nothing is known to be missing: every colour is offered.
    const CLedScreenObj* screen = area.GetScreen();
    const bool doubleColour = !screen || screen->m_nColorType == 1;
    // Clearing first lets this run again on an existing item, for example after the screen's
    // colour type has changed.
    item->ClearOptions();
    const std::span<const int> colors = CAreaChoices::ColorTextIds();
    item->AddOption(LoadStr(colors[0]), 0);
    if (doubleColour) {
        // The smaller of count and the table's size ends the loop, so a large count cannot read
        // past the table. On a single-colour screen with 2 stored, the options are just 0 and 2.
        for (int i = 1; i < std::min<int>(count, int(colors.size())); ++i)
            item->AddOption(LoadStr(colors[i]), i);
    } else if (color && *color > 0 && *color < int(colors.size())) {
        // A colour the screen cannot show is shown as stored, never replaced by red unasked.
        item->AddOption(LoadStr(colors[size_t(*color)]), *color);
    }
    item->SetImageIndex(color ? *color : 0);
}

CPropertyGridItem* CLedAreaPropertyGrid::AddFileListItem(CLedAreaObj& area, CPropertyGrid* grid,
                                                         const QString& name, CLedFileItem* entry)
{
    // The file list category must already be in the grid, as it is looked up by id; without it, or
    // without an entry, nothing is added and null is returned.
    CPropertyGridItem* list = grid ? grid->FindItem(kIdFileList) : nullptr;
    if (!list || !entry)
        return nullptr;
    CPropertyGridItem* item = list->AddChild(CPropertyGridItem::kindText, kIdFileItem, name);
    // The row is bound to the entry's path and its children to the entry's effect fields, so the
    // row has to be removed before the entry is deleted.
    item->BindString(&entry->m_strPath);
    item->SetReadOnly(true);
    item->SetItemData(entry);
    // Stays 0 for the other file types, which then get neither a button nor a description.
    int button = 0;
    switch (entry->m_nFileType) {
    case CONTENT_PICTURE: button = kButtonPicture; break;
    case CONTENT_RICHTEXT: button = kButtonRichText; break;
    case CONTENT_TABLE: button = kButtonTable; break;
    default: break;
    }
    if (button) {
        item->AddInplaceButton(button, LoadStr(kTextModify), kBitmapButtonIcon);
        item->SetDescription(LoadStr(kTextModify));
    }
    AddEffectItems(area, item, &entry->m_nEffect, &entry->m_nSpeed, &entry->m_nStayTime);
    item->SetCaptionColor(kRed);
    item->SetValueColor(kRed);
    item->Expand();
    return item;
}

void CLedAreaPropertyGrid::AddFileListItems(CLedAreaObj& area, CPropertyGridItem* category)
{
    CPropertyGrid* grid = category ? category->GetGrid() : nullptr;
    const auto& items = area.m_fileList.m_items;
    // AddFileItem puts new entries at the head, so walking from the tail lists the files in the
    // order they were added.
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        AddFileListItem(area, grid, (*it)->m_strName, *it);
    // The tail is the entry of the first row, and the preview starts with that one.
    if (!items.IsEmpty() && area.m_pPreviewWnd)
        area.m_pPreviewWnd->SetCurrentFile(items.GetTail());
}

void CLedAreaPropertyGrid::UpdateGeometryItems(const CLedAreaObj& area, CPropertyGrid* grid)
{
    if (!grid)
        return;
    const std::pair<int, int> values[] = {
        {kIdX, area.m_nX}, {kIdY, area.m_nY}, {kIdWidth, area.m_nWidth}, {kIdHeight, area.m_nHeight}};
    for (const auto& [id, value] : values) {
        if (CPropertyGridItem* item = grid->FindItem(id)) {
            // The items are bound to the area's members, so after a fit the value may already
            // match. Such an item is still notified of the change instead of being set again.
            if (item->GetIntValue() != value)
                item->SetIntValue(value);
            else
                grid->NotifyChanged(item);
        }
    }
}

bool CLedAreaPropertyGrid::OnBaseValueChanged(CLedAreaObj& area, CPropertyGridItem* item)
{
    // Marked before the item is examined, so an edit this method does not handle counts as a
    // change too. The result is true for the border switch and the four rectangle values, false
    // for anything else.
    MarkDocumentModified();
    if (!item)
        return false;
    const int id = item->GetID();
    if (id == kIdBorder)
        return true;
    if (id != kIdX && id != kIdY && id != kIdWidth && id != kIdHeight)
        return false;
    // The edited rectangle goes under the one rule of the area's rectangle (the length first,
    // then the start, inside the screen less the program's border), as everywhere else.
    if (!area.GetScreen()) {
        // FitToScreen does nothing without a screen, so the edited axis is corrected here. A width
        // of -5 with x at -3 becomes the default length with x at 0; y and the height are left
        // alone.
        int* length = id == kIdX || id == kIdWidth ? &area.m_nWidth : &area.m_nHeight;
        int* start = id == kIdX || id == kIdWidth ? &area.m_nX : &area.m_nY;
        if (*length <= 0)
            *length = CAreaGeometry::kDefaultLength;
        *start = std::max(*start, 0);
    }
    area.FitToScreen();
    // Comes after the fit, so that the grid shows the corrected numbers and not the ones typed in.
    UpdateGeometryItems(area, item->GetGrid());
    if (area.m_pPreviewWnd)
        area.m_pPreviewWnd->SyncAreaRect(false);
    return true;
}

void CLedAreaPropertyGrid::RefreshPreview(CLedAreaObj& area)
{
    IAreaPreviewWindow* window = area.m_pPreviewWnd;
    if (!window)
        return;
    // A playing window is stopped and started again to pick up the changes; an idle one just
    // rebuilds its content.
    if (IsPreviewing()) {
        window->StopPlay(1);
        window->StartPlay(1);
    } else {
        window->RefreshContent();
    }
    window->Invalidate();
}

void CLedAreaPropertyGrid::RefitPreview(CLedAreaObj& area, bool fit)
{
    IAreaPreviewWindow* window = area.m_pPreviewWnd;
    if (!window)
        return;
    if (IsPreviewing()) {
        // A playing window starts again with the new settings; the size stays until play stops.
        RefreshPreview(area);
        return;
    }
    // Fitting may change the area's size, so it comes before the grid is updated and the content
    // is redrawn.
    if (fit)
        window->FitToContent();
    if (IMainFrame* frame = GetMainFrame())
        UpdateGeometryItems(area, frame->GetPropertyGrid());
    window->RefreshContent();
    window->Invalidate();
}

void CLedAreaPropertyGrid::RemoveSelectedFile(CLedAreaObj& area, CPropertyGrid* grid)
{
    CPropertyGridItem* selected = grid ? grid->GetSelectedItem() : nullptr;
    if (!selected || selected->GetID() != kIdFileItem)
        return;
    CPropertyGridItem* parent = selected->GetParentItem();
    if (!parent)
        return;
    // The count, the row's position and the entry are read while the row still exists; after
    // RemoveChild the selected pointer must not be used.
    const int n = parent->GetChildCount();
    const int k = parent->IndexOf(selected);
    auto* entry = static_cast<CLedFileItem*>(selected->GetItemData());
    // The grid item goes first: it is bound to the entry's path.
    parent->RemoveChild(selected);
    // The entry is looked up in the list first, so a row whose entry is no longer there changes
    // neither the list nor the document.
    if (entry && area.m_fileList.IndexOf(entry) >= 0) {
        const CPlayListArea::Edit edit(area);
        area.m_fileList.DeleteItem(entry);
        MarkDocumentModified();
    }
    if (parent->GetChildCount() == 0) {
        if (area.m_pPreviewWnd)
            area.m_pPreviewWnd->RefreshContent();
        return;
    }
    // n is the count before the removal. With 3 rows, removing row 2 selects row 1, the new last
    // one; removing row 0 selects row 0, which is now the following file.
    grid->SetSelectedItem(parent->GetChild(k == n - 1 ? n - 2 : k));
}

void CLedAreaPropertyGrid::MoveSelectedFileDown(CLedAreaObj& area, CPropertyGrid* grid)
{
    MoveSelectedFile(area, grid, 1);
}

void CLedAreaPropertyGrid::MoveSelectedFileUp(CLedAreaObj& area, CPropertyGrid* grid)
{
    MoveSelectedFile(area, grid, -1);
}

void CLedAreaPropertyGrid::MoveSelectedFile(CLedAreaObj& area, CPropertyGrid* grid, int step)
{
    CPropertyGridItem* selected = grid ? grid->GetSelectedItem() : nullptr;
    if (!selected || selected->GetID() != kIdFileItem)
        return;
    CPropertyGridItem* category = grid->FindItem(kIdFileList);
    if (!category)
        return;
    const int n = category->GetChildCount();
    if (n == 0) {
        if (area.m_pPreviewWnd)
            area.m_pPreviewWnd->RefreshContent();
        return;
    }
    // Moving the first row up or the last row down ends here, before the list or the document's
    // modified state is touched.
    const int k = category->IndexOf(selected);
    const int to = k + step;
    if (k < 0 || to < 0 || to >= n)
        return;
    // The entries are taken from the rows and not by index, because row k is entry n - 1 - k of
    // the list.
    const auto* a = static_cast<const CLedFileItem*>(selected->GetItemData());
    const auto* b = static_cast<const CLedFileItem*>(category->GetChild(to)->GetItemData());
    {
        const CPlayListArea::Edit edit(area);
        // Swapping two neighbours equals moving one row by a single step, so this matches
        // MoveChild for steps of 1 and -1. Rows A, B, C stand for the list C, B, A; moving A down
        // gives C, A, B and the rows B, A, C.
        area.m_fileList.SwapItems(a, b);
    }
    MarkDocumentModified();
    category->MoveChild(k, to);
    // Selects the moved row again, so that repeated moves keep acting on the same file.
    grid->SetSelectedItem(selected);
}
