#pragma once

#include <QHash>
#include <QString>

// User texts by string-table id. The Simplified Chinese texts are built in
// (platform/BuiltinStrings.inc); a loaded language file overrides them.
QString LoadStr(int id); // empty when the id is unknown
// The built-in Simplified Chinese text of an id, whatever language is loaded (values that are
// derived from a text, such as the scan modes' names, come from this one).
QString BuiltinStr(int id);

class StringTable
{
public:
    // Replaces the current language's texts with those of a language file; false when unreadable.
    static bool LoadLanguageFile(const QString& path);
    // Reads a language file without installing it (checks and tools); false when unreadable
    // or malformed, and `out` is then left empty.
    static bool ReadLanguageFile(const QString& path, QHash<int, QString>* out);
    // Installs texts read before (ReadLanguageFile); ids they lack come from the built-in texts.
    static void InstallTexts(QHash<int, QString> texts);
    // Back to the built-in texts.
    static void ResetToBuiltin();
    // Every id's text in the current language (what LoadStr gives for each).
    static QHash<int, QString> CurrentTexts();
};
