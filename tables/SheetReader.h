#pragma once

#include "tables/SheetData.h"

#include <QString>
#include <cstdint>
#include <memory>

// Reads the first worksheet of a workbook file (.xls, .xlsx, and .ods where the office suite
// is installed). The readers treat every file as hostile: nothing is extracted to disk, the
// file, its parts and its cells are held to the limits below, and sizes, references and
// indexes are checked before anything is allocated for them.
class CSheetReader
{
public:
    struct Limits
    {
        qint64 fileBytes = qint64(64) << 20;   // the workbook file
        int zipEntries = 4096;                 // parts of an .xlsx
        qint64 partBytes = qint64(128) << 20;  // one part, uncompressed
        qint64 totalBytes = qint64(256) << 20; // all parts read, uncompressed
        int compressionRatio = 200;            // uncompressed : compressed, parts over 64 KiB
        int importRows = 65536;                // the used range taken into a table
        int importCols = 1024;
        qint64 importCells = 262144;
        qint64 scanCells = qint64(4) << 20; // cells of an .xls sheet looked at
        // The decoder process that reads an .xls: its address space, its deadline, and what
        // it may hand back (the texts of the imported cells, with a few bytes for each).
        qint64 decoderMemoryBytes = qint64(512) << 20;
        int decoderTimeoutMs = 30000;
        qint64 decoderReplyBytes = qint64(64) << 20;
        // Shared strings of an .xlsx: a table that declares or holds more is refused. Only
        // the strings that the imported cells use are kept.
        qint64 sharedStrings = qint64(1) << 20;
    };

    virtual ~CSheetReader() = default;

    // Reads the first worksheet into `sheet`; false with the reason in *error.
    virtual bool Read(const QString& path, CSheetData& sheet, QString* error) = 0;

    void SetLimits(const Limits& limits) { m_limits = limits; }
    const Limits& GetLimits() const { return m_limits; }

    // The reader for a file by its suffix (any case); null when the file is no workbook this
    // program opens (.ods only while the office suite is installed).
    static std::unique_ptr<CSheetReader> ForFile(const QString& path);
    // Whether ForFile would give a reader.
    static bool IsWorkbook(const QString& path);
    // The dialog filter's patterns of the workbooks that can be opened ("*.xls *.xlsx").
    static QString Patterns();

protected:
    // Sparse cells to the used range, cut at the import limits (which *cut notes).
    struct Cell
    {
        int row;
        int col;
        QString text;
    };
    void Collect(std::vector<Cell>& cells, CSheetData& sheet) const;
    // The sheet's size for the used range (inclusive, 0-based) under the import limits, with
    // its texts allocated and empty.
    void Place(int firstRow, int firstCol, int lastRow, int lastCol, CSheetData& sheet) const;

    Limits m_limits;
};
