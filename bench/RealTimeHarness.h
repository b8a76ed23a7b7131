#pragma once
// The simulated line and card of the serial benchmarks stand for hardware, which does not wait
// for the PC's processor. Where the system allows it, their threads run at the lowest real-time
// priority, so that a loaded machine delays the program under test and not its peers; the
// program's own threads keep the normal policy. Harness threads are found as the threads that
// came into being between a snapshot taken before the harness is made and the call.
#include <QDir>
#include <QSet>
#include <QString>

#include <sched.h>

namespace benchclock {

// The ids of the process's threads now.
inline QSet<int> ThreadIds()
{
    QSet<int> ids;
    for (const QString& name :
         QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        ids.insert(name.toInt());
    return ids;
}

// Gives every thread not in `before` the lowest real-time priority; true when all of them took it.
inline bool MakeNewThreadsRealTime(const QSet<int>& before)
{
    sched_param p{};
    p.sched_priority = 1;
    bool all = true;
    int made = 0;
    for (int id : ThreadIds()) {
        if (before.contains(id))
            continue;
        all = sched_setscheduler(id, SCHED_FIFO, &p) == 0 && all;
        ++made;
    }
    return all && made > 0;
}

} // namespace benchclock
