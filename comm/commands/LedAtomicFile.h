#pragma once

#include <QString>
#include <cstdint>

// A file written under a temporary name beside its final one and renamed into place only
// when every byte was written and reached the disk: a full drive, a size limit or an I/O
// error leaves the old file as it was and no temporary file behind. Every write is
// checked, the data are synced before the rename and the folder after it.
class CLedAtomicFile
{
public:
    explicit CLedAtomicFile(const QString& path) : m_path(path) {}
    ~CLedAtomicFile(); // abandons a file that was not committed
    CLedAtomicFile(const CLedAtomicFile&) = delete;
    CLedAtomicFile& operator=(const CLedAtomicFile&) = delete;

    // Creates the temporary file; false when it cannot be made.
    bool Open();
    // Writes all bytes; false (and the file is abandoned) on any failure.
    bool Write(const char* data, qint64 length);
    // Syncs, closes and renames into place; false (the old file kept) on any failure.
    bool Commit();

private:
    void Abandon();

    QString m_path;
    QByteArray m_temp;
    int m_fd = -1;
    bool m_failed = false;
};
