#pragma once

#include <QColor>
#include <QImage>
#include <QMargins>
#include <QSize>

#include <cstdint>
#include <vector>

class QPainter;
class QTextDocument;
class QTextFrame;
class QTextTable;

// One formatted page: its index, its first character and the first character after it,
// the height of its content in twips (15 per pixel) and where that content starts in the
// laid-out document (pixels).
struct RtfPageRange
{
    int m_nPage = 0;
    int m_cpFirst = 0;
    int m_cpNext = 0;
    int m_nHeightTw = 0;
    int m_nTop = 0;
};

// Lays a document out at 96 dots per inch (12 pt is 16 pixels) into the page width less
// the margins, and cuts it into pages: whole lines while they fit into the page height
// less the margins, at least one line per page (so a taller line or picture gets a page of
// its own), table rows kept whole. The document is changed for the layout: it must be the
// paginator's own copy.
class RtfPaginator
{
public:
    RtfPaginator(QTextDocument* doc, QSize pageSize, QMargins margins);

    // The measuring pass: the pages of the document, none for an empty document; it stops once
    // it has found maxPages pages.
    std::vector<RtfPageRange> measure(size_t maxPages = SIZE_MAX) const;

    // Draws a page's content with its top-left corner at (margin left, y) of the painter,
    // clipped to the content's height and the margins' width; text without a colour of its own
    // in `automaticText`.
    void render(QPainter* painter, const RtfPageRange& page, int y, QColor automaticText = Qt::black) const;

    // The first of the measured pages that a change at `position` can alter, when everything
    // before `position` is as it was: the page holding the start of the paragraph at `position`
    // (of the outermost table or frame, when the position lies in one, since its layout depends
    // on all of it), or the page before when that paragraph or table opens its page (a line
    // that no longer fits there may fit now, and its glyphs may reach above its line). The
    // content before that start is laid out without anything after it, so the pages before
    // the one returned are the same as before the change. 0 for a position of 0 or less; the
    // last page when the change lies past every page's start; 0 without pages.
    int firstPageChangedAt(const std::vector<RtfPageRange>& pages, int position) const;

    int textWidth() const { return m_textWidth; }
    int availableHeight() const { return m_size.height() - m_margins.top() - m_margins.bottom(); }

private:
    struct Unit
    {
        qreal top;
        qreal bottom;
        int cp;
    };

    void collectFrame(QTextFrame* frame, std::vector<Unit>& units) const;
    void collectTable(QTextTable* table, std::vector<Unit>& units) const;

    QTextDocument* m_doc;
    QSize m_size;
    QMargins m_margins;
    int m_textWidth;
    QImage m_device; // 96 dpi metrics for the layout
};
