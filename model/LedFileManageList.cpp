/*
 * Manages the files an area plays and turns them into input for the card-data writer. The list
 * keeps the newest item at the head, so CardEntries and CardFrameSource both walk it backwards and
 * produce matching indexes, oldest first. A compile takes the entries from one and asks the other
 * for the frames of each index. Preview work is separate: the window is handed to the items first,
 * and rendering follows as a call of its own.
 */
#include "model/LedFileManageList.h"

#include "carddata/LedBitmapList.h"
#include "model/LedAviFileObj.h"
#include "model/LedFileItem.h"
#include "model/LedScreenObj.h"
#include "model/ModelGlobals.h"
#include "model/ProjectCounters.h"
#include "platform/StringTable.h"

#include "platform/TextIds.h"
#include <QFileInfo>
#include <climits>

KORV_IMPLEMENT_SERIAL(CLedFileManageList, CObject, 0)

namespace {

constexpr int kWordText = TextId::kWordText;
constexpr int kWordPicture = TextId::kWordPicture;
constexpr int kWordTable = TextId::kWordTable;

// Kinds without a word give an empty string, so an item name made from one is the bare number.
QString KindWord(int kind)
{
    switch (kind) {
    case CONTENT_RICHTEXT: return LoadStr(kWordText);
    case CONTENT_PICTURE: return LoadStr(kWordPicture);
    case CONTENT_TABLE: return LoadStr(kWordTable);
    default: return QString();
    }
}

} // namespace

CLedFileManageList::~CLedFileManageList()
{
    m_items.DeleteAll();
}

void CLedFileManageList::DeleteAll()
{
    m_items.DeleteAll();
}

void CLedFileManageList::Serialize(CArchive& ar)
{
    m_items.SerializeItems(ar, RUNTIME_CLASS(CLedFileItem));
}

// Only passes the pointer on; no frames are rendered here. Items added later do not get the window
// from this call.
void CLedFileManageList::SetPreviewWindow(IAreaPreviewWindow* window)
{
    m_pPreviewWnd = window;
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it)
        (*it)->m_pPreviewWnd = window;
}

void CLedFileManageList::ClearFrames()
{
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it)
        (*it)->m_previewFrames.RemoveAll();
}

void CLedFileManageList::RenderAllFrames()
{
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it)
        (*it)->RenderPreviewFrames();
}

void CLedFileManageList::DeleteItem(CLedFileItem* item)
{
    m_items.Delete(item);
}

// Both items must be in the list; if either is not found, the order stays as it is.
void CLedFileManageList::SwapItems(const CLedFileItem* a, const CLedFileItem* b)
{
    const int i = m_items.IndexOf(a);
    const int j = m_items.IndexOf(b);
    if (i >= 0 && j >= 0)
        m_items.SwapAt(i, j);
}

// The number is a count, so the item counts itself only if it is already in the list: as the
// second picture of the list it gets the picture word followed by 2.
QString CLedFileManageList::MakeItemName(const CLedFileItem* item) const
{
    int count = 0;
    for (const CLedFileItem* other : m_items) {
        if (other->m_nFileType == item->m_nFileType)
            ++count;
    }
    return KindWord(item->m_nFileType) + QString::number(count);
}

QString CLedFileManageList::MakeNewFileName(int contentKind, CLedScreenObj* screen)
{
    const QString word = KindWord(contentKind);
    const int screenNo = screen ? screen->m_nScreenNo : 0;
    QString ext;
    if (contentKind == CONTENT_RICHTEXT)
        ext = QStringLiteral(".rtf");
    else if (contentKind == CONTENT_TABLE)
        ext = QStringLiteral(".grid");
    const auto nameFor = [&](int number) {
        // The arguments are substituted in one pass, so a percent sign in the folder name is not
        // taken for a placeholder. Screen 2 and number 7 give the word followed by "2_7.rtf" for
        // rich text.
        return QStringLiteral("%1/%2%3_%4%5")
            .arg(DocumentDir(), word, QString::number(screenNo), QString::number(number), ext);
    };
    // Other kinds use the fixed number 0 and touch neither counter.
    if (contentKind != CONTENT_RICHTEXT)
        return nameFor(0);
    // The screen's own count goes up once per request, however many numbers are skipped; the
    // number in the path comes from the global counter.
    if (screen)
        ++screen->m_nTextFileCounter;
    // The document's counter restarts with every project; numbers already taken by a file
    // (of this or another project) are skipped rather than written over.
    QString path = nameFor(g_nTextFileCounter++);
    // The guard bounds the search to 100000 further tries, and the INT_MAX test keeps the
    // increment inside the loop from overflowing.
    for (int guard = 0; QFileInfo::exists(path) && guard < 100000 && g_nTextFileCounter < INT_MAX; ++guard)
        path = nameFor(g_nTextFileCounter++);
    return path;
}

QList<CLedPlayListCardWriter::Entry> CLedFileManageList::CardEntries() const
{
    QList<CLedPlayListCardWriter::Entry> entries;
    // Has to be the same walk as in the CardFrameSource constructor, since RenderEntry finds an
    // entry's item by its index.
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
        const CLedFileItem* item = *it;
        CLedPlayListCardWriter::Entry e;
        e.path = item->m_strPath;
        e.effect = item->m_nEffect;
        e.speed = item->m_nSpeed;
        e.stayTime = item->m_nStayTime;
        e.vAlign = item->m_nVAlign;
        entries.append(e);
    }
    return entries;
}

// Copies the pointers, not the items: the items must outlive this object, and later additions or
// swaps in the list do not change its order.
CLedFileManageList::CardFrameSource::CardFrameSource(const CLedFileManageList& list, bool singleColour)
    : m_bSingleColour(singleColour)
{
    for (auto it = list.m_items.rbegin(); it != list.m_items.rend(); ++it)
        m_items.push_back(*it);
}

QList<QImage> CLedFileManageList::CardFrameSource::RenderEntry(int index,
                                                               const CLedPlayListCardWriter::Entry& entry,
                                                               int width, int height, QString* error)
{
    CLedAviFileObj anim; // the item's settings stay when the file cannot be read
    // An index outside the copied list is tolerated: the entry is then rendered with the default
    // animation settings.
    if (index >= 0 && size_t(index) < m_items.size())
        anim.CopySettings(m_items[size_t(index)]->m_aviFile);
    CLedBitmapList frames;
    frames.m_nVAlign = entry.vAlign;
    frames.m_bSingleColour = m_bSingleColour;
    // Path and alignment come from the entry, and only the animation settings come from the item.
    // The stop request is passed along so that a long rendering can be ended from outside.
    frames.RenderFileForCard(&anim, entry.path, width, height, error, m_stop);
    QList<QImage> out;
    out.reserve(frames.GetCount());
    for (int i = 0; i < frames.GetCount(); ++i)
        out.append(frames.GetFrame(i));
    return out;
}
