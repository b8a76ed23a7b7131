#include "carddata/ContentFile.h"

#include "platform/ReadRegularFile.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString Reason(const QString& path, int err)
{
    return QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(err)));
}

// Opens read-only and non-blocking; -1 with a reason unless the file is a regular file.
int OpenRegular(const QString& path, struct stat* st, QString* error)
{
    if (path.isEmpty()) {
        if (error)
            *error = QStringLiteral("no file name");
        return -1;
    }
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (error)
            *error = Reason(path, errno);
        return -1;
    }
    if (::fstat(fd, st) != 0 || !S_ISREG(st->st_mode)) {
        if (error)
            *error = QStringLiteral("%1: not a regular file").arg(path);
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

bool CContentFile::IsRegular(const QString& path, QString* error)
{
    struct stat st;
    const int fd = OpenRegular(path, &st, error);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

bool CContentFile::ReadRegular(const QString& path, QByteArray* bytes, QString* error)
{
    return ReadRegularFile(path, *bytes, error, kMaxSize);
}
