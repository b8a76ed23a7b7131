#pragma once

#include "tables/SheetReader.h"

// Reads the first worksheet of an .xls workbook through libfreexl: texts, numbers and the
// dates and times the library recognises. Every return code of the library is checked; the
// file's size and the cells looked at are held to the reader's limits. The library does not
// tell a cell's number format, so numbers other than dates and times show in General form.
class CXlsSheetReader : public CSheetReader
{
public:
    bool Read(const QString& path, CSheetData& sheet, QString* error) override;
};
