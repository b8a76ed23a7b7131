/*
 * Writes the replacement for a file under a hidden temporary name in the same folder and renames
 * it over the target only when commit() succeeds, so readers see the old content or the complete
 * new one. The expected order is open, write, commit; closing, cancelling or destroying the object
 * before that deletes the temporary. The descriptor and the temporary path record what abandon()
 * still has to clean up. The failure flag outlasts the write that set it: later writes and the
 * commit are refused until the next open. A killed process leaves its temporary behind, and
 * RemoveStaleTemporaries finds it by its name pattern and free lock.
 */
#include "platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QString errnoText(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

// fsync on a file system that cannot sync (some virtual ones) is not a lost write.
bool syncFailed(int fd)
{
    // Callers read errno after a true result, so nothing may be called between the fsync and the
    // return.
    if (::fsync(fd) == 0)
        return false;
    return errno != EINVAL && errno != ENOTSUP && errno != EROFS;
}
} // namespace

CAtomicFile::CAtomicFile(const QString& path, QObject* parent) : QIODevice(parent), m_path(path)
{}

CAtomicFile::~CAtomicFile()
{
    abandon();
}

void CAtomicFile::fail(const QString& what, int err)
{
    m_failed = true;
    setErrorString(err ? QStringLiteral("%1: %2").arg(what, errnoText(err)) : what);
}

bool CAtomicFile::open(OpenMode mode)
{
    // Leaves m_failed alone, so a mistaken second open does not spoil the save in progress.
    if (isOpen()) {
        setErrorString(QStringLiteral("%1 is already open").arg(m_path));
        return false;
    }
    const OpenMode allowed = WriteOnly | Truncate | Text | Unbuffered;
    // ReadWrite is refused through its ReadOnly bit, and Append because it is not among the
    // allowed flags.
    if (!(mode & WriteOnly) || (mode & ReadOnly) || (mode & ~allowed)) {
        setErrorString(QStringLiteral("%1 can only be opened for writing anew").arg(m_path));
        return false;
    }
    if (m_path.isEmpty()) {
        setErrorString(QStringLiteral("no file name"));
        return false;
    }
    m_failed = false;
    m_target = m_path;
    const QFileInfo info(m_path);
    // Renaming onto a symbolic link would replace the link itself, so the file it points to
    // becomes the target.
    if (info.isSymLink())
        m_target = info.symLinkTarget();
    const QFileInfo target(m_target);
    if (target.isDir()) {
        setErrorString(QStringLiteral("%1 is a folder").arg(m_target));
        return false;
    }

    // A fresh name beside the target, so the rename stays on one file system.
    const QString dir = target.absolutePath();
    const QString base = QStringLiteral(".%1.").arg(target.fileName());
    int err = 0;
    // O_EXCL ensures the file is created here, never an existing one taken over. Only a name
    // collision draws another number; any other error ends the loop at once.
    for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
        const QString candidate =
            dir + QLatin1Char('/') + base + QString::number(QRandomGenerator::global()->generate(), 36);
        m_fd = ::open(QFile::encodeName(candidate).constData(),
                      O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (m_fd >= 0)
            m_tempPath = candidate;
        else if ((err = errno) != EEXIST)
            break;
    }
    if (m_fd < 0) {
        setErrorString(QStringLiteral("cannot create a file in %1: %2").arg(dir, errnoText(err)));
        return false;
    }
    // Held while the file is written, so that no clean-up takes it for a killed save's.
    ::flock(m_fd, LOCK_EX | LOCK_NB);
    // The new file keeps the mode of the one it replaces.
    struct stat st;
    if (::stat(QFile::encodeName(m_target).constData(), &st) == 0 && S_ISREG(st.st_mode))
        ::fchmod(m_fd, st.st_mode & 0777);
    // Comes last, so the failures above leave the device closed.
    return QIODevice::open(mode | Unbuffered);
}

qint64 CAtomicFile::readData(char*, qint64)
{
    return -1;
}

qint64 CAtomicFile::writeData(const char* data, qint64 size)
{
    if (m_fd < 0 || m_failed)
        return -1;
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::write(m_fd, data + done, size_t(size - done));
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // A short write is followed by the error (ENOSPC, EFBIG, EIO) on the next attempt;
        // either way the new file is incomplete and will not replace the old one.
        const int err = n < 0 ? errno : ENOSPC;
        fail(QStringLiteral("cannot write %1").arg(m_path), err);
        return -1;
    }
    return done;
}

