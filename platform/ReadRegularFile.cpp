/*
 * Loads a whole file into memory within a size bound, and decodes pictures from the loaded bytes.
 * ReadRegularFile opens first and then checks the descriptor, so the type and size it tests belong
 * to the very file it reads. ReadRegularImage goes through it, which puts pictures under the same
 * checks before any decoder runs. Failures go through failWith, which fills the optional error
 * text and returns false.
 */
#include "platform/ReadRegularFile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
bool failWith(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

QString errnoText(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

QString kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(mode))
        return QStringLiteral("a pipe");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device");
    return QStringLiteral("not a regular file");
}

// Closes the descriptor on every way out.
struct Fd
{
    int fd;
    ~Fd()
    {
        // A failed open leaves -1 here, and there is nothing to close.
        if (fd >= 0)
            ::close(fd);
    }
};
} // namespace

bool ReadRegularFile(const QString& path, QByteArray& bytes, QString* error, qint64 maxBytes)
{
    bytes.clear();
    if (path.isEmpty())
        return failWith(error, QStringLiteral("no file name"));
    // O_NONBLOCK: opening a FIFO without a writer (or a device) returns at once instead of
    // waiting; O_NOCTTY: a terminal never becomes ours.
    Fd file{::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (file.fd < 0) {
        // Copied at once, since the calls that build the message may change errno.
        const int err = errno;
        return failWith(error, QStringLiteral("cannot open %1: %2").arg(path, errnoText(err)));
    }
    struct stat st;
    if (::fstat(file.fd, &st) != 0) {
        const int err = errno;
        return failWith(error, QStringLiteral("cannot open %1: %2").arg(path, errnoText(err)));
    }
    if (!S_ISREG(st.st_mode))
        return failWith(
            error, QStringLiteral("%1 is %2, not a file that can be read").arg(path, kindOf(st.st_mode)));
    // A file of exactly maxBytes passes; this early test spares reading one that is already too
    // large.
    if (st.st_size > maxBytes)
        return failWith(error, QStringLiteral("%1 is larger than %2 bytes").arg(path).arg(maxBytes));
    // Reads of a regular file block as usual.
    const int flags = ::fcntl(file.fd, F_GETFL);
    // Only O_NONBLOCK is cleared; the other status flags are written back as they were.
    if (flags < 0 || ::fcntl(file.fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        const int err = errno;
        return failWith(error, QStringLiteral("cannot open %1: %2").arg(path, errnoText(err)));
    }

    // The size is a hint: the file may change while it is read, and the bound holds anyway.
    QByteArray data;
    data.reserve(qsizetype(st.st_size));
    char chunk[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(file.fd, chunk, sizeof chunk);
        if (n == 0)
            break;
        if (n < 0) {
            // A signal interrupted the call before it read anything, so the same read is tried
            // again.
            if (errno == EINTR)
                continue;
            const int err = errno;
            return failWith(error, QStringLiteral("cannot read %1: %2").arg(path, errnoText(err)));
        }
        // Tested before the append, so data never exceeds maxBytes even if the file has grown
        // since fstat.
        if (data.size() + n > maxBytes)
            return failWith(error, QStringLiteral("%1 is larger than %2 bytes").arg(path).arg(maxBytes));
        data.append(chunk, n);
    }
    // Handed over only after end of file; a read that fails halfway leaves the caller's array
    // empty.
    bytes = std::move(data);
    return true;
}

bool ReadRegularImage(const QString& path, QImage& image, QString* error, qint64 maxBytes)
{
    image = QImage();
    QByteArray bytes;
    if (!ReadRegularFile(path, bytes, error, maxBytes))
        return false;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    QImage read = reader.read();
    // Formats without a signature (some TGA files, say) are known only by the suffix.
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    // The second attempt names the format by the lower-case suffix, so "A.TGA" is tried as "tga".
    // It runs only when detection from the content gave no image.
    if (read.isNull() && !suffix.isEmpty()) {
        // The first reader may have moved the position, and the second must start at the first
        // byte.
        buffer.seek(0);
        QImageReader bySuffix(&buffer, suffix);
        read = bySuffix.read();
        if (read.isNull())
            return failWith(
                error,
                QStringLiteral("%1 holds no picture that can be read: %2").arg(path, reader.errorString()));
    } else if (read.isNull()) {
        // Without a suffix there is no format left to try, so the first reader's error is final.
        return failWith(
            error,
            QStringLiteral("%1 holds no picture that can be read: %2").arg(path, reader.errorString()));
    }
    image = std::move(read);
    return true;
}
