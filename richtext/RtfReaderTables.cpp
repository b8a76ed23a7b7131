/*
 * Collects the table words of the RTF into a row definition and builds Qt tables from it. Border,
 * padding and merge words change m_rowDef and m_cellDef as they arrive, and \cellx moves the
 * finished cell into the row. Content drives the table itself: cell() opens a row through
 * startRow() when none is open, and endRow() or leaveTable() closes it. Widths, borders and merges
 * are set by applyRowDef() only then, so it must run while m_table and m_row still name that row.
 */
#include "RtfReader.h"

#include "RtfSyntax.h"

#include <QTextTable>

#include <algorithm>

// Tables: the row definitions (\\trowd ... \\cellx) and the rows, cells and merges they make.

using namespace RtfSyntax;

namespace {

// Index of a side word by its last letter: l 0, t 1, r 2, b 3.
int sideOf(std::string_view w)
{
    switch (w.back()) {
    case 'l': return 0;
    case 't': return 1;
    case 'r': return 2;
    default: return 3;
    }
}

} // namespace

void RtfReader::addTableWords(WordTable& table)
{
    table.emplace("intbl", [](RtfReader&, Group& g, const Word&) { g.para.inTable = true; });
    table.emplace("itap", [](RtfReader&, Group& g, const Word& w) { g.para.inTable = w.param > 0; });
    table.emplace("cell", [](RtfReader& r, Group&, const Word&) { r.cell(); });
    table.emplace("row", [](RtfReader& r, Group&, const Word&) { r.endRow(); });
    // A new definition starts from nothing. The side goes back to -1 so that border words change
    // no cell until a \clbrdr word picks a side.
    table.emplace("trowd", [](RtfReader& r, Group&, const Word&) {
        r.m_rowDef = RowDef();
        r.m_cellDef = CellDef();
        r.m_borderSide = -1;
    });
    table.emplace("trgaph", [](RtfReader& r, Group&, const Word& w) {
        r.m_rowDef.gaph = std::clamp(w.param, 0, kMaxTwips);
    });
    table.emplace("trleft",
                  [](RtfReader& r, Group&, const Word& w) { r.m_rowDef.left = clampTwips(w.param); });
    for (std::string_view name : {"trpaddl", "trpaddt", "trpaddr", "trpaddb"}) {
        table.emplace(name, [](RtfReader& r, Group&, const Word& w) {
            r.m_rowDef.pad[sideOf(w.name)] = std::clamp(w.param, 0, kMaxTwips);
        });
    }
    // The padding counts only with unit 3. With any other unit applyRowDef() falls back to the gap
    // on the left and right and to 0 at the top and bottom.
    for (std::string_view name : {"trpaddfl", "trpaddft", "trpaddfr", "trpaddfb"}) {
        table.emplace(name, [](RtfReader& r, Group&, const Word& w) {
            r.m_rowDef.padSet[sideOf(w.name)] = w.param == 3;
        });
    }
    // Ends one cell's definition, so the words for a cell must come before its \cellx. Cells past
    // maxColumns are dropped, but the reset still happens, which keeps their borders and merge
    // flags from leaking into the next cell.
    table.emplace("cellx", [](RtfReader& r, Group&, const Word& w) {
        r.m_cellDef.edge = clampTwips(w.param);
        if (int(r.m_rowDef.cells.size()) < r.m_limits.maxColumns)
            r.m_rowDef.cells.push_back(r.m_cellDef);
        r.m_cellDef = CellDef();
        r.m_borderSide = -1;
    });
    // Naming a side turns its border on and makes it the target of the width, colour and "none"
    // words that follow.
    for (std::string_view name : {"clbrdrl", "clbrdrt", "clbrdrr", "clbrdrb"}) {
        table.emplace(name, [](RtfReader& r, Group&, const Word& w) {
            r.m_borderSide = sideOf(w.name);
            r.m_cellDef.sides[r.m_borderSide].on = true;
        });
    }
    // Borders of rows and paragraphs are not drawn; they end the cell side's border words.
    for (std::string_view name : {"trbrdrl", "trbrdrt", "trbrdrr", "trbrdrb", "trbrdrh", "trbrdrv", "brdrt",
                                  "brdrb", "brdrl", "brdrr", "box", "brdrbtw", "brdrbar"}) {
        table.emplace(name, [](RtfReader& r, Group&, const Word&) { r.m_borderSide = -1; });
    }
    for (std::string_view name : {"brdrnone", "brdrnil"}) {
        table.emplace(name, [](RtfReader& r, Group&, const Word&) {
            if (r.m_borderSide >= 0)
                r.m_cellDef.sides[r.m_borderSide].on = false;
        });
    }
    // The upper limit is 1125 twips, which is 75 pixels.
    table.emplace("brdrw", [](RtfReader& r, Group&, const Word& w) {
        if (r.m_borderSide >= 0)
            r.m_cellDef.sides[r.m_borderSide].widthTw = std::clamp(w.param, 0, 15 * 75);
    });
    // The index is stored unchecked; applyRowDef() tests it against the colour table when the row
    // ends.
    table.emplace("brdrcf", [](RtfReader& r, Group&, const Word& w) {
        if (r.m_borderSide >= 0)
            r.m_cellDef.sides[r.m_borderSide].color = w.param;
    });
    table.emplace("clvmgf", [](RtfReader& r, Group&, const Word&) { r.m_cellDef.vFirst = true; });
    table.emplace("clvmrg", [](RtfReader& r, Group&, const Word&) { r.m_cellDef.vMerge = true; });
    table.emplace("clmgf", [](RtfReader& r, Group&, const Word&) { r.m_cellDef.hFirst = true; });
    table.emplace("clmrg", [](RtfReader& r, Group&, const Word&) { r.m_cellDef.hMerge = true; });
}

