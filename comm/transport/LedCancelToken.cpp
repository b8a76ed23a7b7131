/*
 * A stop request is held twice: as an atomic flag for code that looks, and as an eventfd for code
 * that blocks in poll. The descriptor is not read here, so once written it stays readable and
 * wakes later waits too.
 */
#include "comm/transport/LedCancelToken.h"

#include "comm/transport/LedDeadline.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <thread>
#include <unistd.h>

CLedCancelToken::CLedCancelToken() : m_fd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{}

CLedCancelToken::~CLedCancelToken()
{
    if (m_fd >= 0)
        close(m_fd);
}

void CLedCancelToken::Cancel()
{
    // The flag is set before the descriptor is written, so a woken sleeper finds it set.
    m_cancelled.store(true, std::memory_order_release);
    if (m_fd >= 0) {
        uint64_t one = 1;
        // The counter only grows; a full counter is still readable, so the result does not matter.
        [[maybe_unused]] ssize_t n = write(m_fd, &one, sizeof one);
    }
}

bool CLedCancelToken::Sleep(int ms) const
{
    CLedDeadline deadline(ms);
    // poll can return early, for instance on a signal, so the flag and the remaining time are
    // checked again each round.
    while (!IsCancelled()) {
        int left = deadline.RemainingMs();
        if (left <= 0)
            return true;
        if (m_fd >= 0) {
            pollfd p{m_fd, POLLIN, 0};
            poll(&p, 1, left);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(left < 10 ? left : 10));
        }
    }
    return false;
}

bool LedSleep(const CLedCancelToken* token, int ms)
{
    if (token)
        return token->Sleep(ms);
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    return true;
}
