/*
 * Sends one command to a list of screens, one after the other, from a worker thread that just sets
 * the order. SendCommand starts Run, which hands the real work to the interface thread through
 * CallOnUi and then sleeps on m_wake until PollCurrent sees the job finish. The flags both sides
 * use are guarded by m_mutex. A generation number ties queued calls to their run, so calls left
 * over after Stop return without doing their work.
 */
#include "shell/LedMultiSendThread.h"

#include "platform/DataFolder.h"
#include "platform/IniFile.h"

#include <QMetaObject>
#include <algorithm>
#include <chrono>

CLedMultiSendThread::CLedMultiSendThread(ILedClusterCommands* commands, QObject* parent)
    : QObject(parent), m_pCommands(commands)
{
    // A job has no signal, just IsDone(), so the interface thread asks every 50 ms while one runs.
    m_poll.setInterval(50);
    connect(&m_poll, &QTimer::timeout, this, &CLedMultiSendThread::PollCurrent);
}

CLedMultiSendThread::~CLedMultiSendThread()
{
    // Destroying a joinable std::thread ends the program, and Run works on this object's members.
    Stop();
}

CLedMultiSendThread::Settings CLedMultiSendThread::ReadSendSettings()
{
    const QString path = DataPath(QStringLiteral("SysConfig.ini"));
    Settings s;
    s.sendMode = GetPrivateProfileInt(QStringLiteral("Send"), QStringLiteral("SendMode"), 0, path);
    // Clamped where used: a negative or huge pause would stall or spin the repeat mode.
    s.sendTimeSec = std::clamp(
        GetPrivateProfileInt(QStringLiteral("Send"), QStringLiteral("SendTime"), 2, path), 0, 86400);
    return s;
}

bool CLedMultiSendThread::IsRunning() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_bRunning;
}

bool CLedMultiSendThread::SendCommand(int code, int param)
{
    // The flag is down during the pause of repeat mode, so a send then is accepted and replaces
    // the old repeat.
    if (m_bPassActive) {
        if (m_pCommands)
            m_pCommands->ReportBusy();
        return false;
    }
    // Needed even after a single pass has ended by itself: assigning to a std::thread that was not
    // joined terminates the program.
    Stop();
    m_nCommand = code;
    m_nCommandParam = param;
    Settings settings = m_readSettings ? m_readSettings() : ReadSendSettings();
    // Clamped again because a reader set through SetSettingsReader bypasses ReadSendSettings.
    settings.sendTimeSec = std::clamp(settings.sendTimeSec, 0, 86400);
    unsigned generation;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bStopSend = false;
        m_bRunning = true;
        m_bCurrentDone = false;
        generation = ++m_generation;
    }
    m_bPassActive = true; // from the request on: a second send is refused
    m_thread =
        std::thread([this, settings, code, param, generation] { Run(settings, code, param, generation); });
    return true;
}

void CLedMultiSendThread::Stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bStopSend = true;
        ++m_generation; // interface-thread calls still queued do nothing
    }
    // Flag and wake-up must come before the join. The thread may be waiting for a queued call that
    // cannot run while this thread blocks in join, and both would wait forever.
    m_wake.notify_all();
    if (m_pCurrent)
        m_pCurrent->Cancel();
    if (m_thread.joinable())
        m_thread.join();
    m_poll.stop();
    m_pCurrent = nullptr;
    m_listCmd.clear(); // deleting a command that still runs stops it
    m_bPassActive = false;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bRunning = false;
}

bool CLedMultiSendThread::CallOnUi(unsigned generation, std::function<void()> work)
{
    unsigned seq;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_bStopSend)
            return false;
        // The number lets the wait below end for this request and not for an earlier one.
        seq = ++m_requestSeq;
    }
    QMetaObject::invokeMethod(
        this,
        [this, generation, seq, work = std::move(work)] {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                // The stop flag alone would not do, because a new SendCommand clears it; the
                // generation tells an old run's call from a new one.
                if (generation != m_generation || m_bStopSend)
                    return;
            }
            // Called with the mutex released, since the work locks it itself and std::mutex is not
            // recursive.
            work();
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_requestDone = seq;
            }
            m_wake.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock<std::mutex> lock(m_mutex);
    m_wake.wait(lock, [&] { return m_bStopSend || m_requestDone == seq; });
    return !m_bStopSend;
}

bool CLedMultiSendThread::WaitCurrentDone()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_wake.wait(lock, [&] { return m_bStopSend || m_bCurrentDone; });
    return !m_bStopSend;
}

void CLedMultiSendThread::PollCurrent()
{
    if (!m_pCurrent || !m_pCurrent->IsDone())
        return;
    m_poll.stop();
    // The finished job stays in m_listCmd until the pass ends; dropping the pointer keeps Stop
    // from cancelling it.
    m_pCurrent = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bCurrentDone = true;
    }
    m_wake.notify_all();
}

void CLedMultiSendThread::Run(Settings settings, int code, int param, unsigned generation)
{
    for (;;) {
        // The snapshot of ticked screens, taken when the pass starts.
        QList<int> ids;
        if (!CallOnUi(generation, [this] {
                m_bPassActive = true;
                QList<int> snapshot = m_pCommands ? m_pCommands->TickedScreenIds() : QList<int>();
                std::lock_guard<std::mutex> lock(m_mutex);
                m_snapshot = std::move(snapshot);
            }))
            break;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            ids = m_snapshot;
        }
        bool stopped = false;
        for (int id : ids) {
            // One screen after the other: the next command starts when this one has ended.
            if (!CallOnUi(generation, [this, id, code, param] {
                    std::unique_ptr<ILedClusterJob> job =
                        m_pCommands ? m_pCommands->StartCommand(id, code, param) : nullptr;
                    const bool started = job != nullptr;
                    {
                        std::lock_guard<std::mutex> lock(m_mutex);
                        m_bStarted = started;
                        // Cleared before polling, or the mark left by the previous screen would
                        // let WaitCurrentDone return at once.
                        m_bCurrentDone = false;
                    }
                    if (job) {
                        m_pCurrent = job.get();
                        m_listCmd.push_back(std::move(job));
                        m_poll.start();
                        // Notices a job that is already done without waiting for the first tick.
                        PollCurrent();
                    }
                })) {
                stopped = true;
                break;
            }
            bool started;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                started = m_bStarted;
            }
            // Nothing would set m_bCurrentDone for a screen without a job, so it is not waited
            // for: with ids 3, 5, 8 and no job for 5, the pass goes from 3 straight on to 8.
            if (started && !WaitCurrentDone()) {
                stopped = true;
                break;
            }
        }
        if (stopped)
            break;
        // The pass's commands are deleted where they were made.
        if (!CallOnUi(generation, [this, once = settings.sendMode == 0] {
                m_pCurrent = nullptr;
                m_listCmd.clear();
                m_bPassActive = false;
                if (once) { // nothing runs any more once this is said
                    std::lock_guard<std::mutex> lock(m_mutex);
                    m_bRunning = false;
                }
                // Handlers already see PassUnderWay() false here; in repeat mode IsRunning() still
                // says true.
                emit passFinished();
            }))
            break;
        if (settings.sendMode == 0)
            break;
        std::unique_lock<std::mutex> lock(m_mutex);
        // The pause between passes, cut short by a stop. With 0 seconds the next pass follows at
        // once.
        if (m_wake.wait_for(lock, std::chrono::seconds(settings.sendTimeSec), [&] { return m_bStopSend; }))
            break;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bRunning = false;
}
