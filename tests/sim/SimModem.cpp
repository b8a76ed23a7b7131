/*
 * Plays a modem on one TCP connection that carries relay frames. The constructor connects, writes
 * the register frame and starts the thread; from then on Run() does the socket writes, taking them
 * from the outbox, the heartbeat timer and the card's packet pair. Send() queues frames under the
 * mutex and wakes the loop through the eventfd. The loop records results in the atomics and
 * signals m_changed, on which the Wait functions sleep.
 */
#include "SimModem.h"

#include "comm/gprs/LedRelayFrame.h"
#include "comm/gprs/LedRelayFrameReader.h"

#include <cerrno>
#include <chrono>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <stdexcept>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

// The card's side of a packet pair: every write of the card is one packet to the modem.
class SimModem::CardLink : public SimLink
{
public:
    CardLink(SimCard& card, SimProtocol protocol, int fd) : SimLink(card, protocol, true)
    {
        SetDataFd(fd);
        Start();
    }
    // The link is stopped before its descriptor is closed, so a running link never works on a
    // closed or reused descriptor number.
    ~CardLink() override
    {
        Stop();
        close(DataFd());
    }
};

SimModem::SimModem(const QString& terminalId, int port, SimCard* card, SimProtocol protocol, int heartbeatMs,
                   const QByteArray& secret)
    : m_id(terminalId), m_port(port), m_heartbeatMs(heartbeatMs)
{
    m_wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (card) {
        int pair[2];
        // SOCK_SEQPACKET keeps message boundaries: one send() at one end is one recv() at the
        // other. A stream pair could join two frames into one write to the card.
        if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, pair) != 0)
            throw std::runtime_error("no socket pair");
        m_cardFd = pair[0];
        m_card = std::make_unique<CardLink>(*card, protocol, pair[1]);
    }
    m_fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(uint16_t(port));
    // A failed connect does not throw. It sets m_closed and the thread starts all the same, so
    // WaitRegistered() returns -1 at once instead of using up its time-out.
    if (connect(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        m_closed = true;
    } else {
        int one = 1;
        setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        // Written before the thread exists, so the register frame is first on the wire and no
        // second writer can mix into it.
        WriteAll(
            CLedRelayFrame::BuildRegister(terminalId, secret.isEmpty() ? TestSecret(terminalId) : secret));
    }
    m_thread = std::thread([this] { Run(); });
}

SimModem::~SimModem()
{
    // The flag is set before the wake-up, so the woken loop sees it. The join comes before the
    // closes because Run() uses these descriptors until it returns.
    m_stop = true;
    uint64_t one = 1;
    [[maybe_unused]] ssize_t n = write(m_wakeFd, &one, sizeof one);
    if (m_thread.joinable())
        m_thread.join();
    m_card.reset();
    if (m_cardFd >= 0)
        close(m_cardFd);
    if (m_fd >= 0)
        close(m_fd);
    close(m_wakeFd);
}

void SimModem::WriteAll(const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        // send() may take part of the bytes, so the loop goes on from `done`. MSG_NOSIGNAL turns a
        // write to a closed connection into an error instead of a SIGPIPE that would end the
        // process. On such an error the rest is dropped.
        const ssize_t n = send(m_fd, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
        if (n > 0)
            done += n;
        else if (n < 0 && errno == EINTR)
            continue;
        else
            return;
    }
}

int SimModem::WaitRegistered(int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // A close also ends the wait: the result is -1 if no answer had come, else the stored answer.
    m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                       [&] { return m_registered.load() >= 0 || m_closed.load(); });
    return m_registered.load();
}

bool SimModem::WaitClosed(int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_closed.load(); });
}

void SimModem::Close()
{
    // shutdown() leaves the descriptor open for the thread, which then wakes, reads end of stream
    // and sets m_closed itself.
    if (m_fd >= 0)
        shutdown(m_fd, SHUT_RDWR);
}

QByteArray SimModem::Received() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_received;
}

bool SimModem::WaitReceived(qint64 count, int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // `count` is the total since construction, not since this call. Bytes passed on to a card are
    // not counted.
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [&] { return m_bytesReceived.load() >= count; });
}

