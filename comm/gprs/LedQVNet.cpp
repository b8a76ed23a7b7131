/*
 * Carries packet-protocol frames over a data-centre channel, which the constructor opens after
 * taking the delays and block length from the settings.
 */
#include "comm/gprs/LedQVNet.h"

#include "comm/protocol/LedPacketProtocol.h"

#include <cstring>

CLedQVNet::CLedQVNet(const CLedLink& link, const CLedCancelToken* token, ILedSendSink& sink)
    : CLedPacketMedia(link, token, sink)
{
    m_channel.ReadSettings();
    m_nDelay = int(m_channel.m_nDelay);
    m_nReplyWait = int(m_channel.m_nReplyWait);
    m_nBlockLen = m_channel.m_nDataLen - 7; // the packet's head and checksum take 7 bytes
    m_bOpen = m_channel.OpenDataCentre(Link(), Token()) ? 1 : 0;
}

CLedQVNet::~CLedQVNet()
{
    Close();
}

void CLedQVNet::Close()
{
    m_channel.Close();
}

int CLedQVNet::WaitAck()
{
    return m_channel.WaitAckOne() ? 1 : 0;
}

bool CLedQVNet::ReceiveAnswer(uint8_t* answer)
{
    uint8_t buffer[128] = {};
    // The last argument is a length the message must exceed, so kAnswerLen - 1 ensures enough
    // bytes for the copy below.
    if (m_channel.ReceiveWithin(buffer, int(sizeof buffer), CLedPacketProtocol::kAnswerLen - 1) == 0)
        return false;
    std::memcpy(answer, buffer, size_t(CLedPacketProtocol::kAnswerLen));
    return true;
}

int CLedQVNet::ReadBytes(uint8_t* buffer, int count)
{
    // Clearing first leaves zeros after a message shorter than count.
    std::memset(buffer, 0, size_t(count));
    return m_channel.ReceiveWithin(buffer, count, 0) > 0 ? 1 : 0;
}
