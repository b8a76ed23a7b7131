#include "ImageFrameRenderer.h"

#include "ScrivaneCodes.h"

#include <QImageReader>
#include <QPainter>

int ImageFrameRenderer::RenderImageFrames(QIODevice* stream, QSize size,
                                          std::vector<std::unique_ptr<QImage>>& pages)
{
    if (!stream || size.width() <= 0 || size.height() <= 0)
        return ScrivaneCodes::kErrParam;
    QImageReader reader(stream);
    reader.setAutoTransform(false);
    if (!reader.canRead())
        return ScrivaneCodes::kErrParam;
    const QSize frameSize = reader.size();
    if (frameSize.isValid() && (frameSize.width() > kMaxSide || frameSize.height() > kMaxSide ||
                                qint64(frameSize.width()) * frameSize.height() > kMaxPixels))
        return ScrivaneCodes::kErrParam;
    const int count = std::max(1, reader.imageCount());
    if (count > kMaxFrames)
        return ScrivaneCodes::kErrParam;
    const qint64 pageBytes = qint64(size.width()) * size.height() * 2;
    if (pageBytes > kMaxPageBytes / count)
        return ScrivaneCodes::kErrParam;

    QImage frame = reader.read();
    if (frame.isNull() || frame.width() > kMaxSide || frame.height() > kMaxSide)
        return ScrivaneCodes::kErrParam;
    const bool animated = reader.supportsAnimation();

    std::vector<std::unique_ptr<QImage>> made;
    made.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        if (i > 0 && animated) {
            // A frame that cannot be read leaves the last one showing.
            QImage next = reader.read();
            if (!next.isNull() && next.width() <= kMaxSide && next.height() <= kMaxSide)
                frame = next;
        }
        auto page = std::make_unique<QImage>(size, QImage::Format_RGB555);
        if (page->isNull())
            return ScrivaneCodes::kErrParam;
        page->fill(Qt::black);
        QPainter painter(page.get());
        painter.drawImage(QRect(QPoint(0, 0), size), frame);
        painter.end();
        made.push_back(std::move(page));
    }
    pages = std::move(made);
    return int(pages.size());
}