void SimModem::Send(const QByteArray& data)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Data of 2 * kMaxData + 1 bytes becomes three frames, the last with one byte; empty data
        // queues nothing.
        for (qsizetype at = 0; at < data.size(); at += CLedRelayFrame::kMaxData)
            m_outbox += CLedRelayFrame::Build(CLedRelayFrame::Data, data.mid(at, CLedRelayFrame::kMaxData));
    }
    uint64_t one = 1;
    [[maybe_unused]] ssize_t n = write(m_wakeFd, &one, sizeof one);
}

void SimModem::Run()
{
    using Clock = std::chrono::steady_clock;
    CLedRelayFrameReader reader;
    std::vector<char> buf(1 << 16);
    auto lastSent = Clock::now();
    while (!m_stop) {
        QByteArray out;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Swapped out under the lock, so a blocking write does not hold up callers. While
            // silent or closed, what was taken here is discarded, not kept for later.
            out.swap(m_outbox);
        }
        if (!out.isEmpty() && !m_silent && !m_closed) {
            WriteAll(out);
            lastSent = Clock::now();
        }
        // The period runs from the last write, so data frames postpone the heartbeat. A period of
        // 0 or less turns heartbeats off.
        if (m_heartbeatMs > 0 && !m_silent && !m_closed &&
            Clock::now() - lastSent >= std::chrono::milliseconds(m_heartbeatMs)) {
            WriteAll(CLedRelayFrame::Build(CLedRelayFrame::Heartbeat, {}));
            lastSent = Clock::now();
        }
        pollfd fds[3];
        int n = 0;
        fds[n++] = {m_wakeFd, POLLIN, 0};
        // A closed socket stays readable and would make poll() return at once each time, so it is
        // left out; -1 marks an absent entry.
        const int tcp = !m_closed ? n : -1;
        if (tcp >= 0)
            fds[n++] = {m_fd, POLLIN, 0};
        const int card = m_cardFd >= 0 ? n : -1;
        if (card >= 0)
            fds[n++] = {m_cardFd, POLLIN, 0};
        poll(fds, nfds_t(n), m_heartbeatMs > 0 ? m_heartbeatMs : 100);
        if (fds[0].revents) {
            uint64_t v;
            // One read resets the eventfd counter however many wake-ups were added; unread, it
            // would keep poll() from sleeping.
            [[maybe_unused]] ssize_t k = read(m_wakeFd, &v, sizeof v);
        }
        if (tcp >= 0 && fds[tcp].revents) {
            const ssize_t got = recv(m_fd, buf.data(), buf.size(), 0);
            if (got <= 0) {
                std::lock_guard<std::mutex> lock(m_mutex);
                // Changed under the mutex so that a waiter cannot miss the signal between testing
                // its condition and going to sleep.
                m_closed = true;
                m_changed.notify_all();
            } else {
                reader.Append(buf.data(), got);
                uint8_t type = 0;
                QByteArray body;
                // One recv() can complete several frames or none, so frames are taken until the
                // reader has no more to give.
                while (reader.Next(type, body) == 1) {
                    if (type == CLedRelayFrame::RegisterResult) {
                        std::lock_guard<std::mutex> lock(m_mutex);
                        m_registered = body.at(0) == 1 ? 1 : 0;
                        m_changed.notify_all();
                    } else if (type == CLedRelayFrame::Data) {
                        if (m_cardFd >= 0) {
                            [[maybe_unused]] ssize_t w =
                                send(m_cardFd, body.constData(), size_t(body.size()), MSG_NOSIGNAL);
                        } else {
                            std::lock_guard<std::mutex> lock(m_mutex);
                            m_received += body;
                            m_bytesReceived += body.size();
                            m_changed.notify_all();
                        }
                    }
                }
            }
        }
        if (card >= 0 && fds[card].revents) {
            const ssize_t got = recv(m_cardFd, buf.data(), buf.size(), 0);
            // The card's answer is read even when silent or closed, and then lost as on a dead
            // radio link.
            if (got > 0 && !m_silent && !m_closed) {
                const QByteArray data(buf.data(), int(got));
                for (qsizetype at = 0; at < data.size(); at += CLedRelayFrame::kMaxData)
                    WriteAll(
                        CLedRelayFrame::Build(CLedRelayFrame::Data, data.mid(at, CLedRelayFrame::kMaxData)));
                lastSent = Clock::now();
            }
        }
    }
}
