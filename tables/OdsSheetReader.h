#pragma once

#include "tables/SheetReader.h"

// Reads the first worksheet of an OpenDocument spreadsheet (.ods) when the office suite is
// installed: the suite converts it, headless, with a throw-away profile and a time-out, into
// an .xlsx in a private temporary folder, which the .xlsx reader then reads.
class COdsSheetReader : public CSheetReader
{
public:
    static constexpr int kTimeoutMs = 60 * 1000;

    bool Read(const QString& path, CSheetData& sheet, QString* error) override;
    // The office suite's program ("soffice" on the path), or an empty string without one.
    static QString Converter();
};
