/*
 * Runs the classic exchange over a connected socket that the caller hands in: a wake byte from the
 * constructor, the header from Open, then blocks, with one-byte acknowledgements. All traffic
 * passes through SendAll and ReceiveAll, which work against a deadline and the stop request and
 * count a partial transfer as failure. Nothing here closes the socket.
 */
#include "comm/transport/LedServerNet.h"

#include "comm/protocol/LedClassicProtocol.h"
#include "comm/protocol/LedCommandCodes.h"
#include "comm/transport/LedDeadline.h"
#include "comm/transport/LedSendSink.h"
#include "comm/transport/LedTiming.h"

#include <cerrno>
#include <poll.h>
#include <sys/socket.h>

CLedServerNet::CLedServerNet(const CLedLink& link, const CLedCancelToken* token, ILedSendSink& sink,
                             int clientSocket)
    : CLedClassicMedia(link, token, sink), m_socket(clientSocket)
{
    const uint8_t wake = 0x55;
    // Without a socket, or when the wake byte does not go out, IsOpen stays false.
    m_bOpen = m_socket >= 0 && SendAll(&wake, 1) ? 1 : 0;
}

bool CLedServerNet::SendAll(const uint8_t* data, int length)
{
    if (m_socket < 0)
        return false;
    return LedSendAllFd(m_socket, data, length, CLedDeadline(LedTiming().tcpSendLimitMs), Token()) == 0;
}

bool CLedServerNet::ReceiveAll(uint8_t* buffer, int count, int ms)
{
    if (m_socket < 0)
        return false;
    // One deadline covers the whole read, so bytes that trickle in do not extend it.
    CLedDeadline deadline(ms);
    int done = 0;
    while (done < count) {
        // MSG_DONTWAIT keeps recv from blocking; the waiting is left to LedWaitFd, which heeds the
        // deadline and the stop request.
        ssize_t n = recv(m_socket, buffer + done, size_t(count - done), MSG_DONTWAIT);
        if (n > 0) {
            done += int(n);
            continue;
        }
        if (n == 0)
            return false; // the card closed its connection
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            return false;
        if (LedWaitFd(m_socket, POLLIN, deadline, Token()) != 1)
            return false;
    }
    return true;
}

int CLedServerNet::Open()
{
    PostConnecting();
    const QByteArray header = m_pSink->Header();
    if (!SendAll(reinterpret_cast<const uint8_t*>(header.constData()), int(header.size())))
        return 0;
    return WaitAck();
}

int CLedServerNet::WaitAck()
{
    const CLedTiming t = LedTiming();
    const int seconds = m_pSink->Code() == CMD_UPDATE_FIRMWARE ? t.netFirmwareAckSeconds : t.netAckSeconds;
    uint8_t answer = 0;
    if (!ReceiveAll(&answer, 1, seconds * 1000))
        return 0;
    return CLedClassicProtocol::IsNetAck(answer) ? 1 : 0;
}

int CLedServerNet::ReadBytes(uint8_t* buffer, int count)
{
    return ReceiveAll(buffer, count, LedTiming().netAckSeconds * 1000) ? 1 : 0;
}

void CLedServerNet::DrainStaleInput()
{
    if (m_socket < 0)
        return;
    // Bytes still queued would be read by the next WaitAck as its answer, so an old 1 would
    // acknowledge something the card has not confirmed.
    uint8_t scratch[256];
    int drained = 0;
    for (ssize_t n; (n = recv(m_socket, scratch, sizeof scratch, MSG_DONTWAIT)) > 0;)
        drained += int(n);
    if (drained > 0)
        qWarning("Network-server transfer: %d byte(s) left over before the payload were discarded", drained);
}

int CLedServerNet::BlockLen() const
{
    return CLedClassicProtocol::kNetBlockLen;
}

bool CLedServerNet::WriteBlock(const uint8_t* data, int length)
{
    return SendAll(data, length);
}
