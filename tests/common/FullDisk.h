#pragma once
// A folder whose file system has no room left, for the writers' tests: a small tmpfs mounted
// over the folder in a mount namespace of the calling thread and filled up, where the test
// may mount one; else a stand-in, a file-size limit of nothing, under which every write to a
// file fails as on a full disk. Files placed in the folder before Fill() stay readable.

#include <QDir>
#include <QFile>
#include <QString>
#include <csignal>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

class FullDisk
{
public:
    // Mounts the small file system over `folder` (an empty folder of the test's own).
    explicit FullDisk(const QString& folder) : m_folder(folder)
    {
        const QByteArray path = QFile::encodeName(folder);
        // The thread's own mount namespace, whose mounts never reach the rest of the system.
        if (::unshare(CLONE_NEWNS) == 0 &&
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
            ::mount("tmpfs", path.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k,mode=0700") == 0)
            m_mounted = true;
    }

    ~FullDisk()
    {
        if (m_limited) {
            ::setrlimit(RLIMIT_FSIZE, &m_oldLimit);
            std::signal(SIGXFSZ, m_oldHandler);
        }
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
    }

    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    // Takes the last of the room: a filler file on the tmpfs, or the stand-in's limit.
    void Fill()
    {
        if (m_mounted) {
            QFile filler(QDir(m_folder).filePath(QStringLiteral(".filler")));
            if (filler.open(QIODevice::WriteOnly)) {
                const QByteArray block(4096, 'x');
                while (filler.write(block) == block.size() && filler.flush()) {
                }
                // The last partial block, byte by byte.
                while (filler.write("x", 1) == 1 && filler.flush()) {
                }
            }
            return;
        }
        ::getrlimit(RLIMIT_FSIZE, &m_oldLimit);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit none = m_oldLimit;
        none.rlim_cur = 0;
        ::setrlimit(RLIMIT_FSIZE, &none);
        m_limited = true;
    }

    // Whether a real file system was mounted (else the stand-in fails the writes).
    bool IsMounted() const { return m_mounted; }

private:
    QString m_folder;
    bool m_mounted = false;
    bool m_limited = false;
    rlimit m_oldLimit{};
    void (*m_oldHandler)(int) = SIG_DFL;
};
