#pragma once

// A serial line of a given speed between two pseudo-terminals: the PC opens PcPath(), the
// far end is a pseudo-terminal the relay opens itself (the simulated card's). Each
// direction is paced on its own, as on a full-duplex line: a byte reaches the other end
// when its last bit would have, byte after byte, and a byte that arrives while the line is
// busy waits for it. Bytes in the middle of a burst go out together about every millisecond
// (as a receiver's buffer hands them on), never before their time; the last byte of a burst
// goes out at its time. So a frame is complete exactly when the line would have carried it,
// without a wake-up of the relay and of the receiver for every byte. Counters give the bytes carried each way
// and where the time beyond the line's went: each end's turnaround (from the last byte the relay delivered to
// it until the relay reads its next bytes, the relay's own wake-up included) and the relay's lateness (how
// much after its due time the last byte of each burst was delivered).
#include <QByteArray>
#include <QString>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <deque>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/eventfd.h>
#include <sys/prctl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

class PacedPtyRelay
{
public:
    using Clock = std::chrono::steady_clock;

    PacedPtyRelay(const QString& farDevice, int baud, int bitsPerByte)
        : m_byteTime(std::chrono::duration_cast<Clock::duration>(
              std::chrono::duration<double>(double(bitsPerByte) / double(baud))))
    {
        m_master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0)
            throw std::runtime_error("no pseudo-terminal");
        char name[128];
        if (ptsname_r(m_master, name, sizeof name) != 0)
            throw std::runtime_error("no pseudo-terminal name");
        m_pcPath = QString::fromLocal8Bit(name);
        // Held open so the line stays up between the PC's opens; raw before the PC sets its own.
        m_keepSlave = OpenRaw(name);
        m_far = OpenRaw(farDevice.toLocal8Bit().constData());
        if (m_keepSlave < 0 || m_far < 0)
            throw std::runtime_error("cannot open the relay's ends");
        fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
        m_wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        m_thread = std::thread([this] { Run(); });
    }

    ~PacedPtyRelay()
    {
        m_stop = true;
        uint64_t one = 1;
        [[maybe_unused]] ssize_t n = write(m_wake, &one, sizeof one);
        if (m_thread.joinable())
            m_thread.join();
        for (int fd : {m_master, m_keepSlave, m_far, m_wake})
            if (fd >= 0)
                close(fd);
    }

    PacedPtyRelay(const PacedPtyRelay&) = delete;
    PacedPtyRelay& operator=(const PacedPtyRelay&) = delete;

    QString PcPath() const { return m_pcPath; }
    // Bytes delivered from the PC to the far end, and back.
    int64_t BytesToFar() const { return m_toFar.delivered.load(); }
    int64_t BytesToPc() const { return m_toPc.delivered.load(); }
    // Seconds of the PC's turnarounds (it had all the far end's bytes and had not answered
    // yet) and of the far end's, and their counts.
    double PcTurnaroundSeconds() const { return m_toFar.turnaroundNs.load() / 1e9; }
    double FarTurnaroundSeconds() const { return m_toPc.turnaroundNs.load() / 1e9; }
    int64_t PcTurns() const { return m_toFar.turns.load(); }
    int64_t FarTurns() const { return m_toPc.turns.load(); }
    // Seconds by which the last bytes of bursts, both ways, reached their end after their time.
    double LateSeconds() const { return (m_toFar.lateNs.load() + m_toPc.lateNs.load()) / 1e9; }

