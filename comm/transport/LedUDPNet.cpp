#include "comm/transport/LedUDPNet.h"

#include "comm/commands/LedCmdObj.h"
#include "comm/transport/LedDeadline.h"
#include "comm/protocol/LedPacketProtocol.h"
#include "comm/transport/LedTiming.h"
#include "model/LedScreenObj.h"

#include <cstring>

CLedUDPNet::CLedUDPNet(CLedCmdObj* cmd) : CLedPacketMedia(cmd)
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
    m_pending.clear();
    m_socket.Discard();
}

bool CLedUDPNet::NextDatagram(int ms)
{
    uint8_t datagram[2048];
    const int n = m_socket.Receive(datagram, int(sizeof datagram), ms);
    if (n < 0)
        return false;
    m_pending.append(reinterpret_cast<const char*>(datagram), std::min<int>(n, int(sizeof datagram)));
    return true;
}

bool CLedUDPNet::ReceiveAnswer(uint8_t* answer)
{
    const int len = CLedPacketProtocol::kAnswerLen;
    CLedDeadline deadline(LedTiming().udpAnswerMs);
    for (;;) {
        if (m_pending.size() >= len) {
            std::memcpy(answer, m_pending.constData(), size_t(len));
            m_pending.remove(0, len);
            return true;
        }
        // A short datagram is no answer.
        m_pending.clear();
        if (deadline.Expired() || !NextDatagram(deadline.RemainingMs()))
            return false;
    }
}

int CLedUDPNet::ReadBytes(uint8_t* buffer, int count)
{
    CLedDeadline deadline(LedTiming().udpAnswerMs);
    while (m_pending.size() < count) {
        if (deadline.Expired() || !NextDatagram(deadline.RemainingMs()))
            return 0;
    }
    std::memcpy(buffer, m_pending.constData(), size_t(count));
    m_pending.remove(0, count);
    return 1;
}

int CLedUDPNet::WaitAck()
{
    if (m_pending.isEmpty() && !NextDatagram(LedTiming().udpAnswerMs))
        return 0;
    if (m_pending.isEmpty())
        return 0; // an empty datagram carries no acknowledgement
    const bool ack = uint8_t(m_pending.at(0)) == 1;
    m_pending.clear();
    return ack ? 1 : 0;
}
