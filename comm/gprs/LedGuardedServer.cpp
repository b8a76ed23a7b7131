/*
 * Listens on a TCP address and turns accepted descriptors into sockets for the receiver of
 * Connected. Listen opens the descriptor and a notifier; the notifier calls OnReadable, which
 * accepts in batches and passes each descriptor to Admit, where the guard grants or refuses a
 * ticket. When accept fails for want of resources, Pause switches the notifier off and the
 * single-shot timer switches it on again. The descriptor, notifier and port belong together:
 * Listen sets them once bind and listen have succeeded, and Close resets them.
 */
#include "comm/gprs/LedGuardedServer.h"

#include "comm/gprs/LedConnectionGuard.h"
#include "comm/gprs/LedConnectionTicket.h"

#include <QHostAddress>
#include <QSocketNotifier>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
constexpr int kFirstBackoffMs = 10;
constexpr int kMaxBackoffMs = 1000;
// Connections taken in one turn of the event loop, so that a flood does not starve the rest.
constexpr int kAcceptBatch = 64;
} // namespace

CLedGuardedServer::CLedGuardedServer(CLedConnectionGuard* guard, const char* logName, QObject* parent)
    : QObject(parent), m_guard(guard), m_logName(logName), m_backoffMs(kFirstBackoffMs)
{
    m_resume = new QTimer(this);
    m_resume->setSingleShot(true);
    // Calling OnReadable directly tries the backlog at once; if accept still fails for the same
    // reason, Pause runs again with the longer wait.
    connect(m_resume, &QTimer::timeout, this, [this] {
        if (m_notifier) {
            m_notifier->setEnabled(true);
            OnReadable();
        }
    });
}

CLedGuardedServer::~CLedGuardedServer()
{
    Close();
}

bool CLedGuardedServer::Listen(const QHostAddress& address, int port)
{
    // The old listener goes first, so a Listen that fails leaves the object not listening, with
    // port 0.
    Close();
    sockaddr_storage ss{};
    socklen_t len = 0;
    bool v4 = false;
    const quint32 ip4 = address.toIPv4Address(&v4);
    if (address.protocol() == QAbstractSocket::IPv4Protocol && v4) {
        auto* a = reinterpret_cast<sockaddr_in*>(&ss);
        a->sin_family = AF_INET;
        // toIPv4Address gives host byte order and needs htonl; the IPv6 bytes below are already in
        // network order and are copied as they are.
        a->sin_addr.s_addr = htonl(ip4);
        a->sin_port = htons(uint16_t(port));
        len = sizeof *a;
    } else if (address.protocol() == QAbstractSocket::IPv6Protocol) {
        auto* a = reinterpret_cast<sockaddr_in6*>(&ss);
        a->sin6_family = AF_INET6;
        const Q_IPV6ADDR ip6 = address.toIPv6Address();
        std::memcpy(&a->sin6_addr, &ip6, sizeof ip6);
        a->sin6_port = htons(uint16_t(port));
        if (!address.scopeId().isEmpty())
            a->sin6_scope_id = if_nametoindex(address.scopeId().toLatin1().constData());
        len = sizeof *a;
    } else {
        return false;
    }
    const int fd = socket(ss.ss_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    const int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    // With V6ONLY an IPv6 listener takes no IPv4 connections, so an IPv4 listener can hold the
    // same port beside it.
    if (ss.ss_family == AF_INET6)
        setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &one, sizeof one);
    if (bind(fd, reinterpret_cast<sockaddr*>(&ss), len) != 0 || listen(fd, kBacklog) != 0) {
        ::close(fd);
        return false;
    }
    // Port 0 lets the system choose, so the real port is read back from the bound descriptor.
    sockaddr_storage bound{};
    socklen_t blen = sizeof bound;
    getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &blen);
    m_port = ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port
                                               : reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
    m_fd = fd;
    m_backoffMs = kFirstBackoffMs;
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &CLedGuardedServer::OnReadable);
    return true;
}

void CLedGuardedServer::Close()
{
    m_resume->stop();
    // The notifier must go before its descriptor is closed, or it would watch a number the system
    // may give to another file.
    delete m_notifier;
    m_notifier = nullptr;
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_port = 0;
}

void CLedGuardedServer::OnReadable()
{
    // m_fd is tested on each turn because a receiver of Connected may call Close while the batch
    // is running.
    for (int i = 0; i < kAcceptBatch && m_fd >= 0; ++i) {
        const int fd = accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd >= 0) {
            m_backoffMs = kFirstBackoffMs;
            Admit(fd);
            continue;
        }
        switch (errno) {
        case EINTR:
        // The connection went away before it was taken, or its network did: the next one.
        case ECONNABORTED:
        case EPROTO:
        case ENETDOWN:
        case ENOPROTOOPT:
        case EHOSTDOWN:
        case ENONET:
        case EHOSTUNREACH:
        case ENETUNREACH:
        // These failures concern one connection, not the listener. Each still uses up one of the
        // 64 turns, so a run of them cannot hold the event loop.
        case EPERM: continue;
        case EAGAIN:
#if EWOULDBLOCK != EAGAIN
        case EWOULDBLOCK:
#endif
            return;
        case EMFILE:
        case ENFILE:
        case ENOBUFS:
        case ENOMEM: Pause("out of descriptors or memory"); return;
        default: Pause("accept failed"); return;
        }
    }
}

void CLedGuardedServer::Pause(const char* why)
{
    // The listening socket stays readable while the connection waits in the backlog, so the
    // listener is not watched until the wait is over.
    if (m_notifier)
        m_notifier->setEnabled(false);
    int64_t events = 0, total = 0;
    if (m_errorLog.Count(1, events, total))
        qWarning("%s: %lld connection(s) could not be accepted (%s); accepting again after a pause",
                 m_logName, qlonglong(events), why);
    m_resume->start(m_backoffMs);
    // The waits run 10, 20, 40, 80, 160, 320, 640 and then 1000 ms, since 1280 is cut to the
    // maximum.
    m_backoffMs = std::min(m_backoffMs * 2, kMaxBackoffMs);
}

void CLedGuardedServer::Admit(int descriptor)
{
    sockaddr_storage ss{};
    socklen_t len = sizeof ss;
    QHostAddress peer;
    if (getpeername(descriptor, reinterpret_cast<sockaddr*>(&ss), &len) == 0)
        peer.setAddress(reinterpret_cast<const sockaddr*>(&ss));
    // If the peer's address cannot be read, peer stays null and the connection is refused without
    // asking the guard.
    CLedConnectionTicket* ticket = peer.isNull() ? nullptr : m_guard->Admit(peer);
    if (!ticket) {
        ::close(descriptor);
        return;
    }
    QTcpSocket* socket = MakeSocket(descriptor);
    if (!socket) {
        // There is no socket to own the ticket yet, so it has to be deleted here.
        delete ticket;
        ::close(descriptor);
        return;
    }
    // As a child of the socket, the ticket is deleted with it, however the connection ends.
    ticket->setParent(socket);
    // The limit is set before Connected so that it already holds when the receiver starts to read.
    socket->setReadBufferSize(m_readBufferBytes);
    emit Connected(socket);
}

QTcpSocket* CLedGuardedServer::MakeSocket(qintptr descriptor)
{
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return nullptr;
    }
    return socket;
}
