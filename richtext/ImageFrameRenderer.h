#pragma once

#include <QImage>
#include <QSize>

#include <memory>
#include <vector>

class QIODevice;

// Turns the frames of a picture into page bitmaps: one 16-bit page of the given size per
// frame, the frame stretched over the whole page. Frames of an animation follow in order;
// the images of a picture whose frames lie in another dimension (an icon's sizes) all show
// the first image.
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

    // One frame as a 16-bit page of the size: the frame over black, stretched by nearest
    // pixel when its size differs; a frame of the page's size is converted, not painted.
    static QImage PageOf(const QImage& frame, QSize size);
};
