/*
 * Does the disk work of a folder export and reports each failure with a path and a reason. The
 * calls belong in this order: ResolveTarget, MakeStage, the writers filling the stage, then
 * Install, or RemoveTree when the export is given up. Stages and set-aside trees are siblings of
 * the target, so they can take its place by a rename. Their tagged names are how RemoveStaleTrees
 * finds them after a killed run. Relocate turns stage paths in a result into target paths.
 */
#include "model/LedUsbExportFiles.h"

#include "carddata/LedCardBuffer.h"
#include "platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

QString ErrnoText(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

// Uses lstat, which does not follow links, so a link that points nowhere still counts as existing.
// Any lstat error reads as absent.
bool Exists(const QString& path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// A name beside `path` that nothing uses yet: ".<name>.<tag>-<random>".
QString FreshSibling(const QString& path, const char* tag)
{
    const QFileInfo info(path);
    for (;;) {
        // For "/media/LED" and the tag "new" this gives a name like "/media/.LED.new-1x9k2", the
        // number being in base 36. The name is only checked, not reserved, so the caller must cope
        // with someone else taking it first.
        const QString candidate =
            info.absolutePath() + QStringLiteral("/.%1.%2-%3")
                                      .arg(info.fileName(), QLatin1String(tag))
                                      .arg(QRandomGenerator::global()->generate(), 0, 36);
        if (!Exists(candidate))
            return candidate;
    }
}

bool Rename(const QString& from, const QString& to)
{
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// Test state shared by every Install in the process; it stays until SetInstallTestHooks is called
// again.
CLedUsbExportFiles::StepHook g_stepHook = nullptr;
bool g_swap = true;

void Step(const char* step)
{
    if (g_stepHook)
        g_stepHook(step);
}

// Swaps two existing paths in one step. False with errno set; EINVAL (or ENOSYS, ENOTSUP)
// when the file system cannot.
bool Exchange(const QString& a, const QString& b)
{
    if (!g_swap) {
        // The same error as from a file system without the swap, so Install takes its fallback
        // path.
        errno = EINVAL;
        return false;
    }
    return ::renameat2(AT_FDCWD, QFile::encodeName(a).constData(), AT_FDCWD, QFile::encodeName(b).constData(),
                       RENAME_EXCHANGE) == 0;
}

} // namespace

tagUsbExportResult CLedUsbExportFiles::WriteFile(const QString& path, const QByteArray& bytes)
{
    // Unbuffered: a full disk or a size limit fails the write that meets it.
    CAtomicFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return tagUsbExportResult::Failure(path, file.errorString());
    // The order of the two tests matters: commit runs only once all bytes were taken, so a short
    // write is never committed.
    if (file.write(bytes) != bytes.size() || !file.commit())
        return tagUsbExportResult::Failure(path, file.errorString());
    return {};
}

tagUsbExportResult CLedUsbExportFiles::WriteBuffer(const QString& path, const CLedCardBuffer& buffer)
{
    tagUsbExportResult result;
    // The reason is the buffer's own text if it has one, then the size limit, then the bare status
    // number. With a limit of 1000 the second reads "the data pass 1000 bytes".
    if (buffer.Failed()) {
        QString reason = buffer.StatusText();
        if (reason.isEmpty() && buffer.Status() == CLedCardBuffer::kStatusDataTooLarge)
            reason = QStringLiteral("the data pass %1 bytes").arg(buffer.Limit());
        else if (reason.isEmpty())
            reason = QStringLiteral("the data could not be compiled (status %1)").arg(buffer.Status());
        result = tagUsbExportResult::Failure(path, reason);
    } else {
        result = WriteFile(path, buffer.Data());
    }
    // Set after both branches, because each of them assigns the whole result. A refused buffer
    // thus still delivers its warnings.
    result.warnings = buffer.Warnings();
    return result;
}

tagUsbExportResult CLedUsbExportFiles::MakeFolder(const QString& path)
{
    if (::mkdir(QFile::encodeName(path).constData(), 0777) == 0)
        return {};
    // Saved at once, since the calls that follow may change errno.
    const int err = errno;
    if (err == EEXIST && QFileInfo(path).isDir())
        return {};
    return tagUsbExportResult::Failure(path,
                                       QStringLiteral("cannot create the folder: %1").arg(ErrnoText(err)));
}

QString CLedUsbExportFiles::ResolveTarget(const QString& target, tagUsbExportResult& failure)
{
    const QFileInfo info(target);
    QString resolved = QFileInfo(target).absoluteFilePath();
    // With "/media/LED" linking to "/data/led" the result is "/data/led", and the stage is then
    // made in "/data". Renaming onto the link itself would replace the link and not the folder
    // behind it.
    if (info.isSymLink())
        resolved = info.symLinkTarget();
    // A missing target is fine, as Install then simply renames the stage.
    if (!Exists(resolved) || QFileInfo(resolved).isDir())
        return resolved;
    failure =
        tagUsbExportResult::Failure(target, QStringLiteral("something other than a folder stands there"));
    return QString();
}

// A null hook with the default swap restores normal behaviour.
void CLedUsbExportFiles::SetInstallTestHooks(StepHook hook, bool swap)
{
    g_stepHook = hook;
    g_swap = swap;
}

int CLedUsbExportFiles::RemoveStaleTrees(const QString& target)
{
    const QFileInfo info(target);
    const QDir folder(info.absolutePath());
    const QString name = info.fileName();
    int count = 0;
    // Newest first, so the first old tree met is the latest one. Hidden is needed because the
    // names start with a dot, and links are left out so that only real folders are handled.
    const QStringList entries =
        folder.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Time);
    for (const QString& entry : entries) {
        // The full prefix is compared: for "LED", ".LED.new-4f" matches but ".LED2.new-4f" does
        // not.
        const bool isNew = entry.startsWith(QStringLiteral(".%1.new-").arg(name));
        const bool isOld = entry.startsWith(QStringLiteral(".%1.old-").arg(name));
        if (!isNew && !isOld)
            continue;
        const QString path = folder.filePath(entry);
        // Once a tree has been put back the target exists, so any older set-aside trees are
        // removed.
        if (isOld && !Exists(target) && Rename(path, target)) {
            ++count; // the newest old tree is the one the killed export set aside
            continue;
        }
        if (QDir(path).removeRecursively())
            ++count;
    }
    return count;
}

QString CLedUsbExportFiles::MakeStage(const QString& target, tagUsbExportResult& failure)
{
    // Removes every ".new-" folder for this target, including one still being filled, so only one
    // export to a target may run at a time.
    RemoveStaleTrees(target);
    for (;;) {
        const QString stage = FreshSibling(target, "new");
        if (::mkdir(QFile::encodeName(stage).constData(), 0777) == 0)
            return stage;
        const int err = errno;
        // EEXIST means the name was taken between the check and mkdir, so another name is tried.
        // Any other error would recur and ends the loop.
        if (err != EEXIST) {
            failure = tagUsbExportResult::Failure(target,
                                                  QStringLiteral("cannot create a folder in %1: %2")
                                                      .arg(QFileInfo(target).absolutePath(), ErrnoText(err)));
            return QString();
        }
    }
}

void CLedUsbExportFiles::RemoveTree(const QString& stage)
{
    // The outcome is not reported; whatever remains keeps its ".new-" name and is met again by
    // RemoveStaleTrees.
    QDir(stage).removeRecursively();
}

tagUsbExportResult CLedUsbExportFiles::Install(const QString& stage, const QString& target)
{
    if (!Exists(target)) {
        if (Rename(stage, target))
            return {};
        const int err = errno;
        return tagUsbExportResult::Failure(
            target, QStringLiteral("cannot move the new folder into place: %1").arg(ErrnoText(err)));
    }
    // Both trees swap names in one step; the old one, now under the stage's name, then goes.
    if (Exchange(stage, target)) {
        Step("swapped");
        tagUsbExportResult result;
        // The new tree is already in place here, so a leftover old one is a warning and not a
        // failure.
        if (!QDir(stage).removeRecursively())
            result.warnings << QStringLiteral("the earlier folder could not be removed: %1").arg(stage);
        return result;
    }
    // errno is still the one from Exchange, so no call may be put in between. EACCES, for example,
    // ends here, while EINVAL goes on to the two renames.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
        const int err = errno;
        return tagUsbExportResult::Failure(
            target, QStringLiteral("cannot replace the folder: %1").arg(ErrnoText(err)));
    }
    // No swap on this file system: the old tree steps aside, the new one takes its name, and
    // only then the old one goes.
    const QString old = FreshSibling(target, "old");
    // If this fails the target has not moved and there is nothing to undo.
    if (!Rename(target, old)) {
        const int err = errno;
        return tagUsbExportResult::Failure(
            target, QStringLiteral("cannot replace the folder: %1").arg(ErrnoText(err)));
    }
    Step("aside");
    if (!Rename(stage, target)) {
        const int err = errno;
        // Puts the old tree back under its name. The error was saved first because this rename can
        // overwrite errno.
        Rename(old, target);
        return tagUsbExportResult::Failure(
            target, QStringLiteral("cannot replace the folder: %1").arg(ErrnoText(err)));
    }
    tagUsbExportResult result;
    if (!QDir(old).removeRecursively())
        result.warnings << QStringLiteral("the earlier folder could not be removed: %1").arg(old);
    return result;
}

tagUsbExportResult CLedUsbExportFiles::Relocate(tagUsbExportResult result, const QString& stage,
                                                const QString& target)
{
    // With the stage "/media/.LED.new-4f", the path "/media/.LED.new-4f/a.txt" becomes
    // "/media/LED/a.txt". This is plain text replacement, so the stage must be spelled exactly as
    // it was when the paths were built.
    result.strPath.replace(stage, target);
    result.strReason.replace(stage, target);
    for (QString& w : result.warnings)
        w.replace(stage, target);
    return result;
}
