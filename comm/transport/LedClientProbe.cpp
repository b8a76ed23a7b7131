/*
 * Combines a zero-timeout poll for error and hang-up with a one-byte peek, so the check does not
 * block.
 */
#include "comm/transport/LedClientProbe.h"

#include <cerrno>
#include <poll.h>
#include <sys/socket.h>

bool CLedClientProbe::IsAlive(int socket)
{
    if (socket < 0)
        return false;
    pollfd pfd{socket, POLLIN, 0};
    if (poll(&pfd, 1, 0) < 0)
        return false;
    if (pfd.revents & (POLLERR | POLLHUP | POLLNVAL))
        return false;
    char byte;
    const ssize_t n = recv(socket, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    if (n > 0)
        return true;
    if (n == 0)
        return false; // the peer closed the connection
    // No data at the moment, or an interrupting signal, says nothing against the connection.
    return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
}
