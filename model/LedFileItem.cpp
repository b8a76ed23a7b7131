/*
 * Holds one play-list file with its playing settings and keeps the path, the animation object and
 * the preview frames in step. Construction with a path and SetFile both store the path first, then
 * render, and take the content kind from the result. Serialize saves and restores only the
 * settings and the path, so a loaded item has no frames and no window until its owner supplies the
 * window and renders.
 */
#include "model/LedFileItem.h"

#include "carddata/CardModel.h"
#include "carddata/ContentFile.h"
#include "model/AreaPreviewWindow.h"
#include "platform/Archive.h"

#include <QFileInfo>
#include <atomic>

KORV_IMPLEMENT_SERIAL(CLedFileItem, CObject, 0)

namespace {

quint64 NewEntryId()
{
    // The atomic counter keeps ids distinct even when items are created on several threads; the
    // first id is 1.
    static std::atomic<quint64> next{1};
    return next.fetch_add(1);
}

} // namespace

CLedFileItem::CLedFileItem() : m_nEntryId(NewEntryId())
{}

CLedFileItem::CLedFileItem(const QString& path, IAreaPreviewWindow* previewWnd, int cardSeries, int vAlign)
    : m_strPath(path), m_nEffect(cardSeries == CARD_SERIES_CLASSIC ? 3 : 2), m_pPreviewWnd(previewWnd),
      m_nVAlign(vAlign), m_nEntryId(NewEntryId())
{
    m_aviFile.SetFilePath(path);
    m_previewFrames.RemoveAll();
    m_previewFrames.m_nVAlign = m_nVAlign;
    // Must come after the path is in both m_strPath and m_aviFile, because rendering reads both.
    m_nFileType = RenderPreviewFrames();
}

CLedFileItem::~CLedFileItem() = default;

// Returns the kind without storing it: the constructor and SetFile assign it to m_nFileType, while
// the list's RenderAllFrames drops it.
int CLedFileItem::RenderPreviewFrames()
{
    m_strRenderError.clear();
    m_previewFrames.m_nVAlign = m_nVAlign;
    if (!m_pPreviewWnd) {
        // No window to size the frames: only the kind is known.
        m_previewFrames.m_pPreviewWnd = nullptr;
        return CLedBitmapList::ClassifyFile(m_strPath);
    }
    m_previewFrames.m_bSingleColour = m_pPreviewWnd->IsSingleColour();
    return m_previewFrames.RenderFile(&m_aviFile, m_strPath, m_pPreviewWnd, m_pPreviewWnd->GetClientSize(),
                                      m_pPreviewWnd->GetContentBorder(), &m_strRenderError);
}

void CLedFileItem::SetFile(const QString& path)
{
    m_previewFrames.RemoveAll();
    m_strPath = path;
    m_aviFile.SetFilePath(path);
    m_nFileType = RenderPreviewFrames();
}

CTime CLedFileItem::GetFileTime() const
{
    // Checked without blocking first: a FIFO named by a project must not hang the save.
    if (!CContentFile::IsRegular(m_strPath))
        return CTime(0);
    return CTime(QFileInfo(m_strPath).lastModified().toSecsSinceEpoch());
}

void CLedFileItem::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // Taken again at each save, so the archive holds the file's time at that moment, or 0 for
        // a path that is not a regular file.
        m_tmFile = GetFileTime();
        ar << int32_t(m_nFileType) << m_tmFile << m_strName << m_strPath << int32_t(m_nEffect)
           << int32_t(m_nSpeed) << int32_t(m_nStayTime) << int32_t(m_nVAlign);
    } else {
        ar >> m_nFileType >> m_tmFile >> m_strName >> m_strPath >> m_nEffect >> m_nSpeed >> m_nStayTime >>
            m_nVAlign;
        m_pPreviewWnd = nullptr;
    }
    // Runs in both directions; after a load it brings the animation object's path back in line
    // with m_strPath.
    m_aviFile.SetFilePath(m_strPath);
}
