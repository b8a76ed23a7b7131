#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>

// What decoding one picture may take.
struct PictureDecoderLimits
{
    int allocationMb = 256;                            // Qt's image allocation limit
    int maxScans = 100;                                // scans of one JPEG
    qint64 maxScanPixels = qint64(1000) * 1000 * 1000; // JPEG scans x pixels
    int timeoutMs = 5000;                              // deadline of one decode (all its frames)
};

// Decodes the pictures that users' files hold, bounded: the one decoder of pictures that the
// compile, the previews and the rich-text library share, whatever a file's name says (the
// format is told by the content). A picture is refused, with a reason that names its file,
// when decoding it would take more memory than Qt's allocation limit, when it is a JPEG whose
// scans times pixels pass a budget (a small progressive JPEG with a thousand scans takes half
// a minute to decode), when its decode passes a deadline, or when the caller's stop request
// is seen. Deadline and stop are checked each time the decoder asks for more of the file, so
// a long decode ends within one chunk of the file.
class CPictureDecoder
{
public:
    using Limits = PictureDecoderLimits;
    using CancelCheck = std::function<bool()>;

    // The images of the bytes one after the other: the frames of an animation in order, or the
    // images of a file that holds several (an icon's sizes), under one deadline.
    class Frames
    {
    public:
        // `bytes` must outlive the object.
        Frames(const QByteArray& bytes, const QString& path, const CancelCheck& cancel = {},
               const Limits& limits = Limits());
        ~Frames();
        Frames(const Frames&) = delete;
        Frames& operator=(const Frames&) = delete;

        // Whether the bytes are refused before any decoding (their scans), with the reason.
        bool Refused(QString* error = nullptr) const;
        // The first image's size as the file tells it (invalid when it does not).
        QSize Size() const;
        // The images the file says it holds (at least 1), and whether they are an animation.
        int Count() const;
        bool IsAnimation() const;
        // The next image. Null at the end or for an image that cannot be read; `stopped` then
        // tells whether the decode was refused (deadline, stop request, memory, scans), which
        // ends it, and `error` names the file and the reason.
        QImage Next(QString* error = nullptr, bool* stopped = nullptr);

    private:
        struct Impl;
        std::unique_ptr<Impl> d;
    };

    // The first image of the bytes. Null, with the reason naming `path` in `error` (when
    // given), when it is refused or cannot be read.
    static QImage Decode(const QByteArray& bytes, const QString& path, QString* error = nullptr,
                         const CancelCheck& cancel = {});
    static QImage Decode(const QByteArray& bytes, const QString& path, QString* error,
                         const CancelCheck& cancel, const Limits& limits);

    // The scans (start-of-scan markers) of JPEG data, counted from the markers without
    // decoding; 0 for data that is not JPEG. Counting stops once `stopAt` is passed.
    static int CountJpegScans(const QByteArray& bytes, int stopAt = 1 << 30);
};
