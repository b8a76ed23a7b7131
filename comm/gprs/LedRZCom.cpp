#include "comm/gprs/LedRZCom.h"

#include "comm/commands/LedCmdObj.h"
#include "comm/protocol/LedClassicProtocol.h"

#include <algorithm>

CLedRZCom::CLedRZCom(CLedCmdObj* cmd) : CLedCom(cmd)
{
    m_settings.ReadSettings();
    m_nDelay = int(m_settings.m_nDelay);
    m_nReplyWait = int(m_settings.m_nReplyWait);
    m_nBlockLen = m_settings.m_nDataLen;
}

int CLedRZCom::Open()
{
    m_pCmd->PostStatus(m_pCmd->m_strConnecting, 0);
    const int n = m_pCmd->m_nHeaderLen;
    if (n < 1 || m_port.Line()->Write(m_pCmd->m_abHeader, n) != n)
        return 0;
    return WaitAck();
}

int CLedRZCom::WaitAck()
{
    // The line's read returns as soon as the byte is there; the reply wait bounds it.
    uint8_t answer = 0;
    if (m_port.Line()->Read(&answer, 1, std::max(1, m_nReplyWait)) != 1)
        return 0;
    return CLedClassicProtocol::IsSerialAck(answer, m_pCmd->m_nAddress) ? 1 : 0;
}

int CLedRZCom::ReadBytes(uint8_t* buffer, int count)
{
    return CLedSendMedia::ReadBytes(buffer, count);
}

bool CLedRZCom::PauseAfterBlock()
{
    return CLedGprsChannel::Pause(Token(), m_nDelay);
}

bool CLedRZCom::PauseAfterWholeBlocks()
{
    return CLedGprsChannel::Pause(Token(), m_nDelay);
}
