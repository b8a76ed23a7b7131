#include "PictureDecoder.h"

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
        if (m_stop == NotStopped) {
            if (m_cancel && m_cancel())
                m_stop = Cancelled;
            else if (m_timer.elapsed() >= m_timeoutMs)
                m_stop = Deadline;
        }
        if (m_stop != NotStopped)
            return -1;
        const qint64 at = pos();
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
        const qsizetype length = (qsizetype(p[i]) << 8) | p[i + 1];
        if (length < 2)
            break;
        i += length;
        if (marker != 0xDA)
            continue;
        ++scans;
        // The scan's coded data run to the next marker other than a stuffed zero or a restart.
        while (i + 1 < n) {
            if (p[i] == 0xFF && p[i + 1] != 0x00 && p[i + 1] != 0xFF && (p[i + 1] < 0xD0 || p[i + 1] > 0xD7))
                break;
            ++i;
        }
    }
    return scans;
}

struct CPictureDecoder::Frames::Impl
{
    Impl(const QByteArray& bytes, const QString& path, const CancelCheck& cancel, const Limits& limits)
        : path(path), limits(limits), cancel(cancel), device(bytes, limits.timeoutMs, this->cancel),
          reader(&device)
    {
        reader.setDecideFormatFromContent(true);
        reader.setAutoTransform(false);
        reader.setAllocationLimit(limits.allocationMb);
    }

    QString path;
    Limits limits;
    CancelCheck cancel;
    BoundedReadDevice device;
    QImageReader reader;
    QString refusal; // set when the bytes are refused before decoding
    bool ended = false;
    int read = 0;
};

CPictureDecoder::Frames::Frames(const QByteArray& bytes, const QString& path, const CancelCheck& cancel,
                                const Limits& limits)
    : d(std::make_unique<Impl>(bytes, path, cancel, limits))
{
    const int scans = CountJpegScans(bytes, limits.maxScans);
    if (scans > limits.maxScans) {
        d->refusal = QStringLiteral("%1: more than %2 scans, refused").arg(path).arg(limits.maxScans);
    } else if (scans > 0) {
        // Each scan passes over every block of the picture.
        const QSize size = d->reader.size();
        if (size.isValid() && qint64(scans) * size.width() * size.height() > limits.maxScanPixels)
            d->refusal = QStringLiteral("%1: %2 scans of %3 x %4 pixels, refused")
                             .arg(path)
                             .arg(scans)
                             .arg(size.width())
                             .arg(size.height());
    }
}

CPictureDecoder::Frames::~Frames() = default;

bool CPictureDecoder::Frames::Refused(QString* error) const
{
    if (!d->refusal.isEmpty() && error)
        *error = d->refusal;
    return !d->refusal.isEmpty();
}

QSize CPictureDecoder::Frames::Size() const
{
    return d->refusal.isEmpty() ? d->reader.size() : QSize();
}

int CPictureDecoder::Frames::Count() const
{
    return d->refusal.isEmpty() ? std::max(1, d->reader.imageCount()) : 1;
}

bool CPictureDecoder::Frames::IsAnimation() const
{
    return d->refusal.isEmpty() && d->reader.supportsAnimation();
}

QImage CPictureDecoder::Frames::Next(QString* error, bool* stopped)
{
    if (stopped)
        *stopped = false;
    auto stop = [&](const QString& why) {
        d->ended = true;
        if (stopped)
            *stopped = true;
        return Refuse(error, why);
    };
    if (!d->refusal.isEmpty())
        return stop(d->refusal);
    if (d->ended)
        return Refuse(error, QStringLiteral("%1: no more images").arg(d->path));
    if (d->read > 0 && !d->reader.supportsAnimation()) {
        // The other images of a file that is no animation are sizes of the first one.
        d->ended = true;
        return Refuse(error, QStringLiteral("%1: no more images").arg(d->path));
    }
    QImage image = d->reader.read();
    ++d->read;
    switch (d->device.Stopped()) {
    case BoundedReadDevice::Deadline:
        return stop(
            QStringLiteral("%1: not decoded within %2 ms, refused").arg(d->path).arg(d->limits.timeoutMs));
    case BoundedReadDevice::Cancelled: return stop(QStringLiteral("%1: decoding stopped").arg(d->path));
    case BoundedReadDevice::NotStopped: break;
    }
    if (image.isNull()) {
        // Without a first image there is nothing to show; a later one that cannot be read
        // leaves the decode to go on.
        const QString why = QStringLiteral("%1: %2").arg(d->path, d->reader.errorString());
        return d->read == 1 ? stop(why) : Refuse(error, why);
    }
    return image;
}

QImage CPictureDecoder::Decode(const QByteArray& bytes, const QString& path, QString* error,
                               const CancelCheck& cancel)
{
    return Decode(bytes, path, error, cancel, Limits());
}

QImage CPictureDecoder::Decode(const QByteArray& bytes, const QString& path, QString* error,
                               const CancelCheck& cancel, const Limits& limits)
{
    Frames frames(bytes, path, cancel, limits);
    return frames.Next(error);
}
