#pragma once

#include "model/UsbExportResult.h"

#include <QByteArray>
#include <QString>

class CLedCardBuffer;

// The file operations of the USB folder export, each checked: a file is written in full
// or not at all, a folder is created or the failure is named, and a finished tree is
// moved into place as a whole.
class CLedUsbExportFiles
{
public:
    // Writes the bytes to `path`, replacing a file there; the file is complete or absent.
    static tagUsbExportResult WriteFile(const QString& path, const QByteArray& bytes);
    // Writes a compiled buffer, or reports its refusal (naming `path`) when it failed.
    static tagUsbExportResult WriteBuffer(const QString& path, const CLedCardBuffer& buffer);
    // Creates the folder `path` (its parent must exist); an existing folder is fine.
    static tagUsbExportResult MakeFolder(const QString& path);

    // A tree is built in a new folder beside its target and moved into place when it is
    // complete. The folder for a tree to be installed at `target`: the target itself when
    // it is a link to a folder, so the tree lands where the link points. Empty (with the
    // reason in `failure`) when something other than a folder stands there.
    static QString ResolveTarget(const QString& target, tagUsbExportResult& failure);
    // Creates the new, empty folder in which the tree for `target` is built, beside it.
    // Empty (with the reason in `failure`) when it cannot be created.
    static QString MakeStage(const QString& target, tagUsbExportResult& failure);
    // Removes a tree that was not installed.
    static void RemoveTree(const QString& stage);
    // Moves the finished tree `stage` to `target`, replacing a folder there. On failure the
    // target is as it was.
    static tagUsbExportResult Install(const QString& stage, const QString& target);
    // A result that names paths inside `stage` as the paths they stand for inside `target`.
    static tagUsbExportResult Relocate(tagUsbExportResult result, const QString& stage,
                                       const QString& target);
};
