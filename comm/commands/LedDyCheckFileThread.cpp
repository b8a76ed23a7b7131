/*
 * Runs one background loop per area, which checks the area's sources at an interval and sends a
 * pending change to the card. The worker does not touch the model itself: CallOwner queues a
 * function to the thread that built the watcher and waits for its value, so that thread must run
 * an event loop. OwnerCheck returns a job, Run sends it as a partial update or as a whole-data
 * command, and a further owner call marks the change as sent. Both threads meet in Shared. A new
 * watcher stays paused until Resume, and a stop is final.
 */
#include "comm/commands/LedDyCheckFileThread.h"

#include "carddata/LedCardBuffer.h"
#include "comm/commands/LedDataCmdObj.h"
#include "comm/commands/LedDynamicUpdate.h"
#include "comm/commands/LedSendCmdThread.h"
#include "comm/commands/LedSetParaCmdObj.h"
#include "comm/protocol/LedCommandCodes.h"
#include "comm/transport/LedCancelToken.h"
#include "comm/transport/LedDymanicMedia.h"
#include "comm/transport/LedDymanicMediaTable.h"
#include "model/LedDymanicObj.h"
#include "model/LedFileItem.h"
#include "model/LedProgramObj.h"
#include "model/LedScreenObj.h"
#include "platform/Notifier.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

struct CLedDyCheckFileThread::Shared
{
    // Guards the flags and the counter below as well as the answer box of CallOwner. Several kinds
    // of waiter share wake, so signals use notify_all and each waiter tests its own condition
    // again.
    std::mutex lock;
    std::condition_variable wake;
    bool stop = false;
    bool paused = true;
    bool early = false; // a watched file changed, or a pause asks to leave the interval
    // Set when Run has left its loop, or at once when no thread could be started; Wait depends on
    // it.
    bool ended = false;
    bool idlePaused = false;
    // Counts the rounds begun: it goes up before the owner's thread has looked at the area.
    int checks = 0;
    CLedCancelToken token; // cancelled by a stop: ends transfers, pauses and lock waits

    // Owner's thread only.
    CLedDymanicObj* area = nullptr;
    // Commands are made, kept and erased on the owner's thread. The worker only borrows a raw
    // pointer, which survives growth of the vector because the unique_ptrs move and the commands
    // do not.
    std::vector<std::unique_ptr<CLedCmdObj>> commands;
    // The paths last subscribed, kept so that Watch rebuilds the subscriptions only when the list
    // differs.
    QStringList watched;
};

namespace {

using Shared = CLedDyCheckFileThread::Shared;

// Milliseconds that count as one second of an interval; atomic because it can be set while the
// loops of running watchers read it.
std::atomic<int> g_secondMs{1000};
std::atomic<int> g_fallbackPauseMs{2000};
constexpr int kCommandPollMs = 20;
constexpr int kMinInterval = 2;
constexpr int kMaxInterval = 65535;

// What one check found, made on the owner's thread.
struct Job
{
    enum Kind
    {
        None,      // nothing pending (or the area is gone)
        Failed,    // pending, but nothing can be sent now (reported)
        Partial,   // a partial update of the area
        WholeData, // the whole program data
    };
    Kind kind = None;
    quint64 serial = 0;
    int screenId = 0;
    // Stays at 5 when the area is gone, since OwnerCheck then returns before it reads the area's
    // own interval.
    int intervalSeconds = 5;
    // Filled for Partial jobs only. The worker sends from this snapshot, so the area may change
    // meanwhile.
    std::unique_ptr<CLedDynamicUpdate> update;
};

QString WithName(int textId, const QString& name)
{
    return LoadStr(textId).replace(QLatin1String("%s"), name);
}

// Called from the owner's thread and from the worker alike. The status is set in both cases; the
// send log gets the text only when log is true.
void Report(int screenId, const QString& text, bool log)
{
    INotifier* n = GetNotifier();
    n->CmdStatus(screenId, text);
    if (log)
        n->SendLog(screenId, text);
}

// One file watcher for the owner's thread: a change of a watched file wakes the watchers
// that watch it before their interval ends.
struct FileWakes
{
    QFileSystemWatcher* watcher = nullptr;
    // The thread of the first Watch call, to which the watcher object belongs; calls from other
    // threads leave it alone.
    QThread* thread = nullptr;
    std::multimap<QString, std::weak_ptr<Shared>> subscribers;

