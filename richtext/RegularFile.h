#pragma once

#include <QString>

#include <memory>

class QFile;

// Opens files named by callers for reading, only when they are regular files: a name of a FIFO,
// a device or a folder is refused without ever waiting in open(), so no file name can hang the
// library.
class RegularFile
{
public:
    enum class Status
    {
        Ok,
        Missing,    // no such file
        NotRegular, // a FIFO, device, socket or folder
        Denied,     // exists but cannot be opened
    };

    // The opened file, or null with the reason in *status (when given).
    static std::unique_ptr<QFile> open(const QString& path, Status* status = nullptr);
};
