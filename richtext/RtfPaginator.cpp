/*
 * Cuts a laid-out document into pages in two steps: it flattens the document into units, heights
 * that must not be split (a text line or a group of table rows), then fills pages from that list
 * in order. The constructor fixes the layout, measure() reads it into page ranges, and render()
 * uses a range's pixel offset to draw from the same layout. A range therefore draws correctly only
 * while the layout it was measured on stands.
 */
#include "RtfPaginator.h"

#include "RtfTableSpacer.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int kTwipsPerPixel = 15;
// 96 / 0.0254 is 3779.5, rounded because QImage takes whole dots per metre.
constexpr int kDotsPerMeter96 = 3780; // 96 dots per inch
// Slack in pixels for rounding in the layout's sums: a line that ends at 100.004 still fits a
// height of 100.
constexpr qreal kEpsilon = 0.01;

// A padding set on the cell wins over the table's, even when it is zero.
qreal cellPadding(const QTextTable* table, const QTextTableCellFormat& f, QTextFormat::Property property)
{
    if (f.hasProperty(property))
        return f.doubleProperty(property);
    return table->format().cellPadding();
}

} // namespace

// The text width is held to at least 1 because QTextDocument reads -1 as "do not wrap". The device
// is a single pixel: only its resolution matters.
RtfPaginator::RtfPaginator(QTextDocument* doc, QSize pageSize, QMargins margins)
    : m_doc(doc), m_size(pageSize), m_margins(margins),
      m_textWidth(std::max(1, pageSize.width() - margins.left() - margins.right())),
      m_device(1, 1, QImage::Format_RGB32)
{
    // Fonts take their pixel size from this device: 12 pt is 16 pixels whatever the screen.
    // Lengths and pictures are in pixels already (the toolkit's logical screen resolution,
    // against which it scales them, is 96 dots per inch with its high-resolution scaling).
    m_device.setDotsPerMeterX(kDotsPerMeter96);
    m_device.setDotsPerMeterY(kDotsPerMeter96);
    // Settings first, layout last, so that the document is laid out once.
    m_doc->setUndoRedoEnabled(false);
    // render() adds the page margins itself; a margin of the document would narrow the text and
    // shift it a second time.
    m_doc->setDocumentMargin(0);
    QFont font = m_doc->defaultFont();
    font.setStyleStrategy(QFont::NoAntialias);
    m_doc->setDefaultFont(font);
    // The layout keeps this pointer, so the document must not be laid out again once the paginator
    // is gone.
    m_doc->documentLayout()->setPaintDevice(&m_device);
    m_doc->setTextWidth(m_textWidth);
    m_doc->documentLayout()->documentSize(); // completes the layout
}

// Walks the frame's children in document order, going into nested frames and handing tables over
// whole, so the units follow the order of the text.
void RtfPaginator::collectFrame(QTextFrame* frame, std::vector<Unit>& units) const
{
    QAbstractTextDocumentLayout* layout = m_doc->documentLayout();
    bool afterTable = false;
    for (QTextFrame::iterator it = frame->begin(); !it.atEnd(); ++it) {
        if (QTextFrame* child = it.currentFrame()) {
            auto* table = qobject_cast<QTextTable*>(child);
            if (table)
                collectTable(table, units);
            else
                collectFrame(child, units);
            // Marks the next block as directly following a table. A block clears the mark whether
            // it is skipped or not.
            afterTable = table != nullptr;
            continue;
        }
        const QTextBlock block = it.currentBlock();
        const bool skip = RtfTableSpacer::takesNoRoom(RtfTableSpacer::classify(it, afterTable));
        afterTable = false;
        if (skip)
            continue;
        const QTextLayout* tl = block.layout();
        if (!block.isVisible() || !tl || tl->lineCount() == 0)
            continue;
        const qreal y0 = layout->blockBoundingRect(block).top();
        const bool proportional =
            block.blockFormat().lineHeightType() == QTextBlockFormat::ProportionalHeight;
        for (int i = 0; i < tl->lineCount(); ++i) {
            const QTextLine line = tl->lineAt(i);
            qreal top = y0;
            if (i > 0) {
                // Extra room of an "at least" or exact line height lies above its text.
                const QTextLine previous = tl->lineAt(i - 1);
                // With y0 at 100, a previous line at 20 of height 16 and this one at 44, the unit
                // starts at 136 and not at 144: the 8 pixels between them go to the next page with
                // this line.
                top = proportional ? y0 + line.y() : y0 + previous.y() + previous.height();
            }
            units.push_back({top, y0 + line.y() + line.height(), block.position() + line.textStart()});
        }
    }
}

