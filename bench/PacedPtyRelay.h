#pragma once

// A serial line of a given speed between two pseudo-terminals: the PC opens PcPath(), the
// far end is a pseudo-terminal the relay opens itself (the simulated card's). Each
// direction is paced on its own, as on a full-duplex line: a byte reaches the other end
// when its last bit would have, byte after byte, and a byte that arrives while the line is
// busy waits for it. Counters give the bytes carried each way.
#include <QByteArray>
#include <QString>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <deque>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/eventfd.h>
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

private:
    struct Direction
    {
        int from = -1, to = -1;
        std::deque<std::pair<char, Clock::time_point>> queue; // byte and when it has arrived
        Clock::time_point lineFree{};
        std::atomic<int64_t> delivered{0};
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

    void Take(Direction& d)
    {
        char buf[4096];
        for (;;) {
            const ssize_t got = read(d.from, buf, sizeof buf);
            if (got <= 0)
                return;
            const auto now = Clock::now();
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
            d.queue.erase(d.queue.begin(), d.queue.begin() + put);
            d.delivered += put;
        }
    }

    void Run()
    {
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
            for (Direction* d : {&m_toFar, &m_toPc})
                if (!d->queue.empty() && d->queue.front().second < next)
                    next = d->queue.front().second;
            if (next != Clock::time_point::max()) {
                const auto ns =
                    std::chrono::duration_cast<std::chrono::nanoseconds>(next - Clock::now()).count();
                wait =
                    ns > 0 ? timespec{time_t(ns / 1'000'000'000), long(ns % 1'000'000'000)} : timespec{0, 0};
            }
            pollfd fds[3] = {{m_wake, POLLIN, 0}, {m_master, POLLIN, 0}, {m_far, POLLIN, 0}};
            if (ppoll(fds, 3, timeout, nullptr) < 0 && errno != EINTR)
                break;
            if (fds[1].revents & POLLIN)
                Take(m_toFar);
            if (fds[2].revents & POLLIN)
                Take(m_toPc);
        }
    }

    Clock::duration m_byteTime;
    QString m_pcPath;
    int m_master = -1, m_keepSlave = -1, m_far = -1, m_wake = -1;
    Direction m_toFar, m_toPc;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
