#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The program's open-file dialogs. An open dialog starts in a folder with no file name typed:
// Qt's dialog offers the last part of a start path that is no folder as the name ("Document"
// for a data folder's Document folder not made yet), so the start folder is made when missing,
// and when it cannot be made the dialog starts in its nearest existing parent. A save dialog may
// propose a file's own name; it starts at that path as given.
namespace FileDialogs {

// The folder an open dialog starts in for `folder` (made when missing; else the nearest
// existing parent; the home folder when none exists).
QString StartFolder(const QString& folder);
// An open dialog for one file, or for several; empty when cancelled.
QString OpenFileName(QWidget* parent, const QString& title, const QString& folder, const QString& filter);
QStringList OpenFileNames(QWidget* parent, const QString& title, const QString& folder,
                          const QString& filter);

} // namespace FileDialogs
