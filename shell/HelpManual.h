#pragma once

#include <QString>
#include <functional>

class QWidget;

// The program's short manual: one HTML file per interface language, shipped beside the
// program as help/<locale>/index.html (English when the language has none) and opened with
// the desktop's browser.
class CHelpManual
{
public:
    // The manual of a language under the shipped data folder: that language's file when it
    // exists, else the English one (which may be missing too).
    static QString ManualPath(const QString& shippedDir, const QString& locale);
    // Opens the manual of the current language; a missing file gives a message naming it.
    static bool Open(QWidget* parent);

    // Where the manual goes (the desktop's browser by default); its message goes through the
    // message service.
    using UrlOpener = std::function<bool(const QString& path)>;
    static void SetOpener(UrlOpener opener);
};
