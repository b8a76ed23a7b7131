#pragma once

#include "carddata/LedBitmapList.h"
#include "model/LedAviFileObj.h"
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
    // Renders the preview frames at once (when there is a preview window).
    CLedFileItem(const QString& path, IAreaPreviewWindow* previewWnd, int cardSeries, int vAlign);
    ~CLedFileItem() override;

    // Stores: the file's modification time is taken first. Loads: the fields as stored.
    void Serialize(CArchive& ar) override;
    // The item now shows another file (or the same one after an edit): the preview frames
    // are rendered again and the kind follows the file.
    void SetFile(const QString& path);
    // Renders the preview frames into m_previewFrames (not cleared first) at the preview
    // window's client size; returns the content kind.
    int RenderPreviewFrames();
    // Last modification time of the file; 0 when it is not a readable regular file.
    CTime GetFileTime() const;

    int m_nFileType = CONTENT_OTHER;
    QString m_strName;
    CTime m_tmFile;
    QString m_strPath;
    int m_nEffect = 3;
    int m_nSpeed = 0;
    int m_nStayTime = 0;
    CLedBitmapList m_previewFrames;
    CLedBitmapList m_cardFrames;                 // unused by the compile, which renders into lists of its own
    IAreaPreviewWindow* m_pPreviewWnd = nullptr; // not saved
    int m_nVAlign = 0;                           // 0 top, 1 centre, 2 bottom (rich-text pages)
    CLedAviFileObj m_aviFile;                    // its path always equals m_strPath
    QString m_strRenderError;                    // why the last preview rendering failed (not saved)
    // Names the entry for as long as the program runs (not saved): previews hold it instead of a
    // pointer or a list position, which an edit of the list could leave stale.
    const quint64 m_nEntryId;
};
