/*
 * Lays out rich text and paints it into page bitmaps. The stream and editor entry points each
 * obtain a private document and pass it to RenderDocumentPages, which measures the pages, checks
 * the limits, then draws from the first changed page on. New pages gather in a local list that
 * replaces the caller's only at the end, so an error leaves the old ones in place.
 */
#include "PageRenderer.h"

#include "RtfPaginator.h"
#include "RtfReader.h"
#include "Scrivane.h"
#include "ScrivaneCodes.h"

#include <QIODevice>
#include <QPainter>
#include <QTextDocument>

// With h 100 and ht 140, top gives -40, so the end of the text shows; centre gives -20; bottom
// gives 0, so the start shows.
int PageRenderer::VerticalOffset(int valign, int h, int ht)
{
    switch (valign) {
    case ScrivaneCodes::kVAlignTop: return ht <= h ? 0 : h - ht;
    case ScrivaneCodes::kVAlignCenter: return (h - ht) / 2;
    case ScrivaneCodes::kVAlignBottom: return ht <= h ? h - ht : 0;
    default: return 0;
    }
}

int PageRenderer::RenderStreamPages(QIODevice* stream, const QMargins& margins, QRgb colour, int valign,
                                    Pages& pages, QSize size, From from)
{
    if (!stream || !stream->isReadable())
        return ScrivaneCodes::kErrSource;
    RtfReader reader;
    const qint64 limit = reader.limits().maxLength;
    QByteArray rtf;
    while (!stream->atEnd() && rtf.size() <= limit) {
        // Reading may go one byte past the limit, which tells an oversized stream from one that
        // fits exactly.
        const QByteArray chunk = stream->read(std::min<qint64>(1 << 20, limit + 1 - rtf.size()));
        // Without this stop, a stream that yields nothing yet is not at its end would loop
        // forever.
        if (chunk.isEmpty())
            break;
        rtf += chunk;
    }
    if (rtf.size() > limit)
        return ScrivaneCodes::kErrSource;
    QTextDocument document;
    if (!rtf.isEmpty() && !reader.read(rtf, &document))
        return ScrivaneCodes::kErrSource;
    return RenderDocumentPages(size, &document, margins, colour, valign, pages, from);
}

int PageRenderer::RenderRichEditPages(QSize size, const QTextDocument* document, const QMargins& margins,
                                      QRgb colour, int valign, Pages& pages, From from)
{
    if (!document)
        return ScrivaneCodes::kErrParam;
    std::unique_ptr<QTextDocument> copy(document->clone());
    if (!copy)
        return ScrivaneCodes::kErrWindow;
    return RenderDocumentPages(size, copy.get(), margins, colour, valign, pages, from);
}

int PageRenderer::RenderDocumentPages(QSize size, QTextDocument* document, const QMargins& margins,
                                      QRgb colour, int valign, Pages& pages, From from)
{
    RtfPaginator paginator(document, size, margins);
    // Asking for one page more than allowed lets the check below notice an excess.
    const std::vector<RtfPageRange> ranges = paginator.measure(size_t(ScrivaneCodes::kMaxPages) + 1);
    if (from.firstPage)
        *from.firstPage = 0;
    if (ranges.empty()) {
        pages.clear();
        return 0;
    }
    if (ranges.size() > size_t(ScrivaneCodes::kMaxPages))
        return ScrivaneCodes::kErrWindow;
    const qint64 pageBytes = qint64(size.width()) * size.height() * 4;
    // Dividing avoids an overflowing product, and ranges is not empty here. At 1920 x 1080 a page
    // takes 8,294,400 bytes, so 258 pages pass and 259 do not.
    if (pageBytes <= 0 || pageBytes > kMaxPageBytes / qint64(ranges.size()))
        return ScrivaneCodes::kErrWindow;

    // Only the pages a change can have altered are drawn; the limits above still count all.
    const size_t first = size_t(paginator.firstPageChangedAt(ranges, from.position));
    Pages made;
    made.reserve(ranges.size() - first);
    const QColor fill(colour);
    // Text in the automatic colour is lit on a sign's black page; other pages show it black.
    constexpr uint32_t kAuto = RTF_AUTOMATIC_TEXT_COLOUR;
    // The mask drops alpha, so opaque black, 0xFF000000, counts as black.
    const QColor automaticText =
        (colour & 0xFFFFFFu) == 0
            ? QColor(int(kAuto & 0xFF), int((kAuto >> 8) & 0xFF), int((kAuto >> 16) & 0xFF))
            : QColor(Qt::black);
    const int inner = paginator.availableHeight();
    for (size_t i = first; i < ranges.size(); ++i) {
        const RtfPageRange& range = ranges[i];
        auto page = std::make_unique<QImage>(size, QImage::Format_RGB32);
        if (page->isNull())
            return ScrivaneCodes::kErrWindow;
        page->fill(fill);
        // A height of 3000 gives 200 pixels; centred in an inner height of 300 below a top margin
        // of 10, y is 60.
        const int ht = range.m_nHeightTw / 15;
        const int y = margins.top() + VerticalOffset(valign, inner, ht);
        QPainter painter(page.get());
        paginator.render(&painter, range, y, automaticText);
        painter.end();
        made.push_back(std::move(page));
    }
    pages = std::move(made);
    if (from.firstPage)
        *from.firstPage = int(first);
    // With 12 pages and a first changed index of 9, pages receives 3 bitmaps while the result is
    // 12.
    return int(ranges.size());
}
