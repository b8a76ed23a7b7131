/*
 * Keeps a short list of project paths in step with a section of the profile. The constructor loads
 * it; Add and Remove change the list in memory first and then have Save write every key. KeyPath
 * gives different spellings of one file the same entry.
 */
#include "shell/RecentFileList.h"

#include "platform/IniFile.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kSection = QStringLiteral("Recent File List");

QString KeyOf(int i)
{
    return QStringLiteral("File%1").arg(i + 1);
}

} // namespace

CRecentFileList::CRecentFileList(const QString& profilePath) : m_profile(profilePath)
{
    for (int i = 0; i < kMaxEntries; ++i) {
        const QString path = GetPrivateProfileString(kSection, KeyOf(i), QString(), m_profile);
        // Skips gaps and repeats in the stored keys, so the list in memory is compact; the next
        // Save renumbers it.
        if (!path.isEmpty() && !m_entries.contains(path))
            m_entries << path;
    }
}

QString CRecentFileList::KeyPath(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

bool CRecentFileList::Add(const QString& path, QString* error)
{
    if (path.isEmpty())
        return true;
    const QString key = KeyPath(path);
    // A file already listed moves to the front instead of appearing twice.
    m_entries.removeAll(key);
    m_entries.prepend(key);
    while (m_entries.size() > kMaxEntries)
        m_entries.removeLast();
    return Save(error);
}

bool CRecentFileList::Remove(const QString& path, QString* error)
{
    const QString key = KeyPath(path);
    // The path as given is tried only if its key matched nothing: a stored entry can differ from
    // today's key, for instance once the file is gone and no longer resolves.
    if (m_entries.removeAll(key) == 0 && m_entries.removeAll(path) == 0)
        return true;
    return Save(error);
}

bool CRecentFileList::Save(QString* error) const
{
    // Every key in one rewrite of the profile: a kill at any moment leaves the old list or
    // the new one.
    CIniFile ini(m_profile);
    for (int i = 0; i < kMaxEntries; ++i) {
        if (i < m_entries.size())
            ini.SetString(kSection, KeyOf(i), m_entries[i]);
        else
            ini.RemoveKey(kSection, KeyOf(i));
    }
    if (ini.Save())
        return true;
    if (error)
        *error = ini.ErrorString();
    return false;
}

QString CRecentFileList::MenuText(int index, const QString& path, int maxChars)
{
    QString shown = QDir::toNativeSeparators(path);
    if (maxChars > 3 && shown.size() > maxChars) {
        const int keep = maxChars - 3;
        // The end of the path gets about two thirds: for 60 characters, 19 from the start, 3 dots
        // and 38 from the end.
        const int tail = keep - keep / 3;
        shown = shown.left(keep - tail) + QStringLiteral("...") + shown.right(tail);
    }
    // Doubled after shortening, so the cut cannot split a pair and the limit counts visible
    // characters.
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return QStringLiteral("&%1 %2").arg(index + 1).arg(shown);
}
