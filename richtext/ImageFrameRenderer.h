#pragma once

#include "PictureDecoder.h"

#include <QImage>
#include <QSize>

#include <memory>
#include <vector>

class QIODevice;

// Turns the frames of a picture into page bitmaps: one 16-bit page of the given size per
// frame, the frame stretched over the whole page. Frames of an animation follow in order;
// the images of a picture whose frames lie in another dimension (an icon's sizes) all show
// the first image. The frames are decoded by the bounded picture decoder, whatever the
// file's name says.
class ImageFrameRenderer
{
public:
    static constexpr int kMaxFrames = 10000;
    static constexpr int kMaxSide = 16384;
    static constexpr qint64 kMaxPixels = 64 * 1000 * 1000;
    static constexpr qint64 kMaxPageBytes = qint64(1) * 1024 * 1024 * 1024;

    // Returns the page count, or -1 for a picture that cannot be read, one beyond the limits
    // (frame size, frame count, total size of the pages) or a page that cannot be made.
    // Pages are only filled on success.
    static int RenderImageFrames(QIODevice* stream, QSize size, std::vector<std::unique_ptr<QImage>>& pages);
    // The same for the bytes of a picture file named `path`, decoded through the bounded
    // picture decoder (its deadline covers every frame; `cancel` stops it), with the reason
    // of a failure naming the file in `error`.
    static int RenderImageFrames(const QByteArray& bytes, const QString& path, QSize size,
                                 std::vector<std::unique_ptr<QImage>>& pages, QString* error = nullptr,
                                 const CPictureDecoder::CancelCheck& cancel = {});
    // The most of a picture file read from a stream.
    static constexpr qint64 kMaxFileBytes = qint64(512) * 1024 * 1024;

    // One frame as a 16-bit page of the size: the frame over black, stretched by nearest
    // pixel when its size differs; a frame of the page's size is converted, not painted.
    static QImage PageOf(const QImage& frame, QSize size);
};
