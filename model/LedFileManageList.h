#pragma once

#include "model/OwningPtrList.h"
#include "platform/Object.h"

#include <QString>

class CLedFileItem;
class CLedScreenObj;
class IAreaPreviewWindow;

// The play list of a picture, animation or dynamic area: the source files it shows
// one after another. Owns its items; new items go to the head, so the head is the
// newest and operations on every item walk from the tail (the oldest).
class CLedFileManageList : public CObject
{
    KORV_DECLARE_RUNTIME(CLedFileManageList)
public:
    CLedFileManageList() = default;
    ~CLedFileManageList() override;

    // Item count, then every item from head to tail as an object reference.
    void Serialize(CArchive& ar) override;

    // The list and every item take the area's preview window.
    void SetPreviewWindow(IAreaPreviewWindow* window);
    // Drops the preview frames of every item (the card frames stay).
    void ClearFrames();
    // Name of a new item: the word of its content kind and the number of items of that kind.
    QString MakeItemName(const CLedFileItem* item) const;
    // Path of a new content file of a kind for a screen (only rich text is asked for).
    static QString MakeNewFileName(int contentKind, CLedScreenObj* screen);

    COwningPtrList<CLedFileItem> m_items;
    IAreaPreviewWindow* m_pPreviewWnd = nullptr; // not saved

    // List access as the areas use it.
    int GetCount() const { return m_items.GetCount(); }
    bool IsEmpty() const { return m_items.IsEmpty(); }
    CLedFileItem* AddHead(CLedFileItem* item) { return m_items.AddHead(item); }
    CLedFileItem* GetAt(int index) const { return m_items.GetAt(index); }
    void DeleteAll();
};
