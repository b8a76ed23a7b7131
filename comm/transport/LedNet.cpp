/*
 * Runs the classic exchange over a TCP socket that is connected before Execute starts. The base
 * class drives the steps, and this class supplies header, blocks, acknowledgement and reply bytes
 * through that socket.
 */
#include "comm/transport/LedNet.h"

#include "comm/protocol/LedClassicProtocol.h"
#include "comm/protocol/LedCommandCodes.h"
#include "comm/transport/LedSendSink.h"
#include "comm/transport/LedTiming.h"

CLedNet::CLedNet(const CLedLink& link, const CLedCancelToken* token, ILedSendSink& sink)
    : CLedClassicMedia(link, token, sink)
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
    // The socket closes only after the base exchange, which still needs it to read the
    // acknowledgement.
    CLedClassicMedia::Execute();
    m_socket.Close();
}

int CLedNet::Open()
{
    PostConnecting();
    const QByteArray header = m_pSink->Header();
    const int n = int(header.size());
    if (m_socket.Send(reinterpret_cast<const uint8_t*>(header.constData()), n) != n)
        return 0;
    return WaitAck();
}

int CLedNet::WaitAck()
{
    const CLedTiming t = LedTiming();
    // Firmware updates get their own, separately set answer time.
    const int seconds = m_pSink->Code() == CMD_UPDATE_FIRMWARE ? t.netFirmwareAckSeconds : t.netAckSeconds;
    uint8_t answer = 0;
    if (m_socket.Receive(&answer, 1, seconds) != 1)
        return 0;
    return CLedClassicProtocol::IsNetAck(answer) ? 1 : 0;
}

int CLedNet::ReadBytes(uint8_t* buffer, int count)
{
    // ReceiveAll takes milliseconds, whereas Receive in WaitAck takes seconds: a setting of 5
    // becomes 5000 here.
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
