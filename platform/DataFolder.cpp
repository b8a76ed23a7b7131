#include "platform/DataFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

QString DataFolder()
{
    QString dir = qEnvironmentVariable("KORVELANTIS_HOME");
    if (dir.isEmpty()) {
        const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
        // The XDG rules ignore a relative XDG_DATA_HOME.
        const QString base = (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
                                 ? xdg
                                 : QDir::homePath() + QStringLiteral("/.local/share");
        dir = base + QStringLiteral("/Korvelantis");
    }
    dir = QDir::cleanPath(dir);
    QDir().mkpath(dir);
    return dir;
}

QString DataPath(const QString& relative)
{
    return DataFolder() + QLatin1Char('/') + relative;
}

void EnsureDataDefaults(const QString& shippedDir)
{
    const QDir source(shippedDir);
    if (!source.exists())
        return;
    const QString target = DataFolder();
    QDirIterator it(shippedDir, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        const QString rel = source.relativeFilePath(from);
        const QString to = target + QLatin1Char('/') + rel;
        if (QFileInfo::exists(to))
            continue;
        QDir().mkpath(QFileInfo(to).absolutePath());
        if (QFile::copy(from, to)) {
            // Shipped files are read-only; the copies are the user's to change.
            QFile::setPermissions(to,
                                  QFile::permissions(to) | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
    }
}

QString SafeFileName(const QString& name)
{
    static const QString kReserved = QStringLiteral("/\\:*?\"<>|");
    QString out;
    out.reserve(name.size());
    for (QChar c : name) {
        const ushort u = c.unicode();
        if (u < 0x20 || u == 0x7F || kReserved.contains(c))
            out += QLatin1Char('_');
        else
            out += c;
    }
    // Names made only of dots (".", "..") or of nothing would name a folder or no file at all.
    bool onlyDots = true;
    for (QChar c : out)
        onlyDots = onlyDots && (c == QLatin1Char('.') || c == QLatin1Char(' '));
    if (onlyDots)
        return QStringLiteral("_");
    // File names are limited to 255 bytes; cut on a character boundary.
    while (out.toUtf8().size() > 255) {
        out.chop(1);
        if (!out.isEmpty() && out.back().isHighSurrogate())
            out.chop(1);
    }
    return out;
}

bool FileExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo::exists(path);
}
