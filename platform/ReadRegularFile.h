#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Reading a file whose name came from outside (a project, a play list, a setting) without
// letting that name hang or flood the program: the file is opened without blocking, so a
// FIFO with no writer or a device cannot stop the open, and it is read only when it is a
// regular file of at most `maxBytes` bytes.

// Default bound on what is read: larger than any picture, animation or play-list file.
constexpr qint64 kMaxRegularFileBytes = qint64(512) * 1024 * 1024;

// The whole file in `bytes`. False, with `bytes` empty and a sentence in `error` (when given)
// naming the file and the reason, when it is missing, not a regular file (a folder, FIFO,
// socket or device), larger than `maxBytes`, or cannot be read.
bool ReadRegularFile(const QString& path, QByteArray& bytes, QString* error = nullptr,
                     qint64 maxBytes = kMaxRegularFileBytes);

// The file's first image, read by QImageReader from the bytes (format from the content,
// else from the file's suffix). False, with `image` null and `error` set, when the file
// cannot be read as above or holds no image the reader knows.
bool ReadRegularImage(const QString& path, QImage& image, QString* error = nullptr,
                      qint64 maxBytes = kMaxRegularFileBytes);
