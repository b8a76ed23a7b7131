/*
 * Builds the new content under a hidden, unique name beside the target and renames it into place,
 * so the calls run Open, then Write as often as needed, then Commit. m_fd tells whether a
 * descriptor is open and m_temp whether a name is left to unlink. Discard works from these two
 * alone, so it can run at any point and more than once, and the destructor relies on that.
 */
#include "KNAtomicFile.h"

#include <QFile>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray FolderOf(const QByteArray& path)
{
    const int slash = path.lastIndexOf('/');
    if (slash < 0)
        return ".";
    if (slash == 0)
        return "/";
    return path.left(slash);
}

} // namespace

CKNAtomicFile::CKNAtomicFile(const QString& path) : m_target(QFile::encodeName(path))
{}

CKNAtomicFile::~CKNAtomicFile()
{
    Discard();
}

bool CKNAtomicFile::Open()
{
    if (m_target.isEmpty() || m_fd >= 0)
        return false;
    const QByteArray folder = FolderOf(m_target);
    const QByteArray name = m_target.mid(m_target.lastIndexOf('/') + 1);
    // For "a/b.gif" the pattern is "a/.b.gif.XXXXXX". Staying in the target's folder keeps the
    // rename within one file system, where it replaces the target in one step.
    QByteArray pattern = folder + "/." + name + ".XXXXXX";
    const int fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    // mkostemp makes the file readable by the owner only; give it the usual permissions.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    m_fd = fd;
    // mkostemp has overwritten the X's in the buffer, so this is the real name.
    m_temp = pattern;
    m_failed = false;
    return true;
}

bool CKNAtomicFile::Write(const void* data, size_t size)
{
    if (m_fd < 0 || m_failed)
        return false;
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(m_fd, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            m_failed = true;
            return false;
        }
        // write may take fewer bytes than asked; the loop goes on from where it stopped.
        p += n;
        size -= size_t(n);
    }
    return true;
}

bool CKNAtomicFile::Commit()
{
    if (m_fd < 0 || m_failed) {
        Discard();
        return false;
    }
    const bool synced = ::fsync(m_fd) == 0;
    const bool closed = ::close(m_fd) == 0;
    // Reset before the checks, so that Discard does not close the same descriptor again.
    m_fd = -1;
    if (!synced || !closed || ::rename(m_temp.constData(), m_target.constData()) != 0) {
        Discard();
        return false;
    }
    m_temp.clear();
    // The rename itself reaches the disk with the folder.
    const int dir = ::open(FolderOf(m_target).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

void CKNAtomicFile::Discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temp.isEmpty()) {
        ::unlink(m_temp.constData());
        m_temp.clear();
    }
}
