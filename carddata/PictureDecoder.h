#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <functional>

// Decodes the pictures that content files hold, bounded: the one decoder of pictures that
// the compile and the previews share. A picture is refused, with a reason that names its
// file, when decoding it would take more memory than Qt's allocation limit, when it is a
// JPEG whose scans times pixels pass a budget (a small progressive JPEG with a thousand
// scans takes half a minute to decode), when its decode passes a deadline, or when the
// caller's stop request is seen. Deadline and stop are checked each time the decoder asks
// for more of the file, so a long decode ends within one chunk of the file.
class CPictureDecoder
{
public:
    struct Limits
    {
        int allocationMb = 256;                            // Qt's image allocation limit
        int maxScans = 100;                                // scans of one JPEG
        qint64 maxScanPixels = qint64(1000) * 1000 * 1000; // JPEG scans x pixels
        int timeoutMs = 5000;                              // deadline of one decode
    };
    using CancelCheck = std::function<bool()>;

    // The first image of the bytes (its format told by the content). Null, with the reason
    // naming `path` in `error` (when given), when it is refused or cannot be read.
    static QImage Decode(const QByteArray& bytes, const QString& path, QString* error = nullptr,
                         const CancelCheck& cancel = {});
    static QImage Decode(const QByteArray& bytes, const QString& path, QString* error,
                         const CancelCheck& cancel, const Limits& limits);

    // The scans (start-of-scan markers) of JPEG data, counted from the markers without
    // decoding; 0 for data that is not JPEG. Counting stops once `stopAt` is passed.
    static int CountJpegScans(const QByteArray& bytes, int stopAt = 1 << 30);
};
