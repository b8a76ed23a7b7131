#pragma once

#include "tables/SheetReader.h"

#include <QByteArray>

// Reads the first worksheet of an .xls workbook through libfreexl: texts, numbers and the
// dates and times the library recognises. The library runs in the decoder process
// (korvelantis-decode-xls, through CDecoderProcess), limited in memory and time, so a workbook
// that leads it astray is a refused workbook and never reaches the program's memory; it checks
// every return code of the library and hands back the used range and the cells of the import
// window, which are checked again here. The file's size and the cells looked at are held to the
// reader's limits. The library does not tell a cell's number format, so numbers other than
// dates and times show in General form.
class CXlsSheetReader : public CSheetReader
{
public:
    bool Read(const QString& path, CSheetData& sheet, QString* error) override;

    // The decoder process's reply read into `sheet`, as Read does; false with the reason when
    // it refused the workbook or the reply does not hold together.
    bool TakeReply(const QByteArray& reply, CSheetData& sheet, QString* error) const;
};
