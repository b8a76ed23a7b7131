#pragma once

// The watcher of a dynamic area: a thread that checks the area's source files and
// sends updates. The area creates it through a factory (set by the communication
// layer), pauses and resumes it, and stops it when it is deleted. Stopping is
// cooperative: RequestStop wakes the thread, also when it is paused, and every wait
// of the thread is bounded, so Wait returns true soon after a stop request. After
// RequestStop the thread no longer touches its area: an area that is deleted while its
// watcher is still winding down leaves the watcher to be deleted once it has ended.
class IAreaWatcher
{
public:
    virtual ~IAreaWatcher() = default;

    // Runs checks again (after construction the watcher is paused).
    virtual void Resume() = 0;
    // Pauses between two checks.
    virtual void Pause() = 0;
    // Asks the thread to end.
    virtual void RequestStop() = 0;
    // Waits up to msecs for the thread to end; true when it has ended.
    virtual bool Wait(int msecs) = 0;
};
