/*
 * Opens Qt's file pickers in a folder that StartFolder has first made or found.
 */
#include "forms/FileDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace FileDialogs {

QString StartFolder(const QString& folder)
{
    if (folder.isEmpty())
        return QDir::homePath();
    // Made absolute so that the climb below can follow its parents up to the root.
    QString path = QFileInfo(folder).absoluteFilePath();
    if (!QFileInfo(path).isDir())
        QDir().mkpath(path); // fails where a file has the name or the parent refuses
    // If /a exists but /a/b/c cannot be made, this tries /a/b and then stops at /a. A root is its
    // own parent, which ends the loop.
    while (!QFileInfo(path).isDir()) {
        const QString parent = QFileInfo(path).absolutePath();
        if (parent == path)
            return QDir::homePath();
        path = parent;
    }
    return path;
}

QString OpenFileName(QWidget* parent, const QString& title, const QString& folder, const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, title, StartFolder(folder), filter);
}

QStringList OpenFileNames(QWidget* parent, const QString& title, const QString& folder, const QString& filter)
{
    return QFileDialog::getOpenFileNames(parent, title, StartFolder(folder), filter);
}

} // namespace FileDialogs
