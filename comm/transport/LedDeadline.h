#pragma once

#include <chrono>
#include <cstdint>

class CLedCancelToken;

// A point in time by which an operation must be done.
class CLedDeadline
{
public:
    explicit CLedDeadline(int ms)
        : m_end(std::chrono::steady_clock::now() + std::chrono::milliseconds(ms < 0 ? 0 : ms))
    {}
    // Milliseconds left, rounded up so that a wait never ends just before the deadline; 0 when past.
    int RemainingMs() const
    {
        auto left =
            std::chrono::duration_cast<std::chrono::microseconds>(m_end - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return 0;
        return int((left.count() + 999) / 1000);
    }
    bool Expired() const { return std::chrono::steady_clock::now() >= m_end; }

private:
    std::chrono::steady_clock::time_point m_end;
};

// Waits until fd is ready for `events` (POLLIN or POLLOUT), the deadline passes or the
// token is cancelled. Returns 1 ready (including hang-up and error, which the next
// read or write reports), 0 deadline passed, -1 cancelled or poll failed.
int LedWaitFd(int fd, short events, const CLedDeadline& deadline, const CLedCancelToken* token);

// Sends all `length` bytes on a stream socket without SIGPIPE, waiting for room as needed.
// Returns 0 when all went out, ETIMEDOUT when the deadline passed, ECANCELED when the token
// was cancelled (nothing more is sent once it is), or the errno of a broken connection.
int LedSendAllFd(int fd, const uint8_t* data, int length, const CLedDeadline& deadline,
                 const CLedCancelToken* token);
