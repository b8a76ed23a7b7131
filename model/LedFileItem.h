#pragma once

#include "carddata/LedBitmapList.h"
#include "platform/Object.h"
#include "platform/Time.h"

#include <QString>

class IAreaPreviewWindow;

// One entry of an area's play list: a source file with its own entry effect, speed
// and stay time, and the frames rendered from it for the preview and for the card.
class CLedFileItem : public CObject
{
    KORV_DECLARE_RUNTIME(CLedFileItem)
public:
    CLedFileItem(); // for loading
    CLedFileItem(const QString& path, IAreaPreviewWindow* previewWnd, int cardSeries, int vAlign);
    ~CLedFileItem() override;

    // Stores: the file's modification time is taken first. Loads: the fields as stored.
    void Serialize(CArchive& ar) override;
    // The item now shows another file (or the same one after an edit).
    void SetFile(const QString& path);
    // Last modification time of the file; 0 when it cannot be opened.
    CTime GetFileTime() const;

    int m_nFileType = CONTENT_OTHER;
    QString m_strName;
    CTime m_tmFile;
    QString m_strPath;
    int m_nEffect = 3;
    int m_nSpeed = 0;
    int m_nStayTime = 0;
    CLedBitmapList m_previewFrames;
    CLedBitmapList m_cardFrames;
    IAreaPreviewWindow* m_pPreviewWnd = nullptr; // not saved
    int m_nVAlign = 0;                           // 0 top, 1 centre, 2 bottom (rich-text pages)
};
