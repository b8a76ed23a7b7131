#pragma once

#include "tables/SheetReader.h"

// Reads the first worksheet of an .xlsx workbook: the workbook's first <sheet>, found through
// the package and workbook relationships; shared strings (rich runs joined), inline strings,
// booleans, errors and numbers shown by their number format (styles, the 1904 flag). The
// package is read from memory with libzip, part by part, within the reader's limits; XML
// that declares a DTD is refused.
class CXlsxSheetReader : public CSheetReader
{
public:
    bool Read(const QString& path, CSheetData& sheet, QString* error) override;
    // The same on the bytes of a package (the file already read).
    bool ReadBytes(const QByteArray& bytes, CSheetData& sheet, QString* error);
};