void RtfReader::startRow()
{
    std::vector<int> edges;
    edges.reserve(m_rowDef.cells.size());
    for (const CellDef& c : m_rowDef.cells)
        edges.push_back(c.edge);
    // A row with other edges or another left position cannot share the table's columns, so it
    // starts a new table. A row without a definition stays in the current one. A full table is
    // also left, and the row continues in a fresh one.
    if (m_table && ((!edges.empty() && (edges != m_tableEdges || m_rowDef.left != m_tableLeft)) ||
                    m_row + 1 >= m_limits.maxRowsPerTable))
        leaveTable();
    // Opening a row counts towards the cell limit as well, so a row of three cells costs four.
    if (++m_cells > m_limits.maxTableCells) {
        fail(Error::TooManyCells);
        return;
    }
    if (!m_table) {
        // The paragraph end still owed belongs to the text before the table, so it is made before
        // the table goes in.
        if (m_pendingPar) {
            m_cur.insertBlock();
            m_pendingPar = false;
        }
        // At least one column, since a row may come without any definition; moveToPendingCell()
        // adds more as cells arrive.
        const int columns = std::clamp(int(m_rowDef.cells.size()), 1, m_limits.maxColumns);
        QTextTableFormat format;
        format.setBorder(0);
        format.setCellSpacing(0);
        format.setCellPadding(0);
        format.setMargin(0);
        format.setBorderCollapse(true);
        if (m_rowDef.left > 0)
            format.setLeftMargin(m_rowDef.left / kTwipsPerPixel);
        // The table is created with its first row in it, so only later rows are appended.
        m_table = m_cur.insertTable(1, columns, format);
        m_row = 0;
        m_tableEdges = edges;
        m_tableLeft = m_rowDef.left;
        // One entry per column: the row where a vertical merge began, or -1 for none. It must grow
        // whenever columns are appended.
        m_vStart.assign(size_t(columns), -1);
    } else {
        m_table->appendRows(1);
        ++m_row;
    }
    m_inRow = true;
    m_cellIndex = 0;
    m_cellPending = false;
    m_cur = m_table->cellAt(m_row, 0).firstCursorPosition();
}

