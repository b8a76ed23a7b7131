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
    // Empty (with the reason in `failure`) when it cannot be created. Clears up after an
    // earlier export that was killed first (RemoveStaleTrees).
    static QString MakeStage(const QString& target, tagUsbExportResult& failure);
    // What a killed export left beside `target`: a tree being built (".<name>.new-*") is
    // removed; an old tree set aside (".<name>.old-*") is put back when `target` is missing
    // (it was killed between its two renames), else removed. Returns the number of trees
    // removed or put back.
    static int RemoveStaleTrees(const QString& target);
    // Removes a tree that was not installed.
    static void RemoveTree(const QString& stage);
    // Moves the finished tree `stage` to `target`, replacing a folder there: both are swapped
    // in one step (renameat2 with RENAME_EXCHANGE), so that `target` is always a whole tree,
    // and the old tree is then removed. Where the file system cannot swap (FAT drives), the
    // old tree steps aside as ".<name>.old-*" first; a kill between the two renames leaves it
    // there for RemoveStaleTrees to put back. On failure the target is as it was.
    static tagUsbExportResult Install(const QString& stage, const QString& target);

    // Tests: `hook` is called with "swapped" after the swap, with "aside" between the two
    // renames of the fallback; `swap` false makes the swap refused as on FAT.
    using StepHook = void (*)(const char* step);
    static void SetInstallTestHooks(StepHook hook, bool swap = true);
    // A result that names paths inside `stage` as the paths they stand for inside `target`.
    static tagUsbExportResult Relocate(tagUsbExportResult result, const QString& stage,
                                       const QString& target);
};
