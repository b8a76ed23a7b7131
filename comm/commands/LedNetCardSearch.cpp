/*
 * Finds cards on the local network by broadcasting one request and gathering the replies that
 * arrive while it polls. Run opens a non-blocking socket, sends, then alternates receive attempts
 * with pauses that the token can cut short. A failure to open or send gives an empty list rather
 * than an error, and a stopped search returns what it has found so far.
 */
#include "comm/commands/LedNetCardSearch.h"

#include "comm/transport/LedCancelToken.h"
#include "comm/transport/LedNetSettings.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A UDP socket on the search port of every local address, broadcast allowed; -1 when it
// cannot be made.
int OpenSearchSocket(int port)
{
    // Non-blocking, so an attempt with nothing waiting returns at once and the pace comes from the
    // sleeps in Run.
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    int one = 1;
    // Without this option the system refuses to send to a broadcast address.
    setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &one, sizeof one);
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    local.sin_port = htons(uint16_t(port));
    if (bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

} // namespace

std::vector<CLedNetCardSearch::tagFound> CLedNetCardSearch::Run(const CLedCancelToken* token)
{
    std::vector<tagFound> found;
    const int port = CLedNetSettings::CardSearchPort();
    sockaddr_in dest{};
    dest.sin_family = AF_INET;
    dest.sin_port = htons(uint16_t(port));
    if (inet_pton(AF_INET, CLedNetSettings::BroadcastAddress().toLatin1().constData(), &dest.sin_addr) != 1)
        return found;
    const int fd = OpenSearchSocket(port);
    if (fd < 0)
        return found;
    const QByteArray request = CLedCardSearchFrames::Request();
    // A failed or short send skips the receive loop, and so does a stop request during the 20 ms
    // pause.
    if (sendto(fd, request.constData(), size_t(request.size()), MSG_NOSIGNAL,
               reinterpret_cast<sockaddr*>(&dest), sizeof dest) == request.size() &&
        LedSleep(token, 20)) {
        for (int t = 0; t < kReceiveTries; ++t) {
            uint8_t buf[CLedCardSearchFrames::kReplyLength];
            sockaddr_in from{};
            socklen_t len = sizeof from;
            // MSG_TRUNC gives the datagram's real length, so a longer one is not taken for a reply.
            const ssize_t got = recvfrom(fd, buf, sizeof buf, MSG_DONTWAIT | MSG_TRUNC,
                                         reinterpret_cast<sockaddr*>(&from), &len);
            tagSearchReply reply;
            if (got > 0 && CLedCardSearchFrames::DecodeReply(buf, int(got), &reply)) {
                // The address is in network byte order, so its bytes in memory already run from
                // the first dotted part to the last.
                const QString source = CLedCardSearchFrames::AddressText(
                    reinterpret_cast<const uint8_t*>(&from.sin_addr.s_addr));
                bool known = false;
                for (const tagFound& f : found)
                    known = known || f.strSource == source;
                if (!known && source == CLedCardSearchFrames::AddressText(reply.abIp))
                    found.push_back({reply, source});
            }
            // The pause follows an accepted reply too, so a full search takes about 20 + 21 * 50 =
            // 1070 ms.
            if (!LedSleep(token, kTryPauseMs))
                break;
        }
    }
    close(fd);
    return found;
}
