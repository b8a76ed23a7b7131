/*
 * Runs one TCP connection on a non-blocking descriptor, turning each operation into an attempt
 * followed by a wait that a deadline or stop request can end. Connect publishes the descriptor
 * only once the connection stands; Send and Receive need it and drop it on errors that leave it
 * unusable. A stop request during a transfer leaves the connection open, so the owner still has to
 * close it. The last error holds an errno value, or -1 for a call made while not connected.
 */
#include "comm/transport/WSocket.h"

#include "comm/transport/LedCancelToken.h"
#include "comm/transport/LedDeadline.h"
#include "comm/transport/LedTiming.h"

#include <cerrno>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

CWSocket::CWSocket() = default;

CWSocket::~CWSocket()
{
    Close();
}

// Closes at once, without the shutdown and pause that Close makes, and keeps the last error for
// the caller to read.
void CWSocket::Drop()
{
    if (m_socket >= 0)
        close(m_socket);
    m_socket = -1;
    m_bConnected = 0;
    m_bOwnSocket = 0;
}

void CWSocket::Close()
{
    if (m_socket < 0)
        return;
    if (m_bConnected) {
        shutdown(m_socket, SHUT_RD);
        LedSleep(m_token, LedTiming().tcpClosePauseMs);
    }
    Drop();
}

int CWSocket::Connect(const QString& host, int port)
{
    Close();
    if (port <= 0 || port > 65535) {
        m_nLastError = EINVAL;
        return 0;
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    QByteArray name = host.trimmed().toUtf8();
    QByteArray service = QByteArray::number(port);
    int rc = getaddrinfo(name.constData(), service.constData(), &hints, &found);
    if (rc != 0 || !found) {
        // Only EAI_SYSTEM leaves the reason in errno. Other resolver codes are not errno values,
        // so they are reported as an unreachable host.
        m_nLastError = rc == EAI_SYSTEM ? errno : EHOSTUNREACH;
        return 0;
    }
    // The first address of the host, as the name service orders them.
    int s = socket(found->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (s < 0) {
        m_nLastError = errno;
        freeaddrinfo(found);
        return 0;
    }
    rc = connect(s, found->ai_addr, found->ai_addrlen);
    freeaddrinfo(found);
    int err = 0;
    if (rc != 0) {
        err = errno;
        // A non-blocking connect normally returns before the handshake is done, so this is the
        // usual path and not a failure.
        if (err == EINPROGRESS) {
            CLedDeadline deadline(LedTiming().tcpConnectMs);
            int w = LedWaitFd(s, POLLOUT, deadline, m_token);
            if (w == 1) {
                socklen_t len = sizeof err;
                // Writable means only that the attempt has ended. SO_ERROR tells how: 0 for
                // connected, otherwise the reason it failed.
                if (getsockopt(s, SOL_SOCKET, SO_ERROR, &err, &len) != 0)
                    err = errno;
            } else {
                err = w == 0 ? ETIMEDOUT : ECANCELED;
            }
        }
    }
    if (err != 0) {
        m_nLastError = err;
        close(s);
        return 0;
    }
    // Small frames go out at once instead of waiting for earlier data to be acknowledged.
    int one = 1;
    setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    m_socket = s;
    m_bConnected = 1;
    m_bOwnSocket = 1;
    m_nLastError = 0;
    return 1;
}

int CWSocket::Send(const uint8_t* data, int length)
{
    if (!m_bConnected) {
        m_nLastError = -1;
        return -1;
    }
    if (m_token && m_token->IsCancelled()) {
        m_nLastError = ECANCELED;
        return -1;
    }
    // A readable socket refuses the send: whatever waits there (a doubled or stray answer,
    // the end of the connection, an error) must not be read later as the answer to what
    // goes out now. The connection is given up.
    pollfd p{m_socket, POLLIN, 0};
    // A zero time-out only looks at the present state, so an idle connection costs no delay.
    if (poll(&p, 1, 0) > 0 && p.revents != 0) {
        m_nLastError = EPROTO;
        Drop();
        return -1;
    }
    const int err = LedSendAllFd(m_socket, data, length, CLedDeadline(LedTiming().tcpSendLimitMs), m_token);
    if (err != 0) {
        m_nLastError = err;
        if (err != ETIMEDOUT && err != ECANCELED)
            Drop(); // the connection is broken
        return -1;
    }
    LedSleep(m_token, LedTiming().tcpSendPauseMs);
    return length;
}

int CWSocket::Receive(uint8_t* buffer, int size, int seconds)
{
    if (!m_bConnected) {
        m_nLastError = -1;
        return -1;
    }
    // The limit covers the whole call, including retries after interrupted reads.
    CLedDeadline deadline(seconds * 1000);
    for (;;) {
        // The size must be above 0, since a zero-length read also returns 0 and would be taken for
        // the peer's close.
        ssize_t n = recv(m_socket, buffer, size_t(size), MSG_DONTWAIT);
        if (n > 0)
            return int(n);
        // The peer's orderly close is not an error, so the last error keeps its earlier value.
        if (n == 0) {
            Drop();
            return 0;
        }
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            m_nLastError = errno;
            Drop();
            return -1;
        }
        // 1 means readable and loops back to recv, 0 means the time is up, and a negative result
        // is taken as a stop request.
        int w = LedWaitFd(m_socket, POLLIN, deadline, m_token);
        if (w == 0) {
            // Nothing in time: the connection is given up.
            m_nLastError = ETIMEDOUT;
            if (m_socket >= 0)
                shutdown(m_socket, SHUT_RDWR);
            Drop();
            return -1;
        }
        if (w < 0) {
            m_nLastError = ECANCELED;
            return -1;
        }
    }
}

// Collects the pieces TCP delivers: for 10 bytes of which 4 come first, the next round asks for 6
// at offset 4. A size of 0 succeeds at once while connected.
bool CWSocket::ReceiveAll(uint8_t* buffer, int size, int ms)
{
    if (!m_bConnected)
        return false;
    CLedDeadline deadline(ms);
    int done = 0;
    while (done < size) {
        // Rounded up so that a short remainder never becomes 0 seconds: 1 ms gives 1, and 1500 ms
        // gives 2.
        int seconds = (deadline.RemainingMs() + 999) / 1000;
        if (deadline.Expired())
            break;
        // Receive takes whole seconds; wait here for the exact remainder first.
        int w = LedWaitFd(m_socket, POLLIN, deadline, m_token);
        if (w < 0)
            return false;
        if (w == 0)
            break;
        int n = Receive(buffer + done, size - done, seconds);
        // Receive has already set the state for a close or an error, so nothing is dropped here.
        if (n <= 0)
            return false;
        done += n;
    }
    // Only the time limit leads here with bytes missing. The connection is given up so that late
    // bytes cannot be read as part of a later answer.
    if (done < size) {
        m_nLastError = ETIMEDOUT;
        if (m_socket >= 0)
            shutdown(m_socket, SHUT_RDWR);
        Drop();
        return false;
    }
    return true;
}
