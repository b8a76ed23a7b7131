/*
 * Writes a file through a temporary one beside it, in the order Open, Write, Commit. Write and
 * Commit return false when no temporary file is open. m_fd and m_temp tell what is still left to
 * undo, and Abandon closes and unlinks just that.
 */
#include "comm/commands/LedAtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

CLedAtomicFile::~CLedAtomicFile()
{
    Abandon();
}

void CLedAtomicFile::Abandon()
{
    if (m_fd >= 0) {
        close(m_fd);
        m_fd = -1;
    }
    if (!m_temp.isEmpty()) {
        unlink(m_temp.constData());
        m_temp.clear();
    }
}

bool CLedAtomicFile::Open()
{
    Abandon();
    m_failed = false;
    QByteArray pattern = QFile::encodeName(m_path) + ".XXXXXX";
    const int fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    m_fd = fd;
    m_temp = pattern;
    return true;
}

bool CLedAtomicFile::Write(const char* data, qint64 length)
{
    if (m_fd < 0 || m_failed)
        return false;
    // A write may take fewer bytes than asked: with 100 to go and 60 taken, the next turn asks for
    // 40.
    qint64 done = 0;
    while (done < length) {
        const ssize_t n = ::write(m_fd, data + done, size_t(length - done));
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        m_failed = true; // a full drive, a size limit or an I/O error
        Abandon();
        return false;
    }
    return true;
}

bool CLedAtomicFile::Commit()
{
    if (m_fd < 0 || m_failed)
        return false;
    fchmod(m_fd, 0644); // a data file for others to read, as any saved file
    const bool synced = fsync(m_fd) == 0;
    const bool closed = close(m_fd) == 0;
    m_fd = -1;
    // The descriptor is already closed here, so Abandon only has the temporary file to unlink.
    if (!synced || !closed || rename(m_temp.constData(), QFile::encodeName(m_path).constData()) != 0) {
        Abandon();
        return false;
    }
    // The temporary name is gone after the rename; clearing it leaves the destructor nothing to
    // unlink.
    m_temp.clear();
    const QByteArray folder = QFile::encodeName(QFileInfo(m_path).absolutePath());
    const int dir = open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return true;
}
