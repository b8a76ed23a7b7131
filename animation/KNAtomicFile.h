#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>

// Writes a file so that it either appears whole or not at all: the bytes go to a new temporary file
// in the target's folder, which replaces the target only after every write, the flush to disk and
// the close succeeded; then the folder is synced. On any failure the temporary file is removed and
// an existing target stays as it was (a full disk is a failure, never a short file).
class CKNAtomicFile
{
public:
    explicit CKNAtomicFile(const QString& path);
    ~CKNAtomicFile();
    CKNAtomicFile(const CKNAtomicFile&) = delete;
    CKNAtomicFile& operator=(const CKNAtomicFile&) = delete;

    // Creates the temporary file; false when it cannot be made.
    bool Open();
    // Appends bytes; false (and every later call fails) when not all could be written.
    bool Write(const void* data, size_t size);
    // Replaces the target with what was written; false when anything failed (nothing replaced).
    bool Commit();
    // Removes the temporary file; the target is not touched.
    void Discard();

private:
    QByteArray m_target;
    QByteArray m_temp;
    int m_fd = -1;
    bool m_failed = false;
};
