/*
 * Supplies the TCP channel for the partial update, with one socket that connects on construction
 * and can connect again to the same address.
 */
#include "comm/transport/LedDymanicNet.h"

#include "comm/protocol/LedClassicProtocol.h"
#include "comm/transport/LedTiming.h"

CLedDymanicNet::CLedDymanicNet(const CLedLink& link, const CLedCancelToken* token)
    : CLedDymanicMedia(link, token)
{
    // The token is set first so that the socket has it while connecting.
    m_socket.SetCancelToken(token);
    m_socket.Connect(link.ipAddress, link.port);
}

CLedDymanicNet::~CLedDymanicNet()
{
    m_socket.Close();
}

bool CLedDymanicNet::Reopen()
{
    return m_socket.Connect(Link().ipAddress, Link().port) == 1;
}

bool CLedDymanicNet::Write(const uint8_t* data, int length)
{
    // A partly sent block counts as failed.
    return m_socket.Send(data, length) == length;
}

int CLedDymanicNet::ReadAnswer(uint8_t* answer)
{
    return m_socket.Receive(answer, 1, LedTiming().netAckSeconds) == 1 ? 1 : 0;
}

bool CLedDymanicNet::IsAck(uint8_t answer) const
{
    return CLedClassicProtocol::IsNetAck(answer);
}