// Performs the move that cell() put off. Because of the delay, the last \cell of a row adds no
// column: with two columns the index becomes 2, and \row drops the pending move before a third
// column is made.
void RtfReader::moveToPendingCell()
{
    m_cellPending = false;
    if (m_cellIndex >= m_table->columns()) {
        if (m_table->columns() >= m_limits.maxColumns) {
            // Cells beyond the column limit run on in the last cell.
            m_cellIndex = m_table->columns() - 1;
            m_cur = m_table->cellAt(m_row, m_cellIndex).lastCursorPosition();
            return;
        }
        // Index 2 in a table of two columns appends one column.
        m_table->appendColumns(m_cellIndex + 1 - m_table->columns());
        m_vStart.resize(size_t(m_table->columns()), -1);
    }
    m_cur = m_table->cellAt(m_row, m_cellIndex).firstCursorPosition();
}

// Ends the current cell. The cursor stays in it and only the index advances; the move to the next
// cell waits until something needs it.
void RtfReader::cell()
{
    flushText();
    if (!m_inRow)
        startRow();
    // startRow() can fail after leaving the old table, which leaves m_table null, so nothing below
    // may run after an error.
    if (m_error != Error::None)
        return;
    // A second \cell in a row without text between them still has to reach its own cell before
    // ending it.
    if (m_cellPending)
        moveToPendingCell();
    if (!insertPendingParagraph())
        return;
    applyParagraphFormat();
    if (++m_cells > m_limits.maxTableCells) {
        fail(Error::TooManyCells);
        return;
    }
    ++m_cellIndex;
    m_cellPending = true;
}

// Closes the row but keeps m_table, so that a following row with the same edges can be appended to
// it.
void RtfReader::endRow()
{
    flushText();
    // Paragraphs after a row are outside the table until \intbl says otherwise.
    for (Group& g : m_stack)
        g.para.inTable = false;
    if (!m_inRow)
        return;
    m_pendingPar = false;
    applyRowDef();
    m_inRow = false;
    m_cellPending = false;
    m_cellIndex = 0;
}

// Needs a current table. A row still open gets its definition first, while the table and row
// number are valid.
void RtfReader::leaveTable()
{
    if (m_inRow) {
        applyRowDef();
        m_inRow = false;
    }
    // The last position lies in the last cell, so the next block is the one behind the table. That
    // block already exists, which is why the pending paragraph is dropped below.
    QTextCursor after = m_table->lastCursorPosition();
    after.movePosition(QTextCursor::NextBlock);
    m_cur = after;
    m_table = nullptr;
    m_row = -1;
    m_cellPending = false;
    m_pendingPar = false;
}

