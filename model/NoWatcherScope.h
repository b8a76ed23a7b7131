#pragma once

// While one lives, dynamic areas loaded on this thread get no watcher: copies made only to be
// compiled (a screen's compile snapshot) must not watch and send on their own.
class CNoWatcherScope
{
public:
    CNoWatcherScope();
    ~CNoWatcherScope();
    CNoWatcherScope(const CNoWatcherScope&) = delete;
    CNoWatcherScope& operator=(const CNoWatcherScope&) = delete;

    // Whether a scope lives on this thread.
    static bool IsActive();
};
