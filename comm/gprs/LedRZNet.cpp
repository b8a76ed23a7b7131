#include "comm/gprs/LedRZNet.h"

#include "comm/commands/LedCmdObj.h"

CLedRZNet::CLedRZNet(CLedCmdObj* cmd) : CLedClassicMedia(cmd)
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
    m_pCmd->PostStatus(m_pCmd->m_strConnecting, 0);
    if (!m_channel.Send(m_pCmd->m_abHeader, m_pCmd->m_nHeaderLen))
        return 0;
    return WaitAck();
}

int CLedRZNet::WaitAck()
{
    return m_channel.WaitAckOne() ? 1 : 0;
}

int CLedRZNet::ReadBytes(uint8_t* buffer, int count)
{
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
