#include "shell/SendLog.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString ErrorText(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

// Appends the bytes in one piece: on a short or failed write the file is cut back to its
// old length, so an entry is in the file whole or not at all. The writes are unbuffered, so
// every error (a full disk, the file size limit) shows here and none is lost in a flush.
// Empty on success, else why.
QString AppendWhole(const QString& path, const QByteArray& line)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return ErrorText(errno);
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int err = S_ISREG(st.st_mode) ? errno : EINVAL;
        ::close(fd);
        return ErrorText(err);
    }
    const off_t before = st.st_size;
    QByteArray bytes = line;
    // A line cut off before (a crash, an older version) is ended first, so that this entry
    // starts a line of its own.
    char last = '\n';
    if (before > 0 && ::pread(fd, &last, 1, before - 1) == 1 && last != '\n')
        bytes.prepend("\r\n");
    qsizetype done = 0;
    int err = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            err = n < 0 ? errno : ENOSPC;
            break;
        }
        done += n;
    }
    if (err != 0 && done > 0)
        (void)!::ftruncate(fd, before); // when even this fails, the next entry ends the cut line
    if (::close(fd) != 0 && err == 0)
        err = errno;
    return err ? ErrorText(err) : QString();
}

} // namespace

CSendLog::CSendLog(const QString& folder, Clock clock, int lineLimit)
    : m_folder(folder),
      m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTime(); })),
      m_lineLimit(lineLimit)
{}

QString CSendLog::TodayPath() const
{
    return QDir(m_folder).filePath(m_clock().date().toString(QStringLiteral("yyyy-MM-dd")) +
                                   QStringLiteral(".txt"));
}

QString CSendLog::FormatLine(int number, const QDateTime& when, const QString& screenName,
                             const QString& status)
{
    return QStringLiteral("%1     ").arg(number, 5) + when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) +
           QStringLiteral("         ") + screenName + QStringLiteral("      ") + status;
}

bool CSendLog::Write(const QString& screenName, const QString& status)
{
    const QDateTime now = m_clock();
    const QString path =
        QDir(m_folder).filePath(now.date().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".txt"));
    QDir().mkpath(m_folder);

    int lines = 0;
    {
        QFile in(path);
        if (in.open(QIODevice::ReadOnly)) {
            while (!in.atEnd()) {
                in.readLine();
                ++lines;
            }
        }
    }
    if (lines > m_lineLimit) {
        const QString old = path + QStringLiteral(".1");
        QFile::remove(old);
        if (!QFile::rename(path, old)) {
            m_failure = QStringLiteral("%1: cannot be moved aside").arg(path);
            return false; // keep the full file rather than lose it
        }
        lines = 0;
    }
    const QByteArray line =
        (FormatLine(lines + 1, now, screenName, status) + QStringLiteral("\r\n")).toUtf8();
    const QString why = AppendWhole(path, line);
    if (!why.isEmpty()) {
        m_failure = QStringLiteral("%1: %2").arg(path, why);
        return false;
    }
    m_failure.clear();
    m_bReported = false;
    return true;
}

QString CSendLog::TakeFailureReport()
{
    if (m_failure.isEmpty() || m_bReported)
        return QString();
    m_bReported = true;
    return m_failure;
}
