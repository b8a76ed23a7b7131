/*
 * Answers card searches sent as UDP broadcasts on the loopback network. One thread waits on the
 * broadcast socket, and replies leave through a second socket bound to the card's own address, so
 * the searcher sees them come from there. Requests and replies go into the card's transcript, and
 * a network configuration is stored without a reply. SetReply() can replace the reply from another
 * thread under the mutex.
 */
#include "SimSearchLink.h"

#include "SimQueryAnswers.h"

#include <arpa/inet.h>
#include <cerrno>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int Bound(const char* address, int port)
{
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    int one = 1;
    // Lets several links bind the same broadcast address and port, so that one search can reach
    // several cards.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = inet_addr(address);
    addr.sin_port = htons(uint16_t(port));
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

} // namespace

SimSearchLink::SimSearchLink(SimCard& card, const char* address, int port, const QByteArray& mac,
                             int replyPort)
    : m_card(card), m_mac(mac), m_port(port)
{
    in_addr a{};
    inet_aton(address, &a);
    m_ip = QByteArray(reinterpret_cast<const char*>(&a.s_addr), 4);
    // A negative replyPort means the search port itself. With 0 the system picks a free port,
    // which ReplyPort() then reads back.
    m_fd = Bound(address, replyPort < 0 ? port : replyPort);
    m_broadcastFd = Bound("127.255.255.255", port);
    m_wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    m_thread = std::thread([this] { Run(); });
}

SimSearchLink::~SimSearchLink()
{
    // Set before the wake-up: poll() in Run() has no time-out, and the woken loop must find the
    // flag. The descriptors are closed after the join, when the thread no longer uses them.
    m_stop = true;
    uint64_t one = 1;
    [[maybe_unused]] ssize_t n = write(m_wakeFd, &one, sizeof one);
    if (m_thread.joinable())
        m_thread.join();
    for (int fd : {m_fd, m_broadcastFd, m_wakeFd})
        if (fd >= 0)
            close(fd);
}

int SimSearchLink::ReplyPort() const
{
    sockaddr_in a{};
    socklen_t len = sizeof a;
    if (m_fd < 0 || getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &len) != 0)
        return -1;
    return ntohs(a.sin_port);
}

void SimSearchLink::SetReply(const QByteArray& bytes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Empty bytes bring back the default reply.
    m_reply = bytes;
}

QByteArray SimSearchLink::DefaultReply() const
{
    const char gateway[4] = {127, 0, 0, 1};
    const char mask[4] = {char(255), 0, 0, 0};
    // The reply names the search port, even when it is sent from another one.
    return SimQuery::SearchReply(m_card.Config(), m_ip, QByteArray(gateway, 4), QByteArray(mask, 4), m_port,
                                 m_mac);
}

void SimSearchLink::Run()
{
    char buf[2048];
    while (!m_stop) {
        pollfd fds[2] = {{m_wakeFd, POLLIN, 0}, {m_broadcastFd, POLLIN, 0}};
        // Without a broadcast socket the thread just sleeps until the destructor wakes it. The
        // eventfd is never read, as its one wake-up means stop.
        if (poll(fds, m_broadcastFd >= 0 ? 2 : 1, -1) < 0 && errno != EINTR)
            break;
        if (m_stop || m_broadcastFd < 0 || !(fds[1].revents & POLLIN))
            continue;
        sockaddr_in from{};
        socklen_t len = sizeof from;
        const ssize_t got =
            recvfrom(m_broadcastFd, buf, sizeof buf, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &len);
        if (got <= 0)
            continue;
        const QByteArray request(buf, int(got));
        if (SimQuery::IsClassicNetConfig(request)) {
            // A classic card takes its network configuration without answering.
            m_card.Record({false, SimFrameKind::Query, request, -1, 0xF1});
            // The body runs from the mode byte up to the XOR and AA bytes: 7 in front and 2
            // behind, so a 24-byte request leaves 15.
            m_card.Accept(0xF1, request.mid(7, request.size() - 9), request);
            continue;
        }
        m_card.Record({false,
                       SimQuery::IsSearchRequest(request) ? SimFrameKind::Query : SimFrameKind::Garbage,
                       request, -1, -1});
        if (!SimQuery::IsSearchRequest(request))
            continue;
        ++m_requests;
        QByteArray reply;
        {
            // Copied under the lock, so building and sending the reply do not hold up SetReply().
            std::lock_guard<std::mutex> lock(m_mutex);
            reply = m_reply;
        }
        if (reply.isEmpty())
            reply = DefaultReply();
        // Recorded before it is sent, so the transcript entry does not lag behind the reply's
        // arrival.
        m_card.Record({true, SimFrameKind::Answer, reply, -1, -1});
        sendto(m_fd, reply.constData(), size_t(reply.size()), 0, reinterpret_cast<const sockaddr*>(&from),
               sizeof from);
    }
}
