#include "model/LedFileItem.h"

#include "carddata/CardModel.h"
#include "carddata/LedRegularFile.h"
#include "platform/Archive.h"

#include <QFile>
#include <QFileInfo>

KORV_IMPLEMENT_SERIAL(CLedFileItem, CObject, 0)

CLedFileItem::CLedFileItem() = default;

CLedFileItem::CLedFileItem(const QString& path, IAreaPreviewWindow* previewWnd, int cardSeries, int vAlign)
    : m_strPath(path), m_nEffect(cardSeries == CARD_SERIES_CLASSIC ? 3 : 2), m_pPreviewWnd(previewWnd),
      m_nVAlign(vAlign)
{
    SetFile(path);
}

CLedFileItem::~CLedFileItem() = default;

void CLedFileItem::SetFile(const QString& path)
{
    m_previewFrames.RemoveAll();
    m_previewFrames.m_nVAlign = m_nVAlign;
    m_previewFrames.m_pPreviewWnd = m_pPreviewWnd;
    // The kind depends on the extension alone; the preview frames are rendered by
    // the play list when the area has a preview window.
    m_nFileType = CLedBitmapList::ClassifyFile(path);
    m_strPath = path;
}

CTime CLedFileItem::GetFileTime() const
{
    // Looked up without opening: a name that points at a FIFO must not hang a save.
    if (!CLedRegularFile::IsRegular(m_strPath))
        return CTime(0);
    return CTime(QFileInfo(m_strPath).lastModified().toSecsSinceEpoch());
}

void CLedFileItem::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        m_tmFile = GetFileTime();
        ar << int32_t(m_nFileType) << m_tmFile << m_strName << m_strPath << int32_t(m_nEffect)
           << int32_t(m_nSpeed) << int32_t(m_nStayTime) << int32_t(m_nVAlign);
    } else {
        ar >> m_nFileType >> m_tmFile >> m_strName >> m_strPath >> m_nEffect >> m_nSpeed >> m_nStayTime >>
            m_nVAlign;
        m_pPreviewWnd = nullptr;
    }
}
