#pragma once

#include "carddata/LedTextCardWriter.h"
#include "model/AreaWatcher.h"
#include "model/LedAreaObj.h"
#include "platform/Time.h"

#include <QtGlobal>
#include <functional>
#include <map>
#include <memory>

// A dynamic area: a text read from a file (or a list of pictures) that is kept up to
// date while the sign plays, by a watcher that reloads changed sources and sends
// them. The card body carries the text, or with a picture source the pictures encoded
// as a picture area's play list (so the card shows what the preview shows).
//
// Everything here belongs to the owner's (UI) thread, the change check included: the
// watcher asks the owner's thread to run it and compiles a snapshot of the screen.
class CLedDymanicObj : public CLedAreaObj
{
    KORV_DECLARE_RUNTIME(CLedDymanicObj)
public:
    CLedDymanicObj(); // for loading
    explicit CLedDymanicObj(const QString& name);
    // Stops the watcher first (cooperatively, with bounded waits).
    ~CLedDymanicObj() override;

    void Serialize(CArchive& ar) override;
    void SetPreviewWindow(IAreaPreviewWindow* window) override;
    void EditContent() override;

    // Property grid.
    void FillPropertyGrid(CPropertyGrid* grid) override;
    int OnPropertyValueChanged(CPropertyGridItem* item) override;
    int OnPropertySelectionChanged(CPropertyGridItem* item) override;
    int OnPropertyInplaceButton(CPropertyGridItem* item, int buttonId) override;

    // Card data. The header carries the last-frame width as the compile renders it.
    void WriteAreaHeader(CLedCardBuffer& buffer, uint32_t contentOffset, int align) override;
    void BuildCardData(CLedCardBuffer& buffer, int colorMode, int colorSwap, int align) override;
    CLedTextCardWriter::Params GetCardParams(int colorMode, int colorSwap, int align) const;

    // Lets the user choose the source text file; the source changes only when a file was
    // chosen and read. True when it changed.
    bool ChooseTextFile();
    // Replaces the text by the file's lines joined without separators; false (text kept)
    // when the file cannot be read.
    bool LoadTextFile(const QString& path);
    // Lets the user choose one picture, which then replaces the play list; a cancel or a
    // file that is no readable picture keeps the list. True when it changed.
    bool AddPictureFiles();
    // 1 when a source file changed since the last check (then reloaded, redrawn and
    // marked pending), else 0. Changes are told by modification time in nanoseconds and
    // size; a text file that cannot be read counts as unchanged until it can.
    int CheckSourceChanged();

    // A change that has not reached the card yet: set by a change (or a new source),
    // cleared only by MarkUpdated with the serial of the change that was sent.
    bool IsUpdatePending() const { return m_bUpdatePending; }
    quint64 ChangeSerial() const { return m_nChangeSerial; }
    void MarkPending();
    void MarkUpdated(quint64 serial);

    // A file's modification time (ns since 1970) and size; {-1, -1} when it is not a
    // readable regular file.
    struct FileStamp
    {
        qint64 mtimeNs = -1;
        qint64 size = -1;
        bool Valid() const { return mtimeNs >= 0; }
        bool operator==(const FileStamp& o) const { return mtimeNs == o.mtimeNs && size == o.size; }
    };
    static FileStamp StampOf(const QString& path);

    // Creates the watcher when there is none (through the factory), then resumes it
    // (on) or pauses it (off). Without a factory there is no watcher.
    void EnableAutoUpdate(int on);
    IAreaWatcher* GetWatcher() const { return m_pCheckThread.get(); }

    // Makes the watcher of a dynamic area; set by the communication layer.
    using WatcherFactory = std::function<std::unique_ptr<IAreaWatcher>(CLedDymanicObj* area)>;
    static void SetWatcherFactory(WatcherFactory factory);

    int m_nSourceKind = 0; // 0 text file, 1 picture files
    int m_bMultiLine = 0;
    int m_bCardFont = 0;
    QString m_strText;
    QString m_strSourcePath;
    CTime m_tmFile;
    int m_nEffect = 2;
    int m_nSpeed = 0;
    int m_nStayTime = 0;
    int m_bAutoUpdate = 0;
    int m_nCheckInterval = 5; // seconds, 2 to 65535
    int m_nFailureMode = 0;
    QString m_strFailurePicture;
    int m_nFailureMinutes = 2;
    std::unique_ptr<IAreaWatcher> m_pCheckThread;

private:
    void StopWatcher();
    // Shows the text or the picture category by the source kind.
    void ShowSourceCategories(CPropertyGrid* grid) const;
    // Whether a file's stamp differs from what was seen; the first look after a load
    // compares whole seconds with the saved time.
    static bool StampChanged(const FileStamp& now, const FileStamp& seen, const CTime& saved);

    FileStamp m_textStamp; // not saved
    std::map<const CLedFileItem*, FileStamp> m_pictureStamps;
    bool m_bUpdatePending = false;
    quint64 m_nChangeSerial = 0;
};
