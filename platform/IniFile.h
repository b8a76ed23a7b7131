#pragma once

#include <QString>
#include <QStringList>
#include <memory>

// An INI file with private-profile semantics: case-insensitive sections and keys,
// defaults for what is missing, ';' comments. Read as UTF-8, falling back to GB18030;
// written as UTF-8 through a temporary file and a rename.
class CIniFile
{
public:
    explicit CIniFile(const QString& path); // reads the file if it exists
    ~CIniFile();

    QString GetString(const QString& section, const QString& key, const QString& def = QString()) const;
    int GetInt(const QString& section, const QString& key, int def = 0) const;
    QStringList Sections() const;
    QStringList Keys(const QString& section) const;

    void SetString(const QString& section, const QString& key, const QString& value);
    void SetInt(const QString& section, const QString& key, int value);
    void RemoveKey(const QString& section, const QString& key);
    void RemoveSection(const QString& section);
    // False when the file exists but could not be read; Save then refuses to replace it.
    bool IsReadable() const;
    bool Save(); // atomic; false on failure (the old file stays)
    QString Path() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// One-shot helpers, as the Windows calls: read or write one value of a file. Writing a null
// value removes the key; a null key removes the section.
QString GetPrivateProfileString(const QString& section, const QString& key, const QString& def,
                                const QString& path);
int GetPrivateProfileInt(const QString& section, const QString& key, int def, const QString& path);
bool WritePrivateProfileString(const QString& section, const QString& key, const QString& value,
                               const QString& path);
