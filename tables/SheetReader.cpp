/*
 * Picks the reader that fits a workbook's suffix and gives readers two shared steps for filling a
 * CSheetData. Collect finds the bounding box of sparse cells, lets Place settle the size and
 * allocate the texts, then moves the texts in. Place can also be called directly when the used
 * range is already known.
 */
#include "tables/SheetReader.h"

#include "tables/OdsSheetReader.h"
#include "tables/XlsSheetReader.h"
#include "tables/XlsWire.h"
#include "tables/XlsxSheetReader.h"

#include <QFileInfo>
#include <algorithm>
#include <climits>

std::unique_ptr<CSheetReader> CSheetReader::ForFile(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"xls")
        return std::make_unique<CXlsSheetReader>();
    if (suffix == u"xlsx")
        return std::make_unique<CXlsxSheetReader>();
    // Without a converter an .ods file falls through to null, so IsWorkbook says no to it as well.
    if (suffix == u"ods" && !COdsSheetReader::Converter().isEmpty())
        return std::make_unique<COdsSheetReader>();
    return nullptr;
}

bool CSheetReader::IsWorkbook(const QString& path)
{
    return ForFile(path) != nullptr;
}

QString CSheetReader::Patterns()
{
    QString patterns = QStringLiteral("*.xls *.xlsx");
    if (!COdsSheetReader::Converter().isEmpty())
        patterns += QStringLiteral(" *.ods");
    return patterns;
}

void CSheetReader::Collect(std::vector<Cell>& cells, CSheetData& sheet) const
{
    sheet = CSheetData();
    // These starting values lose to the first non-empty cell; maxRow still at -1 after the loop
    // means there was none.
    int minRow = INT_MAX, minCol = INT_MAX, maxRow = -1, maxCol = -1;
    for (const Cell& c : cells) {
        if (c.text.isEmpty())
            continue;
        minRow = std::min(minRow, c.row);
        minCol = std::min(minCol, c.col);
        maxRow = std::max(maxRow, c.row);
        maxCol = std::max(maxCol, c.col);
    }
    if (maxRow < 0)
        return; // an empty sheet
    Place(minRow, minCol, maxRow, maxCol, sheet);
    for (Cell& c : cells) {
        const int r = c.row - minRow, col = c.col - minCol;
        // Cells beyond the cut are dropped, and of two non-empty cells at one position the later
        // wins. With cells at (2,1) and (4,3) the sheet is 3 x 3, and the second goes to index 2 *
        // 3 + 2 = 8.
        if (r < sheet.rows && col < sheet.cols && !c.text.isEmpty())
            sheet.texts[size_t(r) * size_t(sheet.cols) + size_t(col)] = std::move(c.text);
    }
}

void CSheetReader::Place(int firstRow, int firstCol, int lastRow, int lastCol, CSheetData& sheet) const
{
    sheet = CSheetData();
    sheet.firstRow = firstRow;
    sheet.firstCol = firstCol;
    sheet.sheetRows = lastRow - firstRow + 1;
    sheet.sheetCols = lastCol - firstCol + 1;
    // The size is settled before the texts are allocated.
    const XlsWire::Window window =
        XlsWire::ImportWindow({firstRow, firstCol, lastRow, lastCol}, m_limits.importRows,
                              m_limits.importCols, m_limits.importCells);
    // With the default limits a used range of 100000 x 10 is first held to 65536 rows; 655360
    // cells are still over 262144, so 262144 / 10 = 26214 rows remain.
    sheet.rows = int(window.rows);
    sheet.cols = int(window.cols);
    sheet.cut = sheet.rows < sheet.sheetRows || sheet.cols < sheet.sheetCols;
    sheet.texts.assign(size_t(sheet.rows) * size_t(sheet.cols), QString());
}
