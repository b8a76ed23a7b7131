/*
 * Sends a network configuration broadcast and works out which cards accepted it. Open has to
 * succeed before Send, and the waits then read from the same socket. WaitAnswer returns one
 * decoded answer, CollectAnswers repeats it within a second time window, and Judge, which needs no
 * socket, reduces the list to one verdict per sender.
 */
#include "comm/commands/LedNetConfigQuery.h"

#include "comm/transport/LedDeadline.h"
#include "comm/transport/LedNetSettings.h"

#include <QHash>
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
    // QHostAddress also parses IPv6 text, so the flag of the conversion decides; text that is no
    // address at all fails here as well.
    QHostAddress(target.broadcast).toIPv4Address(&isIpv4);
    if (!isIpv4)
        return BadDestination;
    if (!m_socket.Open(target.broadcast, target.port, target.localPort, true))
        return BindFailed;
    if (!target.adapter.isEmpty() && !m_socket.BindToAdapter(target.adapter)) {
        // Closed again so that a failed Open does not keep the local port bound.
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
    // One deadline covers all datagrams read here: with 500 ms given and a stray datagram after
    // 200, the next receive waits about 300.
    const CLedDeadline deadline(ms);
    uint8_t buffer[64];
    for (;;) {
        QString from;
        const int n = m_socket.ReceiveFrom(buffer, int(sizeof buffer), deadline.RemainingMs(), &from);
        if (n < 0)
            return CLedNetConfigFrames::NotAnAnswer;
        // A length above 64 is more than the buffer holds, so such a datagram is passed to the
        // decoder as empty instead of letting it read past the end.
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

std::vector<CLedNetConfigQuery::Received> CLedNetConfigQuery::CollectAnswers(int firstMs, int moreMs,
                                                                             int maxAnswers)
{
    std::vector<Received> answers;
    Received r;
    r.answer = WaitAnswer(firstMs, &r.sender);
    if (r.answer == CLedNetConfigFrames::NotAnAnswer)
        return answers;
    answers.push_back(r);
    // The second window starts at the first answer, not at the send: with 1000 and 300, a first
    // answer at 900 ms keeps it open until about 1200.
    const CLedDeadline more(moreMs);
    while (int(answers.size()) < maxAnswers && !more.Expired()) {
        r.answer = WaitAnswer(more.RemainingMs(), &r.sender);
        if (r.answer == CLedNetConfigFrames::NotAnAnswer)
            break;
        answers.push_back(r);
    }
    return answers;
}

CLedNetConfigQuery::Verdict CLedNetConfigQuery::Judge(const std::vector<Received>& answers)
{
    QStringList senders; // in the order they first answered
    QHash<QString, CLedNetConfigFrames::Answer> last;
    for (const Received& r : answers) {
        if (r.answer == CLedNetConfigFrames::NotAnAnswer)
            continue;
        if (!last.contains(r.sender))
            senders << r.sender;
        // Replaces the sender's earlier answer, while its place in the order stays: A refuses, B
        // accepts, A accepts gives A, B as accepted and nobody as refused.
        last.insert(r.sender, r.answer);
    }
    Verdict v;
    for (const QString& sender : senders)
        (last.value(sender) == CLedNetConfigFrames::Accepted ? v.accepted : v.refused) << sender;
    if (!v.accepted.isEmpty())
        v.answer = CLedNetConfigFrames::Accepted;
    else if (!v.refused.isEmpty())
        v.answer = CLedNetConfigFrames::Refused;
    return v;
}
