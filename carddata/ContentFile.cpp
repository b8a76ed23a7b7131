/*
 * Checks and reads content files through the shared regular-file helpers, capping reads at
 * kMaxSize (256 MiB); ReadRegular needs a non-null bytes pointer, since it dereferences it.
 */
#include "carddata/ContentFile.h"

#include "carddata/LedRegularFile.h"
#include "platform/ReadRegularFile.h"

bool CContentFile::IsRegular(const QString& path, QString* error)
{
    if (CLedRegularFile::IsRegular(path))
        return true;
    if (error)
        *error = path.isEmpty() ? QStringLiteral("no file name")
                                : QStringLiteral("%1: not a readable regular file").arg(path);
    return false;
}

bool CContentFile::ReadRegular(const QString& path, QByteArray* bytes, QString* error)
{
    return ReadRegularFile(path, *bytes, error, kMaxSize);
}
