/*
 * Holds the process's one timing table behind a mutex, hands out copies and replaces it whole.
 */
#include "comm/transport/LedTiming.h"

#include <mutex>

namespace {
std::mutex g_timingMutex;
CLedTiming& Table()
{
    static CLedTiming table;
    return table;
}
} // namespace

CLedTiming LedTiming()
{
    std::lock_guard<std::mutex> lock(g_timingMutex);
    return Table();
}

void SetLedTiming(const CLedTiming& timing)
{
    std::lock_guard<std::mutex> lock(g_timingMutex);
    Table() = timing;
}

QDateTime LedNow()
{
    // The clock function is copied out and called unlocked, so it may itself use the table.
    std::function<QDateTime()> now;
    {
        std::lock_guard<std::mutex> lock(g_timingMutex);
        now = Table().now;
    }
    return now ? now() : QDateTime::currentDateTime();
}
