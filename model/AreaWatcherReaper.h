#pragma once

#include "model/AreaWatcher.h"

#include <memory>

// Deletes watchers of deleted dynamic areas once their threads have ended. An area asks
// its watcher to stop and waits a short, bounded time; a watcher still running then is
// handed over here, so deleting an area never waits without bound and no watcher is
// deleted while its thread runs. One background thread checks the watchers handed over.
class CAreaWatcherReaper
{
public:
    // Takes a watcher that was asked to stop; it is deleted when its thread has ended.
    static void Adopt(std::unique_ptr<IAreaWatcher> watcher);
    // Watchers handed over and not yet deleted.
    static int Pending();
    // Waits up to msecs until every watcher handed over is deleted; true when none is left.
    static bool WaitIdle(int msecs);
};
