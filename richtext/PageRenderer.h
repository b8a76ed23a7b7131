#pragma once

#include <QImage>
#include <QMargins>
#include <QSize>

#include <memory>
#include <vector>

class QIODevice;
class QTextDocument;

// What to render of a document's pages: those from the first page that a change at `position`
// can alter (RtfPaginator::firstPageChangedAt; position 0: all). *firstPage, when given,
// receives that page's index; the pages handed back are those from there on, and the result
// still counts all pages.
struct PageRenderFrom
{
    int position = 0;
    int* firstPage = nullptr;
};

// Renders rich text into page bitmaps of a fixed size: the text is paginated (RtfPaginator)
// into the page less the margins, each page is filled with the background colour and the
// page's content placed on it by the vertical alignment.
class PageRenderer
{
public:
    using Pages = std::vector<std::unique_ptr<QImage>>;

    // Most bytes all page bitmaps of one call may take together; the page count is bounded too
    // (ScrivaneCodes::kMaxPages).
    static constexpr qint64 kMaxPageBytes = qint64(2) * 1024 * 1024 * 1024;

    using From = PageRenderFrom;

    // RTF read from the stream's current position to its end. Returns the page count, or
    // -4 for a stream that is not readable or RTF that cannot be read, -2 when a page
    // bitmap cannot be made or the pages are too many. Pages are only filled on success.
    static int RenderStreamPages(QIODevice* stream, const QMargins& margins, QRgb colour, int valign,
                                 Pages& pages, QSize size, From from = {});

    // An editor's document, paginated from a copy: the document itself is not touched.
    static int RenderRichEditPages(QSize size, const QTextDocument* document, const QMargins& margins,
                                   QRgb colour, int valign, Pages& pages, From from = {});

    // Pages of a document that the caller gives away for the layout.
    static int RenderDocumentPages(QSize size, QTextDocument* document, const QMargins& margins, QRgb colour,
                                   int valign, Pages& pages, From from = {});

    // Where content ht pixels high goes on a page h pixels high: top 0 (h - ht when
    // taller), centre (h - ht) / 2 truncated toward zero, bottom h - ht (0 when taller),
    // any other alignment 0.
    static int VerticalOffset(int valign, int h, int ht);
};
