#pragma once

#include <QString>
#include <vector>

// The first worksheet of a workbook as the table import takes it: the texts of the used range
// (the bounding box of the non-empty cells), row by row, as the cells show them.
class CSheetData
{
public:
    int firstRow = 0; // where the used range starts in the sheet (0-based)
    int firstCol = 0;
    int rows = 0;
    int cols = 0;
    std::vector<QString> texts; // rows x cols, row-major
    bool cut = false;           // the used range was larger than an import may be
    int sheetRows = 0;          // the used range's size before any cut
    int sheetCols = 0;

    const QString& Text(int row, int col) const { return texts[size_t(row) * size_t(cols) + size_t(col)]; }
};
