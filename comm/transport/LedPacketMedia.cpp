/*
 * Drives the packet protocol from handshake to final answer. Execute builds the header and the
 * first payload, opens with the handshake and sends one or two passes; every frame leaves through
 * Transmit and every answer comes in through ReadAnswer. A failure at any step ends the exchange
 * in Fail.
 */
#include "comm/transport/LedPacketMedia.h"

#include "comm/protocol/LedCommandCodes.h"
#include "comm/protocol/LedPacketProtocol.h"
#include "comm/protocol/LedStatusCodes.h"
#include "comm/transport/LedSendSink.h"

void CLedPacketMedia::Execute()
{
    if (!IsOpen()) {
        FailNotOpen();
        return;
    }
    m_pSink->BuildHeader();
    // The order matters: the payload is built before the handshake, so a failed build sends
    // nothing to the card.
    bool ok = m_pSink->BuildPayload() && Open() && SendPackets(0) == 1;
    if (ok && !m_pSink->Payload(1).isEmpty())
        ok = SendPackets(1) == 1;
    if (ok)
        Succeed();
    else
        Fail();
}

int CLedPacketMedia::PacketDataLen() const
{
    return CLedPacketProtocol::kDataLen;
}

int CLedPacketMedia::PacketAddress() const
{
    return 1;
}

bool CLedPacketMedia::Transmit(const QByteArray& frame)
{
    if (Cancelled())
        return false;
    // A late answer to an earlier frame could otherwise be taken as the answer to this one.
    DiscardPending();
    return SendFrame(frame);
}

int CLedPacketMedia::ReadAnswer(int seq)
{
    uint8_t answer[CLedPacketProtocol::kAnswerLen];
    if (!ReceiveAnswer(answer))
        return 0;
    return CLedPacketProtocol::JudgeAnswer(answer, m_pSink->Address(), seq);
}

int CLedPacketMedia::Open()
{
    PostConnecting();
    const QByteArray handshake = m_pSink->Header();
    int judged = 0;
    // One repeat means at most two handshakes. A failed transmit counts as status 0, the same as
    // no valid answer.
    for (int attempt = 0; attempt <= HandshakeRepeats(); ++attempt) {
        if (Cancelled())
            return 0;
        judged = Transmit(handshake) ? ReadAnswer(0) : 0;
        if (judged == 1)
            return 1;
        // Only the first answer can end the handshake as a refusal; later ones just decide between
        // success and failure.
        if (attempt == 0) {
            const int code = CLedPacketProtocol::RefusalStatusCode(judged, RecognisesSizeRefusal());
            if (code >= 0) {
                m_pSink->PostStatusCode(code);
                return 0;
            }
        }
    }
    if (judged == 0 && !Cancelled())
        m_pSink->PostStatusCode(LEDMSG_NO_CARD);
    return 0;
}

int CLedPacketMedia::SendPackets(int pass)
{
    const int code = m_pSink->Code();
    const QByteArray& buffer = m_pSink->Payload(pass);
    const int passCode = CLedPacketProtocol::PassCode(pass, code);
    // The progress counts the bytes of every pass, from the first pass's start.
    if (pass == 0)
        CLedSendMedia::SendData();
    const uint8_t* data = reinterpret_cast<const uint8_t*>(buffer.constData());
    const int length = int(buffer.size());
    const int D = PacketDataLen();
    // If D were 500, 1100 bytes would make two whole packets and a rest of 100 starting at offset
    // 1000.
    const int whole = length / D;
    const int rest = length % D;
    const int address = PacketAddress();

    // Sends a packet until it is accepted, at most `sends` times.
    auto sendAnswered = [&](const QByteArray& packet, int seq, int sends) {
        // A failed transmit or a stop request ends the attempts at once; only a missing or
        // non-accepting answer uses up a try.
        for (int i = 0; i < sends; ++i) {
            if (!Transmit(packet))
                return false;
            if (ReadAnswer(seq) == 1)
                return true;
            if (Cancelled())
                return false;
        }
        return false;
    };

    int seq = 0;
    int lastSent = 0;
    for (int i = 0; i < whole; ++i) {
        const QByteArray packet =
            CLedPacketProtocol::BuildDataPacket(address, seq, passCode, data + i * D, D);
        if (!sendAnswered(packet, seq, 3))
            return 0;
        AdvanceProgress(D);
        lastSent = seq;
        seq = CLedPacketProtocol::NextSeq(seq);
    }
    // There are three endings. A rest that is answered is followed by an end packet, an unanswered
    // rest is itself the last frame, and a length that divides evenly gets an end packet after the
    // whole ones. An empty buffer sends nothing.
    if (rest > 0) {
        const QByteArray packet =
            CLedPacketProtocol::BuildDataPacket(address, seq, passCode, data + whole * D, rest);
        if (CLedPacketProtocol::AnswersLastPacket(pass, code)) {
            if (!sendAnswered(packet, seq, pass == 0 ? 3 : 2))
                return 0;
            AdvanceProgress(rest);
            seq = CLedPacketProtocol::NextSeq(seq);
            if (!Transmit(CLedPacketProtocol::BuildEndPacket(address, seq, passCode)))
                return 0;
        } else {
            if (!Transmit(packet))
                return 0;
            AdvanceProgress(rest);
        }
        // Here seq belongs to the end packet if one was sent, otherwise to the rest packet.
        lastSent = seq;
    } else if (whole > 0) {
        if (!Transmit(CLedPacketProtocol::BuildEndPacket(address, seq, passCode)))
            return 0;
        lastSent = seq;
    }

    // Reply data must be taken off the channel before the final answer is read.
    if (!m_pSink->ReadReply(this))
        return 0;
    // For this command the reply is enough, and no final answer is awaited.
    if (code == CMD_GET_VERSION)
        return 1;
    return ReadAnswer(lastSent) == 1 ? 1 : 0;
}
