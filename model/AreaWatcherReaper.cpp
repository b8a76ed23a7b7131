#include "model/AreaWatcherReaper.h"

#include <chrono>
#include <condition_variable>
#include <list>
#include <mutex>
#include <thread>

namespace {

constexpr int kCheckMs = 100;

// Never destroyed: the thread may outlive static destruction at exit.
struct Reaper
{
    std::mutex lock;
    std::condition_variable changed;
    std::list<std::unique_ptr<IAreaWatcher>> watchers;
    bool running = false;

    void Run()
    {
        std::unique_lock guard(lock);
        while (!watchers.empty()) {
            // Check one watcher at a time without holding the lock while it waits.
            std::unique_ptr<IAreaWatcher> w = std::move(watchers.front());
            watchers.pop_front();
            guard.unlock();
            const bool ended = w->Wait(kCheckMs);
            if (ended)
                w.reset();
            guard.lock();
            if (!ended)
                watchers.push_back(std::move(w));
            changed.notify_all();
        }
        running = false;
        changed.notify_all();
    }
};

Reaper& TheReaper()
{
    static Reaper* reaper = new Reaper;
    return *reaper;
}

} // namespace

void CAreaWatcherReaper::Adopt(std::unique_ptr<IAreaWatcher> watcher)
{
    if (!watcher)
        return;
    Reaper& r = TheReaper();
    std::lock_guard guard(r.lock);
    r.watchers.push_back(std::move(watcher));
    if (!r.running) {
        r.running = true;
        std::thread([&r] { r.Run(); }).detach();
    }
}

int CAreaWatcherReaper::Pending()
{
    Reaper& r = TheReaper();
    std::lock_guard guard(r.lock);
    // A watcher being checked is out of the list; count it while the thread runs.
    return int(r.watchers.size()) + (r.running && r.watchers.empty() ? 1 : 0);
}

bool CAreaWatcherReaper::WaitIdle(int msecs)
{
    Reaper& r = TheReaper();
    std::unique_lock guard(r.lock);
    return r.changed.wait_for(guard, std::chrono::milliseconds(msecs), [&r] { return !r.running; });
}