private:
    struct Direction
    {
        int from = -1, to = -1;
        std::deque<std::pair<char, Clock::time_point>> queue; // byte and when it has arrived
        Clock::time_point lineFree{};
        std::atomic<int64_t> delivered{0};
        // When the queue last ran empty, and when bytes were last read from `from`.
        Clock::time_point emptied{}, lastTake{};
        std::atomic<int64_t> turnaroundNs{0}, turns{0}, lateNs{0};
    };

    static int OpenRaw(const char* path)
    {
        const int fd = open(path, O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
        termios t;
        if (fd >= 0 && tcgetattr(fd, &t) == 0) {
            cfmakeraw(&t);
            tcsetattr(fd, TCSANOW, &t);
        }
        return fd;
    }

    // `back` carries bytes the other way, to the end that `d` reads from.
    void Take(Direction& d, const Direction& back)
    {
        char buf[4096];
        for (;;) {
            const ssize_t got = read(d.from, buf, sizeof buf);
            if (got <= 0)
                return;
            const auto now = Clock::now();
            if (back.queue.empty() && back.emptied > d.lastTake) {
                d.turnaroundNs +=
                    std::chrono::duration_cast<std::chrono::nanoseconds>(now - back.emptied).count();
                ++d.turns;
            }
            d.lastTake = now;
            for (ssize_t i = 0; i < got; ++i) {
                const auto start = d.lineFree > now ? d.lineFree : now;
                d.lineFree = start + m_byteTime;
                d.queue.emplace_back(buf[i], d.lineFree);
            }
        }
    }

    void Deliver(Direction& d)
    {
        const auto now = Clock::now();
        QByteArray due;
        while (size_t(due.size()) < d.queue.size() && d.queue[size_t(due.size())].second <= now)
            due.append(d.queue[size_t(due.size())].first);
        if (due.isEmpty())
            return;
        const ssize_t put = write(d.to, due.constData(), size_t(due.size()));
        if (put > 0) {
            const Clock::time_point lastDue = d.queue[size_t(put - 1)].second;
            d.queue.erase(d.queue.begin(), d.queue.begin() + put);
            d.delivered += put;
            if (d.queue.empty()) {
                d.emptied = Clock::now();
                d.lateNs += std::chrono::duration_cast<std::chrono::nanoseconds>(d.emptied - lastDue).count();
            }
        }
    }

    void Run()
    {
        // Wake when the next byte is due, not up to the default 50 microseconds later.
        prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
        m_toFar.from = m_master;
        m_toFar.to = m_far;
        m_toPc.from = m_far;
        m_toPc.to = m_master;
        while (!m_stop) {
            Deliver(m_toFar);
            Deliver(m_toPc);
            // Sleep until the next byte is due (or input arrives).
            timespec wait{0, 50'000'000};
            timespec* timeout = &wait;
            Clock::time_point next = Clock::time_point::max();
            bool lastByte = false; // the next time is a burst's last byte
            for (Direction* d : {&m_toFar, &m_toPc}) {
                if (d->queue.empty())
                    continue;
                const Clock::time_point batch = d->queue.front().second + kBatch,
                                        last = d->queue.back().second;
                if (std::min(batch, last) < next) {
                    next = std::min(batch, last);
                    lastByte = last <= batch;
                }
            }
            if (next != Clock::time_point::max()) {
                // A timer wakes the relay tens of microseconds late (more on a virtual machine): for a
                // burst's last byte, which completes a frame, it sleeps until shortly before and waits
                // the rest awake, so that the frame ends when the line would have carried it.
                auto left = next - Clock::now();
                if (lastByte && left <= kAwake) {
                    while (Clock::now() < next) {
                        // Not yield: under load that hands the processor away for a whole slice.
                    }
                    left = Clock::duration::zero();
                } else if (lastByte) {
                    left -= kAwake;
                }
                const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
                wait =
                    ns > 0 ? timespec{time_t(ns / 1'000'000'000), long(ns % 1'000'000'000)} : timespec{0, 0};
            }
            pollfd fds[3] = {{m_wake, POLLIN, 0}, {m_master, POLLIN, 0}, {m_far, POLLIN, 0}};
            if (ppoll(fds, 3, timeout, nullptr) < 0 && errno != EINTR)
                break;
            if (fds[1].revents & POLLIN)
                Take(m_toFar, m_toPc);
            if (fds[2].revents & POLLIN)
                Take(m_toPc, m_toFar);
        }
    }

    static constexpr std::chrono::milliseconds kBatch{1};
    static constexpr std::chrono::microseconds kAwake{150};

    Clock::duration m_byteTime;
    QString m_pcPath;
    int m_master = -1, m_keepSlave = -1, m_far = -1, m_wake = -1;
    Direction m_toFar, m_toPc;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
