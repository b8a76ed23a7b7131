/*
 * Carries each frame as one datagram through the socket member, which drops datagrams from other
 * senders. Construction hands over the stop token and opens the socket; every read then takes the
 * answer time from the timing table afresh.
 */
#include "comm/transport/LedUDPNet.h"

#include "comm/protocol/LedPacketProtocol.h"
#include "comm/transport/LedTiming.h"

#include <cstring>

CLedUDPNet::CLedUDPNet(const CLedLink& link, const CLedCancelToken* token, ILedSendSink& sink)
    : CLedPacketMedia(link, token, sink)
{
    m_socket.SetCancelToken(Token());
    m_bOpen = m_socket.Open(Link().ipAddress, Link().port);
}

CLedUDPNet::~CLedUDPNet()
{
    Close();
}

void CLedUDPNet::Close()
{
    m_socket.Close();
    m_bOpen = false;
}

bool CLedUDPNet::SendFrame(const QByteArray& frame)
{
    return m_socket.Send(reinterpret_cast<const uint8_t*>(frame.constData()), int(frame.size()));
}

void CLedUDPNet::DiscardPending()
{
    m_socket.Discard();
}

bool CLedUDPNet::ReceiveAnswer(uint8_t* answer)
{
    uint8_t datagram[128];
    const int n = m_socket.Receive(datagram, int(sizeof datagram), LedTiming().udpAnswerMs);
    if (n < CLedPacketProtocol::kAnswerLen)
        return false; // nothing in time, or a datagram too short to be an answer
    std::memcpy(answer, datagram, size_t(CLedPacketProtocol::kAnswerLen));
    return true;
}

int CLedUDPNet::ReadBytes(uint8_t* buffer, int count)
{
    // Cleared first because a short datagram also yields 1: with count 8 and 3 bytes received, the
    // last five stay zero. Even an empty datagram counts as received.
    std::memset(buffer, 0, size_t(count));
    return m_socket.Receive(buffer, count, LedTiming().udpAnswerMs) >= 0 ? 1 : 0;
}

int CLedUDPNet::WaitAck()
{
    uint8_t first = 0;
    const int n = m_socket.Receive(&first, 1, LedTiming().udpAnswerMs);
    return n > 0 && first == 1 ? 1 : 0; // an empty datagram carries no acknowledgement
}
