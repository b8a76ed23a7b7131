#pragma once

#include "tables/CellRange.h"

#include <QByteArray>
#include <QDataStream>
#include <QString>
#include <QStringView>
#include <memory>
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

    // Reads plain text a line at a time, split as ParseText splits it. The fields are views
    // into the text, or into the reader's own strings for a line with quotes (reused from line
    // to line); they hold until the next call. The text must outlive the reader.
    class TextReader
    {
    public:
        explicit TextReader(QStringView text) : m_text(text) {}
        // False after the last line.
        bool Next(std::vector<QStringView>& fields);

    private:
        QStringView m_text;
        qsizetype m_pos = 0;
        std::vector<QString> m_unquoted;
    };

    // Reads the private type a row at a time, as ParseCells reads it. Open checks all of it
    // first, so that a damaged block is refused before any row is used. The row's strings are
    // read into the same strings every time, which keep their storage.
    class CellsReader
    {
    public:
        // False when the bytes are not the private type or break its limits.
        bool Open(const QByteArray& bytes);
        // False after the last row (or without a successful Open).
        bool Next(std::vector<QStringView>& fields);

    private:
        QByteArray m_bytes;
        std::unique_ptr<QDataStream> m_in;
        qint32 m_nRows = 0;
        qint32 m_nCols = 0;
        qint32 m_nRow = 0;
        std::vector<QString> m_row;
    };
};
