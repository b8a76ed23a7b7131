/*
 * Sends a whole file as the payload: a four-byte length, the bytes, then the checksum. The file's
 * path is shared by all commands and guarded by a mutex; BuildPayload takes a copy of it, so the
 * lock is not held while the file is read.
 */
#include "comm/commands/LedZiKuCmdObj.h"

#include <QFile>
#include <mutex>

namespace {
std::mutex g_pathMutex;
// Call only with g_pathMutex held, since it hands out a reference to the shared string.
QString& Path()
{
    static QString path = QStringLiteral(":/ZIKU/197");
    return path;
}
} // namespace

QString CLedZiKuCmdObj::LibraryPath()
{
    std::lock_guard<std::mutex> lock(g_pathMutex);
    return Path();
}

void CLedZiKuCmdObj::SetLibraryPath(const QString& path)
{
    std::lock_guard<std::mutex> lock(g_pathMutex);
    Path() = path;
}

int CLedZiKuCmdObj::BuildPayload()
{
    CLedCmdObj::BuildPayload();
    QFile file(LibraryPath());
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray library = file.readAll();
    if (library.isEmpty() || !m_pData1.PutU32(uint32_t(library.size())) ||
        !m_pData1.PutBytes(library.constData(), library.size()))
        return 0;
    AppendChecksum();
    return m_pData1.Failed() ? 0 : 1;
}
