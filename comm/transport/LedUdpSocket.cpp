/*
 * Sends datagrams to one resolved destination and receives only those that pass a sender check.
 * Open sets the destination and broadcast mode that all later calls rely on; both receive methods
 * share one loop, which differs only in whether the sender's address is checked. In broadcast mode
 * the first accepted sender is remembered and narrows later checks until the socket is closed or
 * reopened. Waits share the caller's deadline and the stop token.
 */
#include "comm/transport/LedUdpSocket.h"

#include "comm/transport/LedCancelToken.h"
#include "comm/transport/LedDeadline.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <net/if.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

CLedUdpSocket::~CLedUdpSocket()
{
    Close();
}

// Forgets the remembered card as well, so a reopened broadcast socket accepts a new first sender.
// Harmless when already closed.
void CLedUdpSocket::Close()
{
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
    m_pinned = false;
}

bool CLedUdpSocket::Open(const QString& host, int port, int localPort, bool broadcast)
{
    // Closing first means that every failed return below leaves the socket closed, even if it was
    // open before.
    Close();
    if (port <= 0 || port > 65535 || localPort < 0 || localPort > 65535)
        return false;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const QByteArray name = host.trimmed().toUtf8();
    const QByteArray service = QByteArray::number(port);
    if (name.isEmpty() || getaddrinfo(name.constData(), service.constData(), &hints, &found) != 0 || !found)
        return false;
    // The hints ask for IPv4 only, so the first result is a sockaddr_in. It is copied because
    // freeaddrinfo releases the list.
    m_dest = *reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    freeaddrinfo(found);

    m_fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_fd < 0)
        return false;
    int one = 1;
    // Without this option the system refuses to send to a broadcast address.
    setsockopt(m_fd, SOL_SOCKET, SO_BROADCAST, &one, sizeof one);
    if (localPort != 0) {
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = htonl(INADDR_ANY);
        local.sin_port = htons(uint16_t(localPort));
        if (bind(m_fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
            Close();
            return false;
        }
    }
    m_broadcast = broadcast;
    m_pinned = false;
    return true;
}

int CLedUdpSocket::LocalPort() const
{
    // 0 stands for no known port: the socket is closed, or nothing has bound it yet.
    if (m_fd < 0)
        return 0;
    sockaddr_in local{};
    socklen_t len = sizeof local;
    if (getsockname(m_fd, reinterpret_cast<sockaddr*>(&local), &len) != 0)
        return 0;
    return ntohs(local.sin_port);
}

bool CLedUdpSocket::Send(const uint8_t* data, int length)
{
    if (m_fd < 0 || length < 0)
        return false;
    for (;;) {
        if (m_token && m_token->IsCancelled())
            return false; // after a stop request nothing more goes out
        ssize_t n = sendto(m_fd, data, size_t(length), MSG_NOSIGNAL,
                           reinterpret_cast<const sockaddr*>(&m_dest), sizeof m_dest);
        if (n == length)
            return true;
        if (n < 0 && errno == EINTR)
            continue;
        // Each wait for room gets a fresh second. A time-out or a stop request falls through to
        // the failure return.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // The send queue is full: wait for room, briefly.
            CLedDeadline deadline(1000);
            if (LedWaitFd(m_fd, POLLOUT, deadline, m_token) == 1)
                continue;
        }
        return false;
    }
}

QString CLedUdpSocket::PeerAddress() const
{
    // Before the first accepted datagram a broadcast destination has no single card to name.
    if (m_broadcast && !m_pinned)
        return QString();
    char text[INET_ADDRSTRLEN] = {};
    const in_addr addr = m_broadcast ? m_cardAddr : m_dest.sin_addr;
    inet_ntop(AF_INET, &addr, text, sizeof text);
    return QString::fromLatin1(text);
}