bool CAtomicFile::commit()
{
    // After an earlier failure the descriptor is already gone; the message that explains it is
    // kept.
    if (m_fd < 0) {
        if (!m_failed)
            setErrorString(QStringLiteral("%1 is not open").arg(m_path));
        return false;
    }
    if (m_failed)
        return giveUp();
    // The data must reach the disk before the rename, or a crash could leave the target's name on
    // incomplete content.
    if (syncFailed(m_fd)) {
        const int err = errno;
        return giveUp(QStringLiteral("cannot write %1").arg(m_path), err);
    }
    const int fd = m_fd;
    // Cleared before the close, because a failed close may still release the number and abandon()
    // would then close it a second time.
    m_fd = -1;
    if (::close(fd) != 0) {
        const int err = errno;
        return giveUp(QStringLiteral("cannot write %1").arg(m_path), err);
    }
    const QByteArray from = QFile::encodeName(m_tempPath), to = QFile::encodeName(m_target);
    if (::rename(from.constData(), to.constData()) != 0) {
        const int err = errno;
        return giveUp(QStringLiteral("cannot replace %1").arg(m_target), err);
    }
    // From here abandon() has nothing to delete. A false result below therefore means the target
    // was replaced but may not survive a crash.
    m_tempPath.clear();
    QIODevice::close();

    // The rename is durable only once the folder is synced.
    const QString dir = QFileInfo(m_target).absolutePath();
    const int dirFd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    bool ok = true;
    if (dirFd >= 0) {
        if (syncFailed(dirFd)) {
            const int err = errno;
            fail(QStringLiteral("%1 was written but its folder could not be synced").arg(m_target), err);
            ok = false;
        }
        ::close(dirFd);
    }
    return ok;
}

bool CAtomicFile::giveUp(const QString& what, int err)
{
    // Closing the device resets its error string, so the text of a failed write is saved first and
    // restored when no new message is given.
    const QString earlier = errorString();
    abandon();
    if (what.isEmpty())
        setErrorString(earlier);
    else
        fail(what, err);
    m_failed = true;
    return false;
}

void CAtomicFile::cancelWriting()
{
    abandon();
}

void CAtomicFile::close()
{
    abandon();
}

// Can be called repeatedly: each step checks its own state, and after a successful commit none of
// them applies.
void CAtomicFile::abandon()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_tempPath.isEmpty()) {
        ::unlink(QFile::encodeName(m_tempPath).constData());
        m_tempPath.clear();
    }
    // The base version is named because this class's close() calls abandon() again while the
    // device still counts as open, without end.
    if (isOpen())
        QIODevice::close();
}

bool CAtomicFile::IsTemporaryName(const QString& fileName)
{
    // Must match the names open() builds: a dot, the target's name, a dot and a 32-bit number in
    // base 36. The largest, 0xFFFFFFFF, is "1z141z3", hence seven digits at most.
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (!fileName.startsWith(QLatin1Char('.')) || dot < 2 || fileName.size() - dot - 1 > 7)
        return false;
    const QStringView tag = QStringView(fileName).mid(dot + 1);
    for (const QChar c : tag)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z')))
            return false;
    bool ok = false;
    const qulonglong value = tag.toULongLong(&ok, 36);
    // Seven digits can exceed 32 bits: ".a.txt.zzzzzzz" passes the checks above and is rejected
    // here. An empty tag fails the conversion.
    return ok && value <= 0xFFFFFFFFull;
}

int CAtomicFile::RemoveStaleTemporaries(const QString& folder)
{
    int removed = 0;
    const QStringList names =
        QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString& name : names) {
        if (!IsTemporaryName(name))
            continue;
        const QByteArray path = QFile::encodeName(QDir(folder).filePath(name));
        // O_NONBLOCK keeps the open from hanging if the name turns out to be a pipe. Files that
        // cannot be opened are skipped and not counted.
        const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st;
        // A save that still writes holds the lock; a killed one left it free.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::unlink(path.constData()) == 0)
            ++removed;
        ::close(fd);
    }
    return removed;
}
