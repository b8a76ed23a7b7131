#include "model/LedDymanicObj.h"

#include "model/ArchiveFields.h"
#include "model/AreaWatcherReaper.h"

#include <QMutex>
#include <QtDebug>

KORV_IMPLEMENT_SERIAL(CLedDymanicObj, CLedAreaObj, 0)

namespace {

QMutex g_factoryLock;
CLedDymanicObj::WatcherFactory& Factory()
{
    static CLedDymanicObj::WatcherFactory factory;
    return factory;
}

thread_local int t_noWatcherScopes = 0;

constexpr int kStopAttempts = 10;
constexpr int kStopWaitMs = 50;

} // namespace

CLedDymanicObj::CLedDymanicObj()
{
    m_nTypeCode = AREA_DYNAMIC;
}

CLedDymanicObj::CLedDymanicObj(const QString& name) : CLedAreaObj(name, 64, 16), m_strText(name)
{
    m_crDesign = 0x0000FF;
    m_nTypeCode = AREA_DYNAMIC;
}

CLedDymanicObj::~CLedDymanicObj()
{
    StopWatcher();
}

void CLedDymanicObj::SetWatcherFactory(WatcherFactory factory)
{
    QMutexLocker lock(&g_factoryLock);
    Factory() = std::move(factory);
}

CLedDymanicObj::NoWatcherScope::NoWatcherScope()
{
    ++t_noWatcherScopes;
}

CLedDymanicObj::NoWatcherScope::~NoWatcherScope()
{
    --t_noWatcherScopes;
}

void CLedDymanicObj::StopWatcher()
{
    if (!m_pCheckThread)
        return;
    // Every wait of the watcher is bounded and wakes on a stop request, so it normally ends
    // within the first attempts. One that does not is never waited for without bound, nor
    // deleted while its thread runs: it goes to the reaper, which deletes it once it ended.
    for (int attempt = 0; attempt < kStopAttempts; ++attempt) {
        m_pCheckThread->RequestStop();
        if (m_pCheckThread->Wait(kStopWaitMs)) {
            m_pCheckThread.reset();
            return;
        }
    }
    qWarning("dynamic area %s: watcher slow to stop; deleted when it ends", qPrintable(m_strName));
    CAreaWatcherReaper::Adopt(std::move(m_pCheckThread));
}

void CLedDymanicObj::EnableAutoUpdate(int on)
{
    if (!m_pCheckThread) {
        WatcherFactory factory;
        {
            QMutexLocker lock(&g_factoryLock);
            factory = Factory();
        }
        if (factory)
            m_pCheckThread = factory(this);
    }
    if (!m_pCheckThread)
        return;
    if (on)
        m_pCheckThread->Resume();
    else
        m_pCheckThread->Pause();
}

void CLedDymanicObj::SetPreviewWindow(IAreaPreviewWindow* window)
{
    CLedAreaObj::SetPreviewWindow(window);
    m_fileList.SetPreviewWindow(window);
}

void CLedDymanicObj::Serialize(CArchive& ar)
{
    CLedAreaObj::Serialize(ar);
    SerializeInts(ar, {&m_nSourceKind, &m_bMultiLine});
    SerializeString(ar, m_strSourcePath);
    if (ar.IsStoring())
        ar << m_tmFile;
    else
        ar >> m_tmFile;
    SerializeString(ar, m_strText);
    SerializeInts(ar, {&m_nColorIndex, &m_nEffect, &m_nSpeed, &m_nStayTime, &m_bCardFont, &m_bAutoUpdate,
                       &m_nCheckInterval, &m_nFailureMode, &m_nFailureMinutes});
    SerializeString(ar, m_strFailurePicture);
    SerializeInts(ar, {&m_nLastFrameWidth});
    if (ar.IsLoading()) {
        m_nTypeCode = AREA_DYNAMIC;
        if (t_noWatcherScopes == 0)
            EnableAutoUpdate(m_bAutoUpdate);
    }
    m_fileList.Serialize(ar);
}