// Checks the sender and, in broadcast mode, also changes state: the first sender with the right
// port becomes the card. Ports and addresses are compared in network byte order on both sides.
bool CLedUdpSocket::FromCard(const sockaddr_in& from)
{
    if (from.sin_port != m_dest.sin_port)
        return false;
    if (!m_broadcast)
        return from.sin_addr.s_addr == m_dest.sin_addr.s_addr;
    if (!m_pinned) {
        m_cardAddr = from.sin_addr;
        m_pinned = true;
        return true;
    }
    return from.sin_addr.s_addr == m_cardAddr.s_addr;
}

bool CLedUdpSocket::BindToAdapter(const QString& adapter)
{
    const QByteArray name = adapter.toLocal8Bit();
    // The name must leave room for a terminator within IFNAMSIZ, which is 16 on Linux, so 15 bytes
    // is the longest accepted. The binding belongs to the descriptor and has to be repeated after
    // each Open.
    if (m_fd < 0 || name.isEmpty() || name.size() >= IFNAMSIZ || name.contains('\0'))
        return false;
    return setsockopt(m_fd, SOL_SOCKET, SO_BINDTODEVICE, name.constData(), socklen_t(name.size())) == 0;
}

int CLedUdpSocket::Receive(uint8_t* buffer, int size, int ms)
{
    return ReceiveCounted(buffer, size, ms, false, nullptr);
}

int CLedUdpSocket::ReceiveFrom(uint8_t* buffer, int size, int ms, QString* sender)
{
    sockaddr_in from{};
    // Without broadcast mode the flag is false, so the usual address check still applies.
    const int n = ReceiveCounted(buffer, size, ms, m_broadcast, &from);
    if (n >= 0 && sender) {
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
        *sender = QString::fromLatin1(text);
    }
    return n;
}

int CLedUdpSocket::ReceiveCounted(uint8_t* buffer, int size, int ms, bool anyAddress, sockaddr_in* sender)
{
    if (m_fd < 0)
        return -1;
    // One deadline covers the whole call; skipped datagrams do not restart it.
    CLedDeadline deadline(ms);
    uint8_t datagram[65536];
    int skippedLate = 0;
    for (;;) {
        sockaddr_in from{};
        socklen_t len = sizeof from;
        // Reading comes before waiting, so a datagram already queued is returned even when the
        // time is 0.
        ssize_t n =
            recvfrom(m_fd, datagram, sizeof datagram, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &len);
        if (n >= 0) {
            // The address is read as IPv4 only after its length and family are confirmed.
            const bool inet = len >= socklen_t(sizeof from) && from.sin_family == AF_INET;
            const bool counted = inet && (anyAddress ? from.sin_port == m_dest.sin_port : FromCard(from));
            if (!counted) {
                // Not the card's: skipped; a stream of them does not stretch the wait for long.
                if (deadline.Expired() && ++skippedLate > 64)
                    return -1;
                continue;
            }
            // The copy is cut to the buffer but the full length is returned: a 20-byte datagram
            // read with size 1 stores one byte and returns 20. Callers must not use the result as
            // the number of valid bytes.
            const int take = int(n) < size ? int(n) : size;
            std::copy(datagram, datagram + take, buffer);
            if (sender)
                *sender = from;
            return int(n);
        }
        if (errno == EINTR)
            continue;
        // A refusal reported for an earlier send counts as no data yet, so the wait goes on.
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != ECONNREFUSED)
            return -1;
        if (LedWaitFd(m_fd, POLLIN, deadline, m_token) != 1)
            return -1;
    }
}

void CLedUdpSocket::Discard()
{
    if (m_fd < 0)
        return;
    uint8_t datagram[2048];
    // The bound keeps a steady stream of datagrams from holding the caller here. Normally the loop
    // ends when the queue is empty and recv fails with EAGAIN.
    for (int i = 0; i < 4096; ++i) {
        ssize_t n = recv(m_fd, datagram, sizeof datagram, MSG_DONTWAIT);
        if (n < 0 && errno != EINTR && errno != ECONNREFUSED)
            return;
    }
}
