#include "relay/LedRelayVirtualPort.h"

#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

CLedRelayVirtualPort::CLedRelayVirtualPort(const QString& folder, const QString& terminalId, QObject* parent)
    : QObject(parent)
{
    // The terminal id was checked to be letters, digits, '-' and '_' before it got here.
    if (!QDir().mkpath(folder))
        return;
    int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    char name[128];
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0 ||
        ptsname_r(master, name, sizeof name) != 0) {
        if (master >= 0)
            close(master);
        qWarning("relay: no pseudo-terminal for a terminal");
        return;
    }
    m_keepSlave = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    termios t;
    if (m_keepSlave >= 0 && tcgetattr(m_keepSlave, &t) == 0) {
        cfmakeraw(&t);
        tcsetattr(m_keepSlave, TCSANOW, &t);
    }
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    m_master = master;
    m_link = QDir(folder).filePath(terminalId);
    QFile::remove(m_link);
    if (!QFile::link(QString::fromLocal8Bit(name), m_link))
        qWarning("relay: cannot link a pseudo-terminal into the port folder");
    m_notifier = new QSocketNotifier(m_master, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &CLedRelayVirtualPort::OnReadable);
}

CLedRelayVirtualPort::~CLedRelayVirtualPort()
{
    delete m_notifier;
    if (!m_link.isEmpty())
        QFile::remove(m_link);
    if (m_master >= 0)
        close(m_master);
    if (m_keepSlave >= 0)
        close(m_keepSlave);
}

void CLedRelayVirtualPort::Write(const QByteArray& data)
{
    qsizetype done = 0;
    while (m_master >= 0 && done < data.size()) {
        const ssize_t n = write(m_master, data.constData() + done, size_t(data.size() - done));
        if (n > 0) {
            done += n;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            qWarning("relay: %lld byte(s) for a virtual port did not fit its line and were dropped",
                     qlonglong(data.size() - done));
            return;
        }
    }
}

void CLedRelayVirtualPort::OnReadable()
{
    char buf[1492];
    for (;;) {
        const ssize_t n = read(m_master, buf, sizeof buf);
        if (n > 0) {
            emit DataFromProgram(QByteArray(buf, int(n)));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break; // EAGAIN, or EIO while nobody holds the other end
    }
}
