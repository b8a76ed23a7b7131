#include "comm/transport/LedNet.h"

#include "comm/commands/LedCmdObj.h"
#include "comm/protocol/LedClassicProtocol.h"
#include "comm/protocol/LedCommandCodes.h"
#include "comm/transport/LedTiming.h"
#include "model/LedScreenObj.h"

CLedNet::CLedNet(CLedCmdObj* cmd) : CLedClassicMedia(cmd)
{
    m_socket.SetCancelToken(Token());
    m_socket.Connect(Link().ipAddress, Link().port);
}

CLedNet::~CLedNet()
{
    m_socket.Close();
}

void CLedNet::Execute()
{
    CLedClassicMedia::Execute();
    m_socket.Close();
}

int CLedNet::Open()
{
    m_pCmd->PostStatus(m_pCmd->m_strConnecting, 0);
    const int n = m_pCmd->m_nHeaderLen;
    if (m_socket.Send(m_pCmd->m_abHeader, n) != n)
        return 0;
    return WaitAck();
}

int CLedNet::WaitAck()
{
    const CLedTiming t = LedTiming();
    const int seconds = m_pCmd->m_nCode == CMD_UPDATE_FIRMWARE ? t.netFirmwareAckSeconds : t.netAckSeconds;
    uint8_t answer = 0;
    if (m_socket.Receive(&answer, 1, seconds) != 1)
        return 0;
    return CLedClassicProtocol::IsNetAck(answer) ? 1 : 0;
}

int CLedNet::ReadBytes(uint8_t* buffer, int count)
{
    return m_socket.ReceiveAll(buffer, count, LedTiming().netAckSeconds * 1000) ? 1 : 0;
}

int CLedNet::BlockLen() const
{
    return CLedClassicProtocol::kNetBlockLen;
}

bool CLedNet::WriteBlock(const uint8_t* data, int length)
{
    return m_socket.Send(data, length) == length;
}
