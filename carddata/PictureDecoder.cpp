/*
 * Turns the bytes of a picture into a QImage while keeping the cost of decoding within limits.
 * JPEG scans are counted from the raw bytes first, so a file with too many is refused before a
 * decoder is created. The rest is read through a device that holds the clock and the stop request,
 * and makes reads fail once either applies. After the read, the device's state is looked at before
 * the image, because it tells a stopped decode from a finished or damaged one.
 */
#include "carddata/PictureDecoder.h"

#include <QElapsedTimer>
#include <QIODevice>
#include <QImageReader>
#include <algorithm>
#include <cstring>

namespace {

// The bytes of a picture as a device that ends the decode when its deadline passes or a
// stop is requested: the next read fails, the decoder sees the end of its data and stops.
// Unbuffered, so every read of the decoder (a few kilobytes) asks.
class BoundedReadDevice : public QIODevice
{
public:
    enum Stop
    {
        NotStopped,
        Deadline,
        Cancelled
    };

    // Both references are kept, not copied, so the bytes and the cancel function must outlive the
    // device. The clock starts here, so time spent counting scans is outside the deadline.
    BoundedReadDevice(const QByteArray& bytes, int timeoutMs, const CPictureDecoder::CancelCheck& cancel)
        : m_bytes(bytes), m_timeoutMs(timeoutMs), m_cancel(cancel)
    {
        m_timer.start();
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    bool isSequential() const override { return false; }
    qint64 size() const override { return m_bytes.size(); }
    Stop Stopped() const { return m_stop; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        // A stop is final: once set, neither the caller nor the clock is asked again and every
        // later read fails. A cancel wins over a deadline that has passed by the same read.
        if (m_stop == NotStopped) {
            if (m_cancel && m_cancel())
                m_stop = Cancelled;
            else if (m_timer.elapsed() >= m_timeoutMs)
                m_stop = Deadline;
        }
        if (m_stop != NotStopped)
            return -1;
        const qint64 at = pos();
        // With 10000 bytes, position 8192 and a request for 4096, 1808 bytes are copied. At or
        // past the end the count is 0, not negative.
        const qint64 n = std::max<qint64>(0, std::min<qint64>(maxSize, m_bytes.size() - at));
        if (n > 0)
            std::memcpy(data, m_bytes.constData() + at, size_t(n));
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    const QByteArray& m_bytes;
    int m_timeoutMs;
    const CPictureDecoder::CancelCheck& m_cancel;
    QElapsedTimer m_timer;
    Stop m_stop = NotStopped;
};

QImage Refuse(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return QImage();
}

} // namespace

int CPictureDecoder::CountJpegScans(const QByteArray& bytes, int stopAt)
{
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
    const qsizetype n = bytes.size();
    if (n < 4 || p[0] != 0xFF || p[1] != 0xD8)
        return 0;
    int scans = 0;
    qsizetype i = 2;
    // Stops at one scan past the limit: with a limit of 100 the result is at most 101, enough for
    // the caller's comparison.
    while (i < n && scans <= stopAt) {
        if (p[i] != 0xFF) {
            ++i; // not a marker: damaged data, looked past
            continue;
        }
        while (i < n && p[i] == 0xFF) // fill bytes
            ++i;
        if (i >= n)
            break;
        const uchar marker = p[i++];
        if (marker == 0xD9) // end of image
            break;
        if (marker == 0x00 || marker == 0x01 || marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7))
            continue; // markers without a segment
        if (i + 2 > n)
            break;
        // Big-endian, and it counts its own two bytes: 00 0C moves on 12 bytes from here. Less
        // than 2 would not even cover the length field, so counting ends.
        const qsizetype length = (qsizetype(p[i]) << 8) | p[i + 1];
        if (length < 2)
            break;
        i += length;
        if (marker != 0xDA)
            continue;
        ++scans;
        // The scan's coded data run to the next marker other than a stuffed zero or a restart.
        while (i + 1 < n) {
            // FF 00 and FF D0 to FF D7 belong to the coded data. On FF FF only one byte is passed,
            // so the second FF is tried as the start of a marker.
            if (p[i] == 0xFF && p[i + 1] != 0x00 && p[i + 1] != 0xFF && (p[i + 1] < 0xD0 || p[i + 1] > 0xD7))
                break;
            ++i;
        }
    }
    return scans;
}

QImage CPictureDecoder::Decode(const QByteArray& bytes, const QString& path, QString* error,
                               const CancelCheck& cancel)
{
    return Decode(bytes, path, error, cancel, Limits());
}

QImage CPictureDecoder::Decode(const QByteArray& bytes, const QString& path, QString* error,
                               const CancelCheck& cancel, const Limits& limits)
{
    const int scans = CountJpegScans(bytes, limits.maxScans);
    if (scans > limits.maxScans)
        return Refuse(error,
                      QStringLiteral("%1: more than %2 scans, refused").arg(path).arg(limits.maxScans));
    BoundedReadDevice device(bytes, limits.timeoutMs, cancel);
    QImageReader reader(&device);
    reader.setDecideFormatFromContent(true);
    reader.setAllocationLimit(limits.allocationMb);
    if (scans > 0) {
        // Each scan passes over every block of the picture.
        const QSize size = reader.size();
        // Widened to 64 bits before multiplying, so large sizes do not overflow. By default 40
        // scans of 5000 x 4000 pixels (800 million) pass and 60 (1200 million) are refused. An
        // unknown size skips this test.
        if (size.isValid() && qint64(scans) * size.width() * size.height() > limits.maxScanPixels)
            return Refuse(error, QStringLiteral("%1: %2 scans of %3 x %4 pixels, refused")
                                     .arg(path)
                                     .arg(scans)
                                     .arg(size.width())
                                     .arg(size.height()));
    }
    QImage image = reader.read();
    // Checked before the image, since a decoder can return a partly filled picture when its data
    // end early.
    switch (device.Stopped()) {
    case BoundedReadDevice::Deadline:
        return Refuse(
            error, QStringLiteral("%1: not decoded within %2 ms, refused").arg(path).arg(limits.timeoutMs));
    case BoundedReadDevice::Cancelled: return Refuse(error, QStringLiteral("%1: decoding stopped").arg(path));
    case BoundedReadDevice::NotStopped: break;
    }
    if (image.isNull())
        return Refuse(error, QStringLiteral("%1: %2").arg(path, reader.errorString()));
    return image;
}
