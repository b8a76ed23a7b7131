/*
 * Locates the settings profile in the data folder and the shipped files relative to the
 * executable.
 */
#include "shell/ProfileFile.h"

#include "platform/DataFolder.h"

#include <QCoreApplication>
#include <QDir>

QString ProfilePath()
{
    return DataPath(QStringLiteral("Profile.ini"));
}

QString ShippedDataDir()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/korvelantis"));
}
