#include "tables/SheetReader.h"

#include "tables/OdsSheetReader.h"
#include "tables/XlsSheetReader.h"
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
    sheet.firstRow = minRow;
    sheet.firstCol = minCol;
    sheet.sheetRows = maxRow - minRow + 1;
    sheet.sheetCols = maxCol - minCol + 1;
    // The size is settled before the texts are allocated.
    int cols = std::min(sheet.sheetCols, std::max(m_limits.importCols, 1));
    int rows = std::min(sheet.sheetRows, std::max(m_limits.importRows, 1));
    if (qint64(rows) * cols > m_limits.importCells)
        rows = int(std::max<qint64>(1, m_limits.importCells / cols));
    sheet.rows = rows;
    sheet.cols = cols;
    sheet.cut = rows < sheet.sheetRows || cols < sheet.sheetCols;
    sheet.texts.assign(size_t(rows) * size_t(cols), QString());
    for (Cell& c : cells) {
        const int r = c.row - minRow, col = c.col - minCol;
        if (r < rows && col < cols && !c.text.isEmpty())
            sheet.texts[size_t(r) * size_t(cols) + size_t(col)] = std::move(c.text);
    }
}
