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
        // Read where it is installed: the data folder's copy overrides it key by key.
        if (rel.compare(QLatin1String("ScanMode.ini"), Qt::CaseInsensitive) == 0)
            continue;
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
    // One pass: replace what cannot stand in a file name and stop where the UTF-8 form would
    // pass 255 bytes, the file-name limit, on a character boundary.
    constexpr qsizetype kMaxBytes = 255;
    static const QString kReserved = QStringLiteral("/\\:*?\"<>|");
    QString out;
    out.reserve(qMin<qsizetype>(name.size(), kMaxBytes));
    qsizetype bytes = 0;
    bool onlyDots = true;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        const ushort u = c.unicode();
        const bool pair = c.isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate();
        // UTF-8 length; a lone surrogate is written as a replacement character (3 bytes).
        const qsizetype size = pair ? 4 : u < 0x80 ? 1 : u < 0x800 ? 2 : 3;
        if (bytes + size > kMaxBytes)
            break;
        bytes += size;
        if (pair) {
            out += c;
            out += name[++i];
        } else if (u < 0x20 || u == 0x7F || kReserved.contains(c)) {
            out += QLatin1Char('_');
        } else {
            out += c;
        }
        onlyDots = onlyDots && (c == QLatin1Char('.') || c == QLatin1Char(' '));
    }
    // Names made only of dots (".", "..") or of nothing would name a folder or no file at all.
    if (onlyDots)
        return QStringLiteral("_");
    return out;
}

bool FileExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo::exists(path);
}

bool SamePath(const QString& a, const QString& b)
{
    return !a.isEmpty() && !b.isEmpty() && QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}
