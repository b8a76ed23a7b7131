#pragma once

#include "carddata/LedPlayListCardWriter.h"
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
    // Renders every item's preview frames again (not cleared first); kinds stay.
    void RenderAllFrames();
    // Name of a new item: the word of its content kind and the number of items of that kind.
    QString MakeItemName(const CLedFileItem* item) const;
    // Path of a new content file of a kind for a screen (only rich text is asked for).
    // Numbers whose file already exists are skipped, so no file is written over.
    static QString MakeNewFileName(int contentKind, CLedScreenObj* screen);

    // The entries as the card-data writer takes them, oldest first.
    QList<CLedPlayListCardWriter::Entry> CardEntries() const;
    // Renders card frames for a compile: each entry into a list of the call; animated-text
    // settings are loaded into a copy of the item's, so compiles share nothing. singleColour:
    // the screen lights red alone (CLedBitmapList::m_bSingleColour).
    class CardFrameSource : public CLedPlayListCardWriter::IFrameSource
    {
    public:
        CardFrameSource(const CLedFileManageList& list, bool singleColour);
        QList<QImage> RenderEntry(int index, const CLedPlayListCardWriter::Entry& entry, int width,
                                  int height, QString* error) override;
        void SetStopRequest(std::function<bool()> stop) override { m_stop = std::move(stop); }

    private:
        std::vector<const CLedFileItem*> m_items; // oldest first
        bool m_bSingleColour = false;
        std::function<bool()> m_stop;
    };

    COwningPtrList<CLedFileItem> m_items;
    IAreaPreviewWindow* m_pPreviewWnd = nullptr; // not saved

    // List access as the areas use it.
    int GetCount() const { return m_items.GetCount(); }
    bool IsEmpty() const { return m_items.IsEmpty(); }
    CLedFileItem* AddHead(CLedFileItem* item) { return m_items.AddHead(item); }
    CLedFileItem* GetAt(int index) const { return m_items.GetAt(index); }
    int IndexOf(const CLedFileItem* item) const { return m_items.IndexOf(item); }
    // Exchanges the entries at two list positions.
    void SwapItems(const CLedFileItem* a, const CLedFileItem* b);
    // Removes an item from the list and deletes it.
    void DeleteItem(CLedFileItem* item);
    void DeleteAll();
};
