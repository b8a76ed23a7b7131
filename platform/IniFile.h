#pragma once

#include <QString>
#include <QStringList>
#include <memory>

// An INI file with private-profile semantics: case-insensitive sections and keys,
// defaults for what is missing, ';' comments, values read trimmed and without matching
// quotes.
//
// Encoding: read as UTF-8 (with or without a byte-order mark), UTF-16LE with its mark, or
// else as the legacy code page (GB18030) of files written by the Windows program. A file is
// written back in the encoding it was read in; a new file is UTF-8.
//
// Writing refuses (rather than escapes) what would change the file's lines, so that every
// value reads back as written and the file stays a plain private-profile file that any
// reader takes the same way (an escape would turn "C:\new" into a line break for one reader
// and not for another):
//  - line breaks (CR, LF) and NUL in a section name, key or value;
//  - ']' in a section name;
//  - '=' in a key, a key that is empty or blank, a key starting with '[' or ';'.
// A refused SetString or SetInt changes nothing and returns false.
//
// Saving goes through CAtomicFile: the file is replaced in full or not at all.
class CIniFile
{
public:
    explicit CIniFile(const QString& path); // reads the file if it exists
    ~CIniFile();

    QString GetString(const QString& section, const QString& key, const QString& def = QString()) const;
    int GetInt(const QString& section, const QString& key, int def = 0) const;
    QStringList Sections() const;
    QStringList Keys(const QString& section) const;

    // False (and nothing changed) when the names or the value cannot be written; see above.
    bool SetString(const QString& section, const QString& key, const QString& value);
    bool SetInt(const QString& section, const QString& key, int value);
    // Whether SetString would take these names and this value.
    static bool IsWritable(const QString& section, const QString& key, const QString& value);
    void RemoveKey(const QString& section, const QString& key);
    void RemoveSection(const QString& section);
    // False when the file exists but could not be read; Save then refuses to replace it.
    bool IsReadable() const;
    bool Save(); // atomic; false on failure (the old file stays)
    // Why the last Save failed (empty after a successful one).
    QString ErrorString() const;
    QString Path() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// One-shot helpers, as the Windows calls: read or write one value of a file. Writing a null
// value removes the key; a null key removes the section. Writing returns false when the
// value is refused (as SetString) or the save fails; the file then stays as it was, and
// *error (when given) says why.
QString GetPrivateProfileString(const QString& section, const QString& key, const QString& def,
                                const QString& path);
int GetPrivateProfileInt(const QString& section, const QString& key, int def, const QString& path);
bool WritePrivateProfileString(const QString& section, const QString& key, const QString& value,
                               const QString& path, QString* error = nullptr);
