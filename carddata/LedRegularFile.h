#pragma once

#include <QString>

class QFile;

// Opens files named by a project (border pictures, content files) only when they are
// regular files, without blocking: a name that points at a FIFO, a device or a socket
// would otherwise hang the open, and with it the compile or the whole program.
class CLedRegularFile
{
public:
    // Opens `path` for reading into `file` (through a non-blocking, close-on-exec open
    // and fstat). False, with `file` closed, when the path is not a regular file or
    // cannot be opened.
    static bool Open(QFile& file, const QString& path);
    // Whether `path` names a readable regular file (looked up without opening it).
    static bool IsRegular(const QString& path);
};
