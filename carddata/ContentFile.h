#pragma once

#include <QByteArray>
#include <QString>

// Reads the content files that projects name. A path from a project may point anywhere, so
// only regular files are read: the file is opened without blocking (a FIFO or device never
// hangs the caller), checked with fstat, and read whole into memory, where it is decoded.
class CContentFile
{
public:
    // Largest file read (pictures, documents, animated-text files).
    static constexpr qint64 kMaxSize = qint64(256) << 20;

    // The bytes of a regular file; false with a reason (naming the file) otherwise.
    static bool ReadRegular(const QString& path, QByteArray* bytes, QString* error);
    // Whether the path names a readable regular file (looked up without opening it).
    static bool IsRegular(const QString& path, QString* error = nullptr);
};
