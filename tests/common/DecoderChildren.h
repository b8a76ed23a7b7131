#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QThread>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

// The decoder processes (korvelantis-decode-*) this process has started and not yet reaped,
// ended ones included.
inline std::vector<pid_t> DecoderChildren()
{
    std::vector<pid_t> found;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool number = false;
        const int pid = entry.toInt(&number);
        if (!number)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...", the name cut at 15 characters.
        const QByteArray line = stat.readAll();
        const qsizetype open = line.indexOf('('), close = line.lastIndexOf(')');
        if (open < 0 || close < open)
            continue;
        const QList<QByteArray> rest = line.mid(close + 2).split(' ');
        if (line.mid(open + 1, close - open - 1) == "korvelantis-dec" && rest.size() > 1 &&
            rest[1].toLongLong() == ::getpid())
            found.push_back(pid_t(pid));
    }
    return found;
}

// The one decoder this process runs, once it is limited (and so about to get its request);
// 0 when none shows within a few seconds.
inline pid_t RunningDecoder()
{
    for (int i = 0; i < 1000; ++i) {
        const std::vector<pid_t> children = DecoderChildren();
        if (children.size() == 1) {
            QFile limits(QStringLiteral("/proc/%1/limits").arg(children[0]));
            if (limits.open(QIODevice::ReadOnly) &&
                !limits.readAll().contains("Max address space         unlimited"))
                return children[0];
        }
        QThread::msleep(5);
    }
    return 0;
}
