/*
 * Sends the classic protocol's header and blocks as data-centre messages. The constructor opens
 * the channel and keeps the outcome in m_bOpen, which IsOpen reports; Open then sends the header
 * and waits for its acknowledgement.
 */
#include "comm/gprs/LedRZNet.h"

#include "comm/transport/LedSendSink.h"

CLedRZNet::CLedRZNet(const CLedLink& link, const CLedCancelToken* token, ILedSendSink& sink)
    : CLedClassicMedia(link, token, sink)
{
    m_channel.ReadSettings();
    m_nDelay = int(m_channel.m_nDelay);
    m_nReplyWait = int(m_channel.m_nReplyWait);
    m_nBlockLen = m_channel.m_nDataLen;
    m_bOpen = m_channel.OpenDataCentre(Link(), Token()) ? 1 : 0;
}

CLedRZNet::~CLedRZNet()
{
    Close();
}

void CLedRZNet::Close()
{
    m_channel.Close();
}

int CLedRZNet::Open()
{
    PostConnecting();
    if (!m_channel.Send(m_pSink->Header()))
        return 0;
    return WaitAck();
}

int CLedRZNet::WaitAck()
{
    return m_channel.WaitAckOne() ? 1 : 0;
}

int CLedRZNet::ReadBytes(uint8_t* buffer, int count)
{
    // Names the CLedSendMedia version directly, as no reply data is read on this link.
    return CLedSendMedia::ReadBytes(buffer, count);
}

bool CLedRZNet::WriteBlock(const uint8_t* data, int length)
{
    return m_channel.Send(data, length);
}

bool CLedRZNet::PauseAfterBlock()
{
    return CLedGprsChannel::Pause(Token(), m_nDelay);
}
