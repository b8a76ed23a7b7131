#include "comm/commands/LedNetConfigQuery.h"

#include "comm/transport/LedDeadline.h"
#include "comm/transport/LedNetSettings.h"

#include <QHostAddress>

tagNetConfigTarget tagNetConfigTarget::FromSettings(bool packetCard)
{
    tagNetConfigTarget t;
    t.broadcast = CLedNetSettings::BroadcastAddress();
    t.port = packetCard ? CLedNetSettings::DirectCardPort() : CLedNetSettings::ClassicConfigPort();
    t.localPort = CLedNetSettings::DirectLocalPort();
    t.adapter = CLedNetSettings::Adapter();
    return t;
}

CLedNetConfigQuery::OpenResult CLedNetConfigQuery::Open(const tagNetConfigTarget& target)
{
    bool isIpv4 = false;
    QHostAddress(target.broadcast).toIPv4Address(&isIpv4);
    if (!isIpv4)
        return BadDestination;
    if (!m_socket.Open(target.broadcast, target.port, target.localPort, true))
        return BindFailed;
    if (!target.adapter.isEmpty() && !m_socket.BindToAdapter(target.adapter)) {
        m_socket.Close();
        return AdapterFailed;
    }
    return Opened;
}

bool CLedNetConfigQuery::Send(const QByteArray& frame)
{
    return m_socket.Send(reinterpret_cast<const uint8_t*>(frame.constData()), int(frame.size()));
}

CLedNetConfigFrames::Answer CLedNetConfigQuery::WaitAnswer(int ms, QString* sender)
{
    const CLedDeadline deadline(ms);
    uint8_t buffer[64];
    for (;;) {
        QString from;
        const int n = m_socket.ReceiveFrom(buffer, int(sizeof buffer), deadline.RemainingMs(), &from);
        if (n < 0)
            return CLedNetConfigFrames::NotAnAnswer;
        const CLedNetConfigFrames::Answer answer =
            CLedNetConfigFrames::ReadAnswer(buffer, n <= int(sizeof buffer) ? n : 0);
        if (answer != CLedNetConfigFrames::NotAnAnswer) {
            if (sender)
                *sender = from;
            return answer;
        }
        if (deadline.Expired())
            return CLedNetConfigFrames::NotAnAnswer;
    }
}
