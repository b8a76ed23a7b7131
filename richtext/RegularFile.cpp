#include "RegularFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::unique_ptr<QFile> RegularFile::open(const QString& path, Status* status)
{
    Status dummy = Status::Ok;
    Status& result = status ? *status : dummy;
    if (path.isEmpty()) {
        result = Status::Missing;
        return nullptr;
    }
    // Non-blocking, so that opening a FIFO returns at once; the type is then checked on what was
    // opened (not on the name, which could change in between).
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        result = errno == ENOENT || errno == ENOTDIR ? Status::Missing : Status::Denied;
        return nullptr;
    }
    struct stat st = {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        result = Status::NotRegular;
        return nullptr;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    auto file = std::make_unique<QFile>();
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        result = Status::Denied;
        return nullptr;
    }
    result = Status::Ok;
    return file;
}