void RtfPaginator::collectTable(QTextTable* table, std::vector<Unit>& units) const
{
    QAbstractTextDocumentLayout* layout = m_doc->documentLayout();
    const int rows = table->rows();
    const int columns = table->columns();
    // Rows joined by a cell that spans them form one unit.
    int groupEnd = -1;
    qreal top = std::numeric_limits<qreal>::max();
    qreal bottom = std::numeric_limits<qreal>::lowest();
    int cp = std::numeric_limits<int>::max();
    for (int r = 0; r < rows; ++r) {
        if (r > groupEnd) {
            top = std::numeric_limits<qreal>::max();
            bottom = std::numeric_limits<qreal>::lowest();
            cp = std::numeric_limits<int>::max();
        }
        for (int c = 0; c < columns; ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            // cellAt() returns a spanning cell for each grid position it covers; it is measured
            // only at its top-left one.
            if (!cell.isValid() || cell.row() != r || cell.column() != c)
                continue;
            const QTextTableCellFormat f = cell.format().toTableCellFormat();
            // A cell in row 0 that spans 3 rows sets the group's end to 2. If a cell in row 1 also
            // spans 3, the end moves to 3, and one unit covers rows 0 to 3.
            groupEnd = std::max(groupEnd, r + cell.rowSpan() - 1);
            const QTextBlock first = cell.firstCursorPosition().block();
            const QTextBlock last = cell.lastCursorPosition().block();
            // The cell's box is rebuilt outwards from its text: the first block's top less padding
            // and border, and below, the last line's bottom plus both.
            top = std::min(top, layout->blockBoundingRect(first).top() -
                                    cellPadding(table, f, QTextFormat::TableCellTopPadding) - f.topBorder());
            qreal lastBottom = layout->blockBoundingRect(last).top();
            if (const QTextLayout* tl = last.layout(); tl && tl->lineCount() > 0) {
                const QTextLine line = tl->lineAt(tl->lineCount() - 1);
                lastBottom += line.y() + line.height();
            }
            bottom =
                std::max(bottom, lastBottom + cellPadding(table, f, QTextFormat::TableCellBottomPadding) +
                                     f.bottomBorder());
            cp = std::min(cp, cell.firstPosition());
        }
        // A row that gives no cell still closes its group. Its top and bottom then keep their
        // start values, fail the next test, and no unit is added.
        groupEnd = std::max(groupEnd, r);
        if (r == groupEnd && top <= bottom)
            units.push_back({top, bottom, cp});
    }
}

std::vector<RtfPageRange> RtfPaginator::measure(size_t maxPages) const
{
    std::vector<RtfPageRange> pages;
    if (m_doc->isEmpty())
        return pages;
    std::vector<Unit> units;
    collectFrame(m_doc->rootFrame(), units);
    const qreal available = availableHeight();
    // The count includes the separator that ends the last paragraph, which the last page leaves
    // out.
    const int end = std::max(0, m_doc->characterCount() - 1);
    size_t i = 0;
    while (i < units.size() && pages.size() < maxPages) {
        // Pages start on whole pixels because render() moves the document by an integer. The slack
        // makes 99.995 count as 100, not 99.
        const qreal top = std::floor(units[i].top + kEpsilon);
        qreal bottom = units[i].bottom;
        size_t j = i + 1;
        // A page's first unit is taken without a test, so the loop advances even when that unit is
        // taller than the page. With 100 available and units ending at 40, 80 and 120 below the
        // top, the page takes two and the third opens the next page.
        while (j < units.size() && std::max(bottom, units[j].bottom) - top <= available + kEpsilon) {
            bottom = std::max(bottom, units[j].bottom);
            ++j;
        }
        RtfPageRange page;
        page.m_nPage = int(pages.size());
        page.m_cpFirst = units[i].cp;
        page.m_cpNext = j < units.size() ? units[j].cp : end;
        // Rounded up to whole pixels before the conversion, so that render() gets the same height
        // back: 80.3 becomes 81 pixels, or 1215 twips.
        page.m_nHeightTw = std::max(0, int(std::ceil(bottom - top - kEpsilon))) * kTwipsPerPixel;
        page.m_nTop = int(top);
        pages.push_back(page);
        i = j;
    }
    return pages;
}

void RtfPaginator::render(QPainter* painter, const RtfPageRange& page, int y, QColor automaticText) const
{
    const int height = page.m_nHeightTw / kTwipsPerPixel;
    const QRect clip = QRect(m_margins.left(), y, m_textWidth, height) & QRect(QPoint(0, 0), m_size);
    if (clip.isEmpty())
        return;
    painter->save();
    painter->setClipRect(clip);
    // Brings the document's row m_nTop to y and its left edge to the margin.
    painter->translate(m_margins.left(), y - page.m_nTop);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, automaticText);
    // A little beyond the page's rows, so that borders shared with the rows around it are
    // drawn; the painter's clip keeps them to the page.
    context.clip = QRectF(-m_size.width(), page.m_nTop - 8, 3.0 * m_size.width() + m_textWidth, height + 16);
    m_doc->documentLayout()->draw(painter, context);
    painter->restore();
}

int RtfPaginator::firstPageChangedAt(const std::vector<RtfPageRange>& pages, int position) const
{
    if (position <= 0 || pages.empty())
        return 0;
    // Past the end findBlock() gives an invalid block, whose position is 0, and the answer would
    // fall back to the first page.
    position = std::min(position, std::max(0, m_doc->characterCount() - 1));
    int start = m_doc->findBlock(position).position();
    QTextFrame* root = m_doc->rootFrame();
    QTextFrame* frame = m_doc->frameAt(position);
    while (frame && frame != root && frame->parentFrame() != root)
        frame = frame->parentFrame();
    if (frame && frame != root)
        start = std::min(start, frame->firstPosition());
    // The first page that starts at or after the paragraph (or table): the one before it holds
    // the paragraph's start, and its end may move.
    const auto at = std::find_if(pages.begin(), pages.end(),
                                 [&](const RtfPageRange& page) { return page.m_cpFirst >= start; });
    // With pages starting at 0, 50 and 90, a start of 60 finds index 2 and returns 1; a start of
    // 50 finds 1 and returns 0. A start of 95 finds none, so the index is 3 and the last page, 2,
    // is returned.
    const int first = int(at - pages.begin());
    return std::max(0, first - 1);
}
