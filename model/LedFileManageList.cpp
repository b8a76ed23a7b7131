#include "model/LedFileManageList.h"

#include "carddata/LedBitmapList.h"
#include "model/KorvelantisDoc.h"
#include "model/LedFileItem.h"
#include "model/LedScreenObj.h"
#include "model/ModelGlobals.h"
#include "platform/StringTable.h"

KORV_IMPLEMENT_SERIAL(CLedFileManageList, CObject, 0)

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

namespace {
QString KindWord(int kind)
{
    switch (kind) {
    case CONTENT_RICHTEXT: return LoadStr(4130);
    case CONTENT_PICTURE: return LoadStr(4161);
    case CONTENT_TABLE: return LoadStr(4162);
    default: return QString();
    }
}
} // namespace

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
    int number = 0;
    QString ext;
    if (contentKind == CONTENT_RICHTEXT) {
        number = g_nTextFileCounter++;
        ext = QStringLiteral(".rtf");
        if (screen)
            ++screen->m_nTextFileCounter;
    } else if (contentKind == CONTENT_TABLE) {
        ext = QStringLiteral(".grid");
    }
    const int screenNo = screen ? screen->m_nScreenNo : 0;
    return QStringLiteral("%1/%2%3_%4%5")
        .arg(DocumentDir(), KindWord(contentKind), QString::number(screenNo), QString::number(number), ext);
}
