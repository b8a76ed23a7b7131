/*
 * Checks that file contents and images are read only from regular files, whatever a path points
 * to. Each test fills a temporary folder with good and bad targets, then compares the result, the
 * output value and the error text for each one. Failure must also clear the caller's output, so
 * the outputs start with old content that would show if it were left behind.
 */
#include "common/TempHome.h"

#include "platform/ReadRegularFile.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
// A failed ASSERT returns from this helper only; the calling test is marked as failed but runs on.
void writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(data), data.size());
}

QByteArray pngOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
} // namespace

// Names from a project may point anywhere. Only regular files are read; a FIFO without a
// writer (which a plain open would wait on for ever), a folder, a socket or a device is
// refused at once with a sentence that names the file.
TEST(ReadRegularFile, OnlyRegularFilesAreRead)
{
    TempHome home;
    const QString fifo = home.filePath("border.bmp");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString socketPath = home.filePath("list.txt");
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const QByteArray encoded = QFile::encodeName(socketPath);
    // sun_path is a fixed array, so a long temporary path would overflow it in the memcpy below.
    // Strictly less leaves room for a terminating zero, which the zeroed `addr` already holds.
    ASSERT_LT(size_t(encoded.size()), sizeof addr.sun_path);
    std::memcpy(addr.sun_path, encoded.constData(), size_t(encoded.size()));
    // bind is what creates the socket's entry in the folder; socket() alone leaves nothing on
    // disk.
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    writeFile(home.filePath("plain.txt"), "a\nb\n");
    writeFile(home.filePath("empty.txt"), "");
    ASSERT_TRUE(QFile::link(home.filePath("plain.txt"), home.filePath("link.txt")));
    ASSERT_TRUE(QFile::link(fifo, home.filePath("fifo-link.bmp")));

    const struct
    {
        QString path;
        bool ok;
        QByteArray bytes;
        const char* reason; // part of the error
    } table[] = {
        {home.filePath("plain.txt"), true, "a\nb\n", ""},
        {home.filePath("empty.txt"), true, "", ""},
        {home.filePath("link.txt"), true, "a\nb\n", ""}, // a link to a regular file is fine
        {fifo, false, "", "a pipe"},
        {home.filePath("fifo-link.bmp"), false, "", "a pipe"},
        {socketPath, false, "", "cannot open"}, // a socket cannot even be opened
        {home.path(), false, "", "a folder"},
        {QStringLiteral("/dev/null"), false, "", "a device"},
        {home.filePath("missing.bmp"), false, "", "cannot open"},
        {QString(), false, "", "no file name"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.path.toStdString());
        // Stale content shows whether the call replaces the buffer on success and empties it on
        // refusal, instead of appending or leaving it alone.
        QByteArray bytes("stale");
        QString error;
        EXPECT_EQ(ReadRegularFile(row.path, bytes, &error), row.ok);
        EXPECT_EQ(bytes, row.bytes);
        if (row.ok) {
            EXPECT_TRUE(error.isEmpty());
        } else {
            EXPECT_TRUE(error.contains(QLatin1String(row.reason), Qt::CaseInsensitive))
                << error.toStdString();
            // The error must name the path, except in the row with an empty path, where there is
            // nothing to name.
            EXPECT_TRUE(row.path.isEmpty() || error.contains(row.path)) << error.toStdString();
        }
    }
    ::close(sock);

    // The size bound holds before anything is read.
    QByteArray bytes;
    QString error;
    // plain.txt holds 4 bytes, so a bound of 4 still admits it and 3 does not: the bound is
    // inclusive. The first call leaves those 4 bytes in the buffer, which the refused call then
    // has to clear.
    EXPECT_TRUE(ReadRegularFile(home.filePath("plain.txt"), bytes, &error, 4));
    EXPECT_FALSE(ReadRegularFile(home.filePath("plain.txt"), bytes, &error, 3));
    EXPECT_TRUE(bytes.isEmpty());
    EXPECT_TRUE(error.contains(QLatin1String("larger than 3 bytes"))) << error.toStdString();
    EXPECT_FALSE(ReadRegularFile(home.filePath("plain.txt"), bytes, nullptr, 3)); // no error wanted
}

TEST(ReadRegularFile, ImagesComeFromTheBytes)
{
    TempHome home;
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(qRgb(255, 0, 0));
    // One green pixel in the last corner of a red 3 x 2 picture would expose a mirrored or
    // truncated image. PNG is lossless, so the colours can be compared exactly.
    picture.setPixel(2, 1, qRgb(0, 255, 0));
    writeFile(home.filePath("border.png"), pngOf(picture));
    writeFile(home.filePath("named-wrong.bmp"), pngOf(picture)); // the content decides
    writeFile(home.filePath("text.png"), "not a picture");
    ASSERT_EQ(::mkfifo(QFile::encodeName(home.filePath("fifo.png")).constData(), 0600), 0);

    for (const char* name : {"border.png", "named-wrong.bmp"}) {
        SCOPED_TRACE(name);
        QImage image;
        QString error;
        ASSERT_TRUE(ReadRegularImage(home.filePath(name), image, &error)) << error.toStdString();
        EXPECT_EQ(image.size(), QSize(3, 2));
        EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
        EXPECT_EQ(image.pixel(2, 1), qRgb(0, 255, 0));
    }
    for (const char* name : {"text.png", "fifo.png", "missing.png"}) {
        SCOPED_TRACE(name);
        // Starts as a valid 1 x 1 image, so isNull() below proves that the failed read reset it.
        QImage image(1, 1, QImage::Format_RGB32);
        QString error;
        EXPECT_FALSE(ReadRegularImage(home.filePath(name), image, &error));
        EXPECT_TRUE(image.isNull());
        EXPECT_TRUE(error.contains(home.filePath(name))) << error.toStdString();
    }
}
