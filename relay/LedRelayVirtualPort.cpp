/*
 * Opens a pseudo-terminal, links its device into the folder and passes bytes both ways without
 * blocking. The constructor works on local descriptors and fills the members only after the link
 * exists, so any earlier failure leaves the port closed and Write does nothing. From then on the
 * notifier, which needs a running event loop, calls OnReadable for the other direction.
 */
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
    // The device must be granted and unlocked before the open below can succeed.
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0 ||
        ptsname_r(master, name, sizeof name) != 0) {
        if (master >= 0)
            close(master);
        return;
    }
    const int slave = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (slave < 0) {
        close(master);
        return;
    }
    // Raw mode stops echo and line-end translation: with echo on, modem data written to the master
    // would come back as if the program had sent it.
    termios t;
    if (tcgetattr(slave, &t) == 0) {
        cfmakeraw(&t);
        tcsetattr(slave, TCSANOW, &t);
    }
    // OnReadable reads until an error, so a blocking master would stall the event loop there.
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    const QString link = QDir(folder).filePath(terminalId);
    // QFile::link does not replace an existing name, so a leftover link would make it fail.
    QFile::remove(link);
    if (!QFile::link(QString::fromLocal8Bit(name), link)) {
        close(slave);
        close(master);
        return;
    }
    m_master = master;
    m_keepSlave = slave;
    m_link = link;
    m_notifier = new QSocketNotifier(m_master, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &CLedRelayVirtualPort::OnReadable);
}

CLedRelayVirtualPort::~CLedRelayVirtualPort()
{
    // The notifier goes first, so it never watches a closed descriptor.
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
    // A write may be partial: of 100 bytes with room for 60, the first call takes 60, the next
    // fails, and DataDropped reports 40.
    while (m_master >= 0 && done < data.size()) {
        const ssize_t n = write(m_master, data.constData() + done, size_t(data.size() - done));
        if (n > 0) {
            done += n;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            emit DataDropped(data.size() - done);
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