    void Changed(const QString& path)
    {
        auto [from, to] = subscribers.equal_range(path);
        for (auto it = from; it != to; ++it) {
            // Subscriptions hold weak pointers, so they do not keep a watcher's state alive; an
            // entry whose state is gone is passed over here and erased by the next Unsubscribe.
            if (std::shared_ptr<Shared> s = it->second.lock()) {
                {
                    std::lock_guard g(s->lock);
                    s->early = true;
                }
                s->wake.notify_all();
            }
        }
    }

    void Unsubscribe(const Shared* s)
    {
        for (auto it = subscribers.begin(); it != subscribers.end();) {
            std::shared_ptr<Shared> sp = it->second.lock();
            if (!sp || sp.get() == s) {
                // Copied before the erase, which destroys the key that is needed below.
                const QString path = it->first;
                it = subscribers.erase(it);
                // Several areas may show the same file, so the path leaves the file watcher only
                // with its last subscriber.
                if (watcher && subscribers.count(path) == 0)
                    watcher->removePath(path);
            } else {
                ++it;
            }
        }
    }

    void Watch(const std::shared_ptr<Shared>& s, const QStringList& paths)
    {
        if (!watcher) {
            thread = QThread::currentThread();
            watcher = new QFileSystemWatcher; // lives as long as the process
            QObject::connect(watcher, &QFileSystemWatcher::fileChanged, watcher,
                             [this](const QString& path) { Changed(path); });
        }
        if (thread != QThread::currentThread())
            return; // the interval alone paces the checks
        if (paths != s->watched) {
            Unsubscribe(s.get());
            for (const QString& p : paths)
                subscribers.emplace(p, s);
            s->watched = paths;
        }
        // A file replaced by renaming drops out of the watcher: it is added again.
        const QStringList now = watcher->files();
        for (const QString& p : paths) {
            // A file that does not exist yet is skipped and tried again at the next check, because
            // OwnerCheck calls Watch in each round where the area is there.
            if (!p.isEmpty() && !now.contains(p) && QFileInfo::exists(p))
                watcher->addPath(p);
        }
    }
};

FileWakes& Wakes()
{
    // Created on first use and never deleted, so a context destroyed late in the process can still
    // unsubscribe.
    static FileWakes* wakes = new FileWakes;
    return *wakes;
}

QStringList SourcePaths(const CLedDymanicObj& area)
{
    QStringList paths;
    // Kind 0 has a single source, and an empty path gives an empty list. Other kinds take the path
    // of each list item as it is, so empty entries can reach Watch, which does not add them to the
    // file watcher.
    if (area.m_nSourceKind == 0) {
        if (!area.m_strSourcePath.isEmpty())
            paths << area.m_strSourcePath;
    } else {
        for (int i = 0; i < area.m_fileList.GetCount(); ++i)
            paths << area.m_fileList.GetAt(i)->m_strPath;
    }
    return paths;
}

// Lives on the owner's thread; queued calls of the watcher run through it. When it goes
// (on the owner's thread), the commands it made go with it.
class WatcherContext : public QObject
{
public:
    explicit WatcherContext(std::shared_ptr<Shared> shared) : m_shared(std::move(shared)) {}
    ~WatcherContext() override
    {
        Wakes().Unsubscribe(m_shared.get());
        m_shared->area = nullptr;
        m_shared->commands.clear();
    }

private:
    std::shared_ptr<Shared> m_shared;
};

// Runs fn on the owner's thread and waits for its value; false when a stop came first.
template <class T>
bool CallOwner(QObject* context, const std::shared_ptr<Shared>& s,
               std::function<T(const std::shared_ptr<Shared>&)> fn, T* out)
{
    struct Box
    {
        bool done = false;
        T value{};
    };
    // Shared with the queued call: if a stop ends the wait early, the call may still run later and
    // needs a valid place for its value.
    auto box = std::make_shared<Box>();
    QMetaObject::invokeMethod(
        context,
        [s, fn = std::move(fn), box] {
            T value = fn(s);
            {
                std::lock_guard g(s->lock);
                box->value = std::move(value);
                box->done = true;
            }
            s->wake.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock g(s->lock);
    // The wait releases the lock and fn runs without it, so the owner's work does not hold up
    // other users of the flags. A value that is already there counts even if a stop came too.
    s->wake.wait(g, [&] { return box->done || s->stop; });
    if (!box->done)
        return false;
    *out = std::move(box->value);
    return true;
}

// The check on the owner's thread: the area reloads changed sources; a pending change
// becomes a job with a snapshot of what to send.
std::shared_ptr<Job> OwnerCheck(const std::shared_ptr<Shared>& s)
{
    auto job = std::make_shared<Job>();
    CLedDymanicObj* area = s->area;
    if (!area)
        return job;
    // Must come before the pending test, so that a source changed since the last round is sent in
    // this one.
    area->CheckSourceChanged();
    // Keeps the wait within 2 to 65535: an interval of 0 becomes 2 and one of 100000 becomes
    // 65535.
    job->intervalSeconds = std::clamp(area->m_nCheckInterval, kMinInterval, kMaxInterval);
    Wakes().Watch(s, SourcePaths(*area));
    if (!area->IsUpdatePending())
        return job;
    // Read before the snapshot is made. A change that comes later has another serial, so marking
    // this one as sent does not cover it.
    job->serial = area->ChangeSerial();
    const CLedProgramObj* program = area->m_pProgram;
    const CLedScreenObj* screen = program ? program->m_pScreen : nullptr;
    if (!screen) {
        // A Failed job is not marked as sent, so a change that stays pending is tried and reported
        // again after the interval.
        job->kind = Job::Failed;
        Report(0, WithName(TextId::kDynamicNoProgram, area->m_strName), true);
        return job;
    }
    job->screenId = screen->GetScreenId();
    // Only card models 12 and 13 take the partial path; a change on another model sends the whole
    // program data.
    if (screen->m_nCardModel != 12 && screen->m_nCardModel != 13) {
        job->kind = Job::WholeData;
        return job;
    }
    if (!CLedDymanicMediaTable::Has(screen->m_nCommMode)) {
        job->kind = Job::Failed;
        Report(job->screenId, WithName(TextId::kDynamicModeUnavailable, area->m_strName), true);
        return job;
    }
    job->update = CLedDynamicUpdate::Make(*area);
    if (!job->update) {
        job->kind = Job::Failed;
        Report(job->screenId, LoadStr(TextId::kDynamicUpdateFailed), true);
        return job;
    }
    job->kind = Job::Partial;
    return job;
}

} // namespace

CLedDyCheckFileThread::CLedDyCheckFileThread(CLedDymanicObj* area)
    : m_shared(std::make_shared<Shared>()), m_pContext(new WatcherContext(m_shared))
{
    m_shared->area = area;
    try {
        m_thread = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        std::lock_guard g(m_shared->lock);
        m_shared->ended = true; // no thread: a watcher that never checks
    }
}

CLedDyCheckFileThread::~CLedDyCheckFileThread()
{
    {
        std::lock_guard g(m_shared->lock);
        // Stop is set before the join because it also ends a wait in CallOwner. Otherwise a join
        // on the owner's thread would wait for a worker that waits for that same thread.
        m_shared->stop = true;
    }
    m_shared->wake.notify_all();
    // Ends a transfer or pause in progress, which watches the token and not the stop flag.
    m_shared->token.Cancel();
    if (m_thread.joinable())
        m_thread.join();
    // The context belongs to the owner's thread: deleted there.
    if (QThread::currentThread() == m_pContext->thread())
        delete m_pContext;
    else
        m_pContext->deleteLater();
}

// Gives the model a factory, so it can create watchers without knowing this class.
void CLedDyCheckFileThread::Install()
{
    CLedDymanicObj::SetWatcherFactory(
        [](CLedDymanicObj* area) { return std::make_unique<CLedDyCheckFileThread>(area); });
}

void CLedDyCheckFileThread::SetSecondMs(int ms)
{
    // At least 1 ms, so that 0 or a negative value cannot turn the loop into one without pauses; a
    // wait already running keeps its old length.
    g_secondMs = std::max(ms, 1);
}

void CLedDyCheckFileThread::SetFallbackPauseMs(int ms)
{
    g_fallbackPauseMs = std::max(ms, 0);
}

void CLedDyCheckFileThread::Resume()
{
    {
        std::lock_guard g(m_shared->lock);
        m_shared->paused = false;
    }
    m_shared->wake.notify_all();
}

// Does not break off a transfer: a round in progress is finished first, and IsIdlePaused tells
// when the loop has really come to rest. Because the interval is cut short, a quick Resume leads
// to a new check at once.
void CLedDyCheckFileThread::Pause()
{
    {
        std::lock_guard g(m_shared->lock);
        m_shared->paused = true;
        m_shared->early = true; // leaves the interval; the loop then waits
    }
    m_shared->wake.notify_all();
}

// Returns without waiting for the thread; Wait or the destructor does that.
void CLedDyCheckFileThread::RequestStop()
{
    {
        std::lock_guard g(m_shared->lock);
        m_shared->stop = true;
    }
    m_shared->wake.notify_all();
    m_shared->token.Cancel();
    // On the owner's thread the area is let go at once, and the commands it started stop.
    if (QThread::currentThread() == m_pContext->thread()) {
        // Owner calls that are still queued find no area after this and do nothing with the model.
        // The cancelled commands stay in the list until the context is deleted.
        m_shared->area = nullptr;
        for (const auto& cmd : m_shared->commands)
            cmd->Cancel();
    }
}

// Does not ask for a stop itself, so without RequestStop it normally runs into the timeout and
// returns false. A negative time counts as 0 and only looks at the state.
bool CLedDyCheckFileThread::Wait(int msecs)
{
    {
        std::unique_lock g(m_shared->lock);
        if (!m_shared->wake.wait_for(g, std::chrono::milliseconds(std::max(msecs, 0)),
                                     [this] { return m_shared->ended; }))
            return false;
    }
    // A thread cannot join itself, so a call from the worker skips this step.
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
        m_thread.join();
    return true;
}

int CLedDyCheckFileThread::CheckCount() const
{
    std::lock_guard g(m_shared->lock);
    return m_shared->checks;
}

bool CLedDyCheckFileThread::IsIdlePaused() const
{
    std::lock_guard g(m_shared->lock);
    return m_shared->idlePaused;
}

// Sleeps count seconds of g_secondMs each, so 5 at 1000 ms gives 5000 ms, unless a stop or an
// early wake comes first. The product is taken in 64 bits because a long interval with a large
// scale would overflow an int.
void CLedDyCheckFileThread::WaitInterval(int count)
{
    if (count <= 0)
        return;
    Shared& s = *m_shared;
    std::unique_lock g(s.lock);
    s.wake.wait_for(g, std::chrono::milliseconds(qint64(count) * g_secondMs.load()),
                    [&s] { return s.stop || s.early; });
}

int CLedDyCheckFileThread::Run()
{
    Shared& s = *m_shared;
    for (;;) {
        {
            std::unique_lock g(s.lock);
            if (s.paused && !s.stop) {
                s.idlePaused = true;
                s.wake.wait(g, [&s] { return !s.paused || s.stop; });
                s.idlePaused = false;
            }
            if (s.stop)
                break;
            ++s.checks;
            // Cleared before the check, not after it: a file that changes during the check or the
            // sending sets it again, and the next interval then ends at once.
            s.early = false;
        }
        std::shared_ptr<Job> job;
        if (!CallOwner<std::shared_ptr<Job>>(m_pContext, m_shared, &OwnerCheck, &job))
            break;
        bool sent = false;
        if (job->kind == Job::Partial)
            sent = SendPartialUpdate(*job->update, job->screenId);
        else if (job->kind == Job::WholeData)
            sent = RunCommand(CMD_DATA) == 1;
        // Frees the snapshot now, so it is not held through the interval.
        job->update.reset();
        if (sent) {
            // The change counts as sent only now; a newer one stays pending.
            int unused = 0;
            const quint64 serial = job->serial;
            CallOwner<int>(
                m_pContext, m_shared,
                [serial](const std::shared_ptr<Shared>& sh) {
                    if (sh->area)
                        sh->area->MarkUpdated(serial);
                    return 0;
                },
                &unused);
        }
        WaitInterval(job->intervalSeconds);
    }
    {
        std::lock_guard g(s.lock);
        s.ended = true;
    }
    s.wake.notify_all();
    return 0;
}

bool CLedDyCheckFileThread::SendPartialUpdate(const CLedDynamicUpdate& update, int screenId)
{
    Shared& s = *m_shared;
    Report(screenId, LoadStr(TextId::kDynamicConnecting), false);
    // The data buffer lives for this update only; it grows to what the area needs.
    CLedCardBuffer data;
    data.SetCancelCheck([&s] { return s.token.IsCancelled(); });
    // A failed build reports the buffer's own text if it has one, else the general text. After a
    // stop nothing is reported.
    if (!update.BuildData(data)) {
        if (!s.token.IsCancelled())
            Report(screenId,
                   data.StatusText().isEmpty() ? LoadStr(TextId::kDynamicUpdateFailed) : data.StatusText(),
                   true);
        return false;
    }
    CLedDymanicMedia::Outcome outcome;
    // Filled while the medium still exists, as the Refused text below needs it after the medium is
    // gone.
    int refusal = -1;
    {
        std::unique_ptr<CLedDymanicMedia> media = CLedDymanicMediaTable::Create(update.Link(), &s.token);
        if (!media) {
            Report(screenId, WithName(TextId::kDynamicModeUnavailable, update.AreaName()), true);
            return false;
        }
        outcome = media->Send(update.Header(), data.Data());
        refusal = media->RefusalByte();
    } // the connection is closed and a serial port's lock released before any fallback
    // Only a refusal by the card leads to the fallback. The other failures return false, which
    // leaves the change unmarked for a later round; a cancelled transfer does so without a report.
    switch (outcome) {
    case CLedDymanicMedia::Outcome::Done:
        Report(screenId, LoadStr(TextId::kDynamicUpdateDone), true);
        return true;
    case CLedDymanicMedia::Outcome::Refused:
        Report(screenId,
               WithName(TextId::kDynamicRefused, update.AreaName())
                   .replace(QLatin1String("%d"), QString::number(refusal)),
               true);
        return RunFallback(screenId);
    case CLedDymanicMedia::Outcome::NoAnswer:
        Report(screenId, WithName(TextId::kDynamicNoAnswer, update.AreaName()), true);
        return false;
    case CLedDymanicMedia::Outcome::Cancelled: return false;
    case CLedDymanicMedia::Outcome::NotConnected:
    case CLedDymanicMedia::Outcome::DataNotAcked: break;
    }
    Report(screenId, LoadStr(TextId::kDynamicUpdateFailed), true);
    return false;
}

// Sends the parameters, pauses, then sends the whole data. The return value rests on the data
// command alone, and a stop during the pause skips that command.
bool CLedDyCheckFileThread::RunFallback(int)
{
    // The commands report their own texts.
    RunCommand(CMD_SET_PARA);
    if (!LedSleep(&m_shared->token, g_fallbackPauseMs.load()))
        return false;
    return RunCommand(CMD_DATA) == 1;
}

// Creates and starts the command on the owner's thread, waits for its end on the worker, then has
// the owner's thread complete and erase it. Returns the command's result, or 0 when there is no
// screen or a stop came first.
int CLedDyCheckFileThread::RunCommand(int code)
{
    Shared& s = *m_shared;
    CLedCmdObj* cmd = nullptr;
    const bool made = CallOwner<CLedCmdObj*>(
        m_pContext, m_shared,
        [code](const std::shared_ptr<Shared>& sh) -> CLedCmdObj* {
            // Looked up anew, because the area may have been let go since the check that produced
            // the job.
            CLedScreenObj* screen =
                sh->area && sh->area->m_pProgram ? sh->area->m_pProgram->m_pScreen : nullptr;
            if (!screen)
                return nullptr;
            std::unique_ptr<CLedCmdObj> c;
            if (code == CMD_SET_PARA)
                c = std::make_unique<CLedSetParaCmdObj>(screen, CMD_SET_PARA, TextId::kDynamicParaSending,
                                                        TextId::kDynamicParaDone, TextId::kDynamicParaFailed);
            else
                c = std::make_unique<CLedDataCmdObj>(screen, CMD_DATA, TextId::kDynamicDataSending,
                                                     TextId::kDynamicDataDone, TextId::kDynamicDataFailed);
            c->Start();
            sh->commands.push_back(std::move(c));
            return sh->commands.back().get();
        },
        &cmd);
    if (!made || !cmd)
        return 0;
    {
        // The command's thread signals nothing to this one: its end is looked at in slices.
        std::unique_lock g(s.lock);
        // The pointer stays valid here: only this method's last owner call erases a command, and
        // the context that clears the list is deleted after the worker has been joined.
        while (!cmd->IsDone() && !s.stop)
            s.wake.wait_for(g, std::chrono::milliseconds(kCommandPollMs));
        if (s.stop)
            return 0; // the owner's thread stops and deletes it
    }
    // Read before the owner call below, which deletes the command.
    const int result = cmd->m_pThread ? cmd->m_pThread->m_nResult.load() : 0;
    int unused = 0;
    // If a stop ends this call early, the command stays in the list and goes with the context; the
    // result already read is still returned.
    CallOwner<int>(
        m_pContext, m_shared,
        [cmd](const std::shared_ptr<Shared>& sh) {
            auto it = std::find_if(sh->commands.begin(), sh->commands.end(),
                                   [cmd](const std::unique_ptr<CLedCmdObj>& c) { return c.get() == cmd; });
            if (it != sh->commands.end()) {
                (*it)->WaitForCompletion(); // its completion step runs here, on the owner's thread
                sh->commands.erase(it);
            }
            return 0;
        },
        &unused);
    return result;
}