void RtfReader::applyRowDef()
{
    const RowDef& def = m_rowDef;
    const int defined = int(def.cells.size());

    // Column widths belong to the whole table and are taken from its first row only.
    if (m_row == 0 && defined > 0) {
        if (m_table->columns() < defined) {
            m_table->appendColumns(defined - m_table->columns());
            m_vStart.resize(size_t(m_table->columns()), -1);
        }
        QList<QTextLength> widths;
        int previous = def.left;
        for (const CellDef& c : def.cells) {
            // Edges are positions, so a width is the distance from the edge before: left 0 and
            // edges 1500 and 3000 give two columns of 100 pixels. An edge that does not advance
            // gives a variable width.
            const int w = c.edge - previous;
            previous = c.edge;
            widths.append(w > 0 ? QTextLength(QTextLength::FixedLength, w / kTwipsPerPixel)
                                : QTextLength(QTextLength::VariableLength, 0));
        }
        while (widths.size() < m_table->columns())
            widths.append(QTextLength(QTextLength::VariableLength, 0));
        QTextTableFormat format = m_table->format();
        format.setColumnWidthConstraints(widths);
        m_table->setFormat(format);
    }

    const int columns = std::min(m_table->columns(), defined);
    for (int c = 0; c < columns; ++c) {
        QTextTableCell cell = m_table->cellAt(m_row, c);
        // cellAt() returns the merged cell for each position it covers; only the position where it
        // begins is formatted.
        if (cell.row() != m_row || cell.column() != c)
            continue;
        const CellDef& d = def.cells[size_t(c)];
        QTextTableCellFormat f = cell.format().toTableCellFormat();
        // A gap of 108 twips without padding of its own gives 7.2 pixels on the left and right.
        f.setLeftPadding((def.padSet[0] ? def.pad[0] : def.gaph) / kTwipsPerPixel);
        f.setRightPadding((def.padSet[2] ? def.pad[2] : def.gaph) / kTwipsPerPixel);
        f.setTopPadding((def.padSet[1] ? def.pad[1] : 0) / kTwipsPerPixel);
        f.setBottomPadding((def.padSet[3] ? def.pad[3] : 0) / kTwipsPerPixel);
        for (int side = 0; side < 4; ++side) {
            const Border& b = d.sides[side];
            // A border that is on never rounds away: 5 twips would round to 0 and become 1 pixel.
            const qreal width = b.on ? std::max(1, qRound(b.widthTw / kTwipsPerPixel)) : 0;
            QColor colour = Qt::black;
            // Index 0, an index outside the table and an invalid colour all leave the border
            // black.
            if (b.color > 0 && b.color < int(m_colors.size()) && m_colors[size_t(b.color)].isValid())
                colour = m_colors[size_t(b.color)];
            const auto style =
                b.on ? QTextFrameFormat::BorderStyle_Solid : QTextFrameFormat::BorderStyle_None;
            switch (side) {
            case 0:
                f.setLeftBorder(width);
                f.setLeftBorderStyle(style);
                f.setLeftBorderBrush(colour);
                break;
            case 1:
                f.setTopBorder(width);
                f.setTopBorderStyle(style);
                f.setTopBorderBrush(colour);
                break;
            case 2:
                f.setRightBorder(width);
                f.setRightBorderStyle(style);
                f.setRightBorderBrush(colour);
                break;
            default:
                f.setBottomBorder(width);
                f.setBottomBorderStyle(style);
                f.setBottomBorderBrush(colour);
                break;
            }
        }
        cell.setFormat(f);
    }

    // Horizontal merges within the row, then vertical merges with the rows above.
    for (int c = 0; c < columns; ++c) {
        const CellDef& d = def.cells[size_t(c)];
        // A first cell that also continues a vertical merge is left to the loop below, which takes
        // over the column span of the cell above.
        if (!d.hFirst || d.vMerge)
            continue;
        // The flags first, merged, merged, plain give a span of 3.
        int span = 1;
        while (c + span < columns && def.cells[size_t(c + span)].hMerge)
            ++span;
        if (span > 1)
            m_table->mergeCells(m_row, c, 1, span);
    }
    for (int c = 0; c < columns; ++c) {
        const CellDef& d = def.cells[size_t(c)];
        if (d.vFirst) {
            m_vStart[size_t(c)] = m_row;
        } else if (d.vMerge && !d.hMerge) {
            // The merge grows row by row: begun in row 2, it covers 2 rows when row 3 ends and 3
            // when row 4 ends.
            const int start = m_vStart[size_t(c)];
            if (start >= 0 && start < m_row) {
                const QTextTableCell first = m_table->cellAt(start, c);
                if (first.row() == start && first.column() == c)
                    m_table->mergeCells(start, c, m_row - start + 1, first.columnSpan());
            }
        } else if (!d.hMerge) {
            // A plain cell ends the vertical merge of its column, so a later \clvmrg there has
            // nothing to join.
            m_vStart[size_t(c)] = -1;
        }
    }
}
