/*
 * Puts a card's packet engine behind UDP sockets on loopback. The constructor binds the sockets,
 * builds the engine and starts one worker thread, which feeds each received datagram to the engine
 * and remembers its sender. What the engine puts out lands in a queue, and the same thread sends
 * the due entries to the last sender. Once that thread runs, it alone touches the engine, the
 * queue and the peer address, so they need no lock; the settings and counters shared with other
 * threads are atomics.
 */
#include "SimUdpLink.h"

#include "SimPacketEngine.h"

#include <arpa/inet.h>
#include <cerrno>
#include <poll.h>
#include <stdexcept>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int BoundSocket(in_addr_t address, int port)
{
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = address;
    addr.sin_port = htons(uint16_t(port));
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

int PortOf(int fd)
{
    sockaddr_in addr{};
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    return ntohs(addr.sin_port);
}

} // namespace

SimUdpLink::SimUdpLink(SimCard& card) : SimUdpLink(card, "127.0.0.1", 0)
{}

SimUdpLink::SimUdpLink(SimCard& card, const char* address, int port) : m_card(card)
{
    m_fd = BoundSocket(inet_addr(address), port);
    if (m_fd < 0)
        throw std::runtime_error("cannot bind UDP on the card's loopback address");
    // Port 0 lets the system choose, so the real number is read back before the broadcast socket
    // binds to the same one.
    m_port = PortOf(m_fd);
    // A failure here or on the next line is tolerated: the descriptor stays -1, and its users test
    // for that.
    m_broadcastFd = BoundSocket(inet_addr("127.255.255.255"), m_port);
    m_strangerFd = BoundSocket(htonl(INADDR_LOOPBACK), 0);
    m_wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    m_lastFrame = Clock::now();
    NewEngine();
    m_thread = std::thread([this] { Run(); });
}

SimUdpLink::~SimUdpLink()
{
    m_stop = true;
    uint64_t one = 1;
    // The poll in Run may be waiting without a time limit, so the event ends the wait after m_stop
    // is set. The descriptors are closed only after the join, as the thread still uses them.
    [[maybe_unused]] ssize_t n = write(m_wakeFd, &one, sizeof one);
    if (m_thread.joinable())
        m_thread.join();
    for (int fd : {m_fd, m_broadcastFd, m_strangerFd, m_wakeFd})
        if (fd >= 0)
            close(fd);
}

void SimUdpLink::NewEngine()
{
    auto send = [this](const SimOutput& out) { m_pending.Add(out); };
    m_engine = std::make_unique<SimPacketEngine>(m_card, send);
}

void SimUdpLink::SendOut(const QByteArray& bytes)
{
    if (!m_hasPeer)
        return;
    QByteArray datagram = bytes;
    if (m_form == SimUdpAnswerForm::StatusByte && bytes.size() == 8) {
        // An answer (reply data go out as datagrams of their own) shrinks to its status.
        const int status = uint8_t(bytes.at(6));
        // With status 0, an answer carrying the card's own address becomes 1 and one with another
        // address 0; a status of 5 is sent as 5 whatever the address.
        const bool fromCard = uint8_t(bytes.at(0)) == uint8_t(m_card.Config().address);
        datagram = QByteArray(1, char(status != 0 ? status : fromCard ? 1 : 0));
    }
    const int fd = m_stranger && m_strangerFd >= 0 ? m_strangerFd : m_fd;
    sendto(fd, datagram.constData(), size_t(datagram.size()), 0, reinterpret_cast<const sockaddr*>(&m_peer),
           sizeof m_peer);
}

void SimUdpLink::Run()
{
    std::vector<uint8_t> buf(65536);
    while (!m_stop) {
        m_pending.SendDue(m_card, [this](const QByteArray& bytes) { SendOut(bytes); });
        int timeout = m_pending.MsToNext();
        const int idleCheck = m_engine->IdleCheckMs();
        if (idleCheck >= 0) {
            const int idle = int(
                std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - m_lastFrame).count());
            if (idle >= idleCheck)
                m_engine->OnIdle(idle);
            else
                timeout = timeout < 0 ? idleCheck - idle : std::min(timeout, idleCheck - idle);
        }

        pollfd fds[3];
        int n = 0;
        fds[n++] = {m_wakeFd, POLLIN, 0};
        fds[n++] = {m_fd, POLLIN, 0};
        if (m_broadcastFd >= 0)
            fds[n++] = {m_broadcastFd, POLLIN, 0};
        if (poll(fds, nfds_t(n), timeout) < 0 && errno != EINTR)
            break;
        if (fds[0].revents) {
            uint64_t v;
            [[maybe_unused]] ssize_t k = read(m_wakeFd, &v, sizeof v);
        }
        for (int i = 1; i < n; ++i) {
            if (!fds[i].revents)
                continue;
            // Drains the socket before the next pass sends anything, so answers queued here go to
            // the sender of the last datagram read.
            for (;;) {
                sockaddr_in from{};
                socklen_t len = sizeof from;
                ssize_t got = recvfrom(fds[i].fd, buf.data(), buf.size(), MSG_DONTWAIT,
                                       reinterpret_cast<sockaddr*>(&from), &len);
                if (got < 0)
                    break;
                m_peer = from;
                m_hasPeer = true;
                m_lastFrame = Clock::now();
                ++m_datagrams;
                m_engine->Feed(buf.data(), int(got));
            }
        }
    }
}
