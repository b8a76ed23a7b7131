#pragma once

#include <QIODevice>
#include <QString>

// Replaces a file in full or not at all. The bytes go to a temporary file beside the
// target; commit() syncs it, renames it over the target and syncs the folder, so the
// target holds either its old contents or all of the new ones, also after a crash.
//
// Every write is checked: a full disk, a file-size limit or an I/O error makes that
// write and every later one fail (write() returns -1), and commit() then removes the
// temporary file, leaves the old file as it was and returns false. errorString() says
// why. A file that is never committed (cancelWriting(), close() or destruction) is
// abandoned the same way.
//
// Used like QSaveFile: open(QIODevice::WriteOnly), write(), commit(). The new file
// keeps the permissions of the file it replaces; a new file gets 0666 less the umask.
// A symbolic link is followed: its target is replaced and the link stays.
class CAtomicFile : public QIODevice
{
public:
    explicit CAtomicFile(const QString& path, QObject* parent = nullptr);
    ~CAtomicFile() override;
    CAtomicFile(const CAtomicFile&) = delete;
    CAtomicFile& operator=(const CAtomicFile&) = delete;

    // The file to be replaced.
    QString fileName() const { return m_path; }

    // Only WriteOnly (with Truncate or Text, which change nothing) is accepted.
    bool open(OpenMode mode) override;
    bool isSequential() const override { return true; }

    // Syncs, renames over the target and syncs the folder. False when anything failed,
    // now or in an earlier write; the target is then untouched.
    bool commit();
    // Abandons the new contents; the target stays as it was.
    void cancelWriting();
    // Same as cancelWriting(): only commit() replaces the target.
    void close() override;

    // True once a write has failed; commit() will refuse.
    bool hasWriteError() const { return m_failed; }

    // Whether a file name is that of a temporary file of this class: ".<name>.<tag>", the tag
    // a 32-bit number in base 36.
    static bool IsTemporaryName(const QString& fileName);
    // Removes the temporary files that saves killed before their commit left in `folder` (not
    // in its subfolders). A temporary that a save still writes is locked and stays. Returns
    // the number removed.
    static int RemoveStaleTemporaries(const QString& folder);

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    void fail(const QString& what, int err);
    void abandon();
    // Abandons the file and reports `what` (or the earlier write error when empty).
    bool giveUp(const QString& what = QString(), int err = 0);

    QString m_path;     // as given
    QString m_target;   // the file actually replaced (a link's target)
    QString m_tempPath; // the temporary file while open
    int m_fd = -1;
    bool m_failed = false;
};
