#pragma once

#include <QString>

// Reads the plain-text files that text and dynamic areas take their text from.
class CTextFileReader
{
public:
    // The lines of a regular text file joined without line breaks (UTF-8, else code page
    // 936); false, with `text` untouched and the reason in `error` (when given), when the
    // file cannot be read or is larger than the content files' bound (CContentFile::kMaxSize).
    static bool Read(const QString& path, QString* text, QString* error = nullptr);
};
