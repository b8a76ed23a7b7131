/*
 * Waiting and sending under one deadline and one stop request. LedSendAllFd tries a non-blocking
 * send first and calls LedWaitFd only when the socket has no room; the deadline is a fixed point
 * in time, so repeated waits share it instead of starting afresh.
 */
#include "comm/transport/LedDeadline.h"

#include "comm/transport/LedCancelToken.h"

#include <cerrno>
#include <poll.h>
#include <sys/socket.h>

int LedWaitFd(int fd, short events, const CLedDeadline& deadline, const CLedCancelToken* token)
{
    for (;;) {
        if (token && token->IsCancelled())
            return -1;
        int left = deadline.RemainingMs();
        pollfd fds[2];
        fds[0] = {fd, events, 0};
        int n = 1;
        bool sliced = false;
        if (token && token->Fd() >= 0) {
            fds[1] = {token->Fd(), POLLIN, 0};
            n = 2;
        } else if (token && left > 20) {
            // With 50 ms left, the waits are about 20, 20 and 10 ms, with the flag checked before
            // each.
            left = 20; // no wake-up descriptor: look at the flag now and then
            sliced = true;
        }
        int r = poll(fds, nfds_t(n), left);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        // Checked before fd, so a stop request wins when both are ready.
        if (n == 2 && fds[1].revents)
            return -1;
        // Comes before the deadline checks: even with no time left, poll runs once with timeout 0
        // and a ready fd still counts.
        if (fds[0].revents)
            return 1;
        if (r == 0 && !sliced && deadline.Expired())
            return 0;
        if (r == 0 && deadline.Expired())
            return 0;
    }
}

int LedSendAllFd(int fd, const uint8_t* data, int length, const CLedDeadline& deadline,
                 const CLedCancelToken* token)
{
    int done = 0;
    while (done < length) {
        if (token && token->IsCancelled())
            return ECANCELED; // after a stop request nothing more goes out
        ssize_t n = send(fd, data + done, size_t(length - done), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            // A send may take only part: if 600 of 1000 bytes go, the next round offers the other
            // 400.
            done += int(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            return errno;
        const int w = LedWaitFd(fd, POLLOUT, deadline, token);
        // A failed poll also ends up as ECANCELED, because LedWaitFd returns -1 for both.
        if (w != 1)
            return w == 0 ? ETIMEDOUT : ECANCELED;
    }
    return 0;
}
