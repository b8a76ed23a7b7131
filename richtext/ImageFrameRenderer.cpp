/*
 * Turns a picture into RGB555 pages of one requested size, one page for each frame counted. The
 * stream overload reads the bytes and hands them to the other, which checks sizes and counts, then
 * draws the frames in order through PageOf. Pages gather in a local vector that replaces the
 * caller's only at the end, so a refusal returns kErrParam and leaves the caller's pages
 * untouched.
 */
#include "ImageFrameRenderer.h"

#include "ScrivaneCodes.h"

#include <QFile>
#include <QPainter>

QImage ImageFrameRenderer::PageOf(const QImage& frame, QSize size)
{
    // The direct conversion further down maps pixel to pixel, so it needs equal sizes. A null
    // frame of another size draws nothing and gives a black page.
    if (frame.size() != size || frame.isNull()) {
        // Stretched by the painter (nearest pixel) over black.
        QImage page(size, QImage::Format_RGB555);
        if (page.isNull())
            return page;
        page.fill(Qt::black);
        QPainter painter(&page);
        painter.drawImage(QRect(QPoint(0, 0), size), frame);
        return page;
    }
    // What the painter leaves on black, without the painter: each pixel premultiplied by its
    // alpha, each channel cut to its top five bits.
    QImage source = frame;
    const QImage::Format format = frame.format();
    // These three formats hold a pixel as one 32-bit QRgb, which the loop reads directly. Anything
    // else is converted to the premultiplied form first.
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
        format != QImage::Format_ARGB32_Premultiplied)
        source = frame.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage page(size, QImage::Format_RGB555);
    if (page.isNull() || source.isNull())
        return QImage();
    // Only plain ARGB32 still needs its alpha applied; multiplying an already premultiplied pixel
    // again would darken it.
    const bool premultiply = source.format() == QImage::Format_ARGB32;
    for (int y = 0; y < size.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        auto* out = reinterpret_cast<quint16*>(page.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const QRgb c = premultiply ? qPremultiply(in[x]) : in[x];
            // Over black, a premultiplied colour is already the result, so alpha is simply
            // dropped. Half-transparent red 0x80FF0000 premultiplies to 0x80800000; its red 0x80
            // keeps the top five bits, 16, and the page gets 0x4000.
            out[x] = quint16(((c >> 9) & 0x7C00) | ((c >> 6) & 0x03E0) | ((c >> 3) & 0x001F));
        }
    }
    return page;
}

int ImageFrameRenderer::RenderImageFrames(QIODevice* stream, QSize size,
                                          std::vector<std::unique_ptr<QImage>>& pages)
{
    if (!stream || size.width() <= 0 || size.height() <= 0)
        return ScrivaneCodes::kErrParam;
    // Asking for one byte past the limit tells an oversized stream from one of exactly the limit,
    // without reading the rest.
    const QByteArray bytes = stream->read(kMaxFileBytes + 1);
    if (bytes.isEmpty() || bytes.size() > kMaxFileBytes)
        return ScrivaneCodes::kErrParam;
    const auto* file = qobject_cast<const QFile*>(stream);
    return RenderImageFrames(bytes, file ? file->fileName() : QStringLiteral("picture"), size, pages);
}

int ImageFrameRenderer::RenderImageFrames(const QByteArray& bytes, const QString& path, QSize size,
                                          std::vector<std::unique_ptr<QImage>>& pages, QString* error,
                                          const CPictureDecoder::CancelCheck& cancel)
{
    auto refuse = [&](const QString& why) {
        if (error)
            *error = why;
        return ScrivaneCodes::kErrParam;
    };
    if (size.width() <= 0 || size.height() <= 0)
        return refuse(QStringLiteral("%1: no page size").arg(path));
    CPictureDecoder::Frames frames(bytes, path, cancel);
    QString why;
    if (frames.Refused(&why))
        return refuse(why);
    const QSize frameSize = frames.Size();
    // This check comes before any frame is asked for. The product is taken in 64 bits, as two int
    // sides could overflow. An invalid size passes here, and the first frame's sides are measured
    // once it is decoded.
    if (frameSize.isValid() && (frameSize.width() > kMaxSide || frameSize.height() > kMaxSide ||
                                qint64(frameSize.width()) * frameSize.height() > kMaxPixels))
        return refuse(QStringLiteral("%1: frames of %2 x %3 pixels, refused")
                          .arg(path)
                          .arg(frameSize.width())
                          .arg(frameSize.height()));
    const int count = frames.Count();
    if (count > kMaxFrames)
        return refuse(QStringLiteral("%1: %2 frames, refused").arg(path).arg(count));
    // RGB555 takes two bytes a pixel, so a 640 x 480 page counts as 614400 bytes. Dividing the
    // limit by the count, which must not be zero here, gives the same answer as multiplying the
    // page size by it, without the overflow.
    const qint64 pageBytes = qint64(size.width()) * size.height() * 2;
    if (pageBytes > kMaxPageBytes / count)
        return refuse(QStringLiteral("%1: %2 pages of %3 x %4 pixels, refused")
                          .arg(path)
                          .arg(count)
                          .arg(size.width())
                          .arg(size.height()));

    bool stopped = false;
    QImage frame = frames.Next(&why, &stopped);
    // The first frame must be readable, since there is no earlier page to repeat in its place.
    if (frame.isNull())
        return refuse(why);
    if (frame.width() > kMaxSide || frame.height() > kMaxSide)
        return refuse(QStringLiteral("%1: a frame of %2 x %3 pixels, refused")
                          .arg(path)
                          .arg(frame.width())
                          .arg(frame.height()));

    std::vector<std::unique_ptr<QImage>> made;
    made.reserve(size_t(count));
    auto first = std::make_unique<QImage>(PageOf(frame, size));
    if (first->isNull())
        return refuse(QStringLiteral("%1: no memory for its pages").arg(path));
    made.push_back(std::move(first));
    // The frame is let go before the next is read, so the reader decodes into its own image
    // instead of copying it first.
    frame = QImage();
    for (int i = 1; i < count; ++i) {
        QImage next = frames.Next(&why, &stopped);
        // This is tested before the null check, which would otherwise take a stop for an
        // unreadable frame and repeat the last page.
        if (stopped)
            return refuse(why); // the deadline or the stop request ends the whole picture
        // A frame that cannot be read leaves the last one showing (as does every image of a
        // picture that is not an animation).
        if (next.isNull() || next.width() > kMaxSide || next.height() > kMaxSide) {
            // The page count stays equal to the frame count: if the second of three frames is
            // unreadable, the pages show frames 1, 1 and 3.
            made.push_back(std::make_unique<QImage>(*made.back()));
            continue;
        }
        auto page = std::make_unique<QImage>(PageOf(next, size));
        if (page->isNull())
            return refuse(QStringLiteral("%1: no memory for its pages").arg(path));
        made.push_back(std::move(page));
    }
    pages = std::move(made);
    return int(pages.size());
}
