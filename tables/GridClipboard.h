#pragma once

#include "tables/CellRange.h"

#include <QByteArray>
#include <QString>
#include <vector>

class CGridCtrl;

// The table's clipboard formats. Plain text: cells separated by tabs, rows by line feeds;
// a cell holding a tab, a line break or a leading quote (or a comma, on a line of one cell)
// is quoted, with inner quotes doubled. Reading plain text, a line with a tab outside quotes
// splits at tabs only and a line without one at tabs and commas, so "1,000" copied from a
// spreadsheet stays one cell while "1,2" makes two; fields are trimmed outside quotes, and a
// separator at the end of a line gives no empty last field. The private type carries the
// exact texts of the cells.
class CGridClipboard
{
public:
    static constexpr const char* kMimeType = "application/x-korvelantis-table-cells";
    // Most cells the private type may carry.
    static constexpr qint64 kMaxCells = qint64(1) << 20;

    using Rows = std::vector<std::vector<QString>>;

    // The range's texts, row by row; unselected cells give empty fields; rows of height 0 and
    // columns of width 0 are left out. Empty for a range that is not inside the grid.
    static Rows CopyRows(const CGridCtrl& grid, const CCellRange& range);
    static QString BuildText(const Rows& rows);
    static QByteArray BuildCells(const Rows& rows);

    static Rows ParseText(const QString& text);
    // False when the bytes are not the private type or break its limits.
    static bool ParseCells(const QByteArray& bytes, Rows& rows);
};
