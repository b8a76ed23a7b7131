#pragma once

#include "model/AreaWatcher.h"
#include "model/LedAreaObj.h"
#include "platform/Time.h"

#include <functional>
#include <memory>

// A dynamic area: a text read from a file (or a list of pictures) that is kept up to
// date while the sign plays, by a watcher that reloads changed sources and sends
// them. The card body always carries the text.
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

    // Creates the watcher when there is none (through the factory), then resumes it
    // (on) or pauses it (off). Without a factory there is no watcher.
    void EnableAutoUpdate(int on);
    IAreaWatcher* GetWatcher() const { return m_pCheckThread.get(); }

    // Makes the watcher of a dynamic area; set by the communication layer.
    using WatcherFactory = std::function<std::unique_ptr<IAreaWatcher>(CLedDymanicObj* area)>;
    static void SetWatcherFactory(WatcherFactory factory);

    // While one lives, dynamic areas loaded on this thread get no watcher: copies made
    // only to be compiled must not watch and send on their own.
    class NoWatcherScope
    {
    public:
        NoWatcherScope();
        ~NoWatcherScope();
        NoWatcherScope(const NoWatcherScope&) = delete;
        NoWatcherScope& operator=(const NoWatcherScope&) = delete;
    };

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
};
