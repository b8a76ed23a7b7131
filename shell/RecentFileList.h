#pragma once

#include <QString>
#include <QStringList>

// The most recently used project files, kept in the profile INI of the data folder
// (section "Recent File List", keys File1 ... File4): canonical paths, the most recent
// first, each once. The list is written in one atomic update of the profile.
class CRecentFileList
{
public:
    static constexpr int kMaxEntries = 4;

    explicit CRecentFileList(const QString& profilePath);

    const QStringList& Entries() const { return m_entries; }
    // Puts the file first (its canonical path) and saves the list. False, with the reason in
    // `error`, when the profile cannot be written (the list stays as it was on disk).
    bool Add(const QString& path, QString* error = nullptr);
    // Takes the file out (a failed open) and saves the list; false as Add.
    bool Remove(const QString& path, QString* error = nullptr);

    // The menu text of entry `index` (0-based): its number as the mnemonic, then the path
    // with "&" doubled, shortened in the middle to `maxChars`.
    static QString MenuText(int index, const QString& path, int maxChars = 60);
    // The path a file is kept under: canonical when it exists, else absolute and clean.
    static QString KeyPath(const QString& path);

private:
    bool Save(QString* error) const;

    QString m_profile;
    QStringList m_entries;
};
