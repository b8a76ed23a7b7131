#include "comm/transport/LedSingleConn.h"

#include "comm/protocol/LedCommandCodes.h"
#include "comm/protocol/LedPacketProtocol.h"
#include "comm/protocol/LedStatusCodes.h"
#include "comm/transport/LedNetSettings.h"
#include "comm/transport/LedSendSink.h"
#include "comm/transport/LedTiming.h"

namespace {

constexpr int kSends = 4; // sends of one packet until acknowledged
constexpr int kHandshakeRepeats = 3;
constexpr int kAckDatagram = 100; // bytes of an acknowledgement datagram that are read

bool IsRefusal(int status)
{
    return status == CLedPacketProtocol::kRefusedModel || status == CLedPacketProtocol::kRefusedParam ||
           status == CLedPacketProtocol::kRefusedSize;
}

} // namespace

CLedSingleConn::CLedSingleConn(const CLedLink& link, const CLedCancelToken* token, ILedSendSink& sink)
    : CLedPacketMedia(link, token, sink)
{
    m_socket.SetCancelToken(Token());
    m_socket.Open(CLedNetSettings::BroadcastAddress(), CLedNetSettings::DirectCardPort(),
                  CLedNetSettings::DirectLocalPort(), true);
}

CLedSingleConn::~CLedSingleConn()
{
    Close();
}

void CLedSingleConn::Close()
{
    m_socket.Close();
}

bool CLedSingleConn::SendFrame(const QByteArray& frame)
{
    return m_socket.Send(reinterpret_cast<const uint8_t*>(frame.constData()), int(frame.size()));
}

void CLedSingleConn::DiscardPending()
{
    m_socket.Discard();
}

bool CLedSingleConn::ReceiveAnswer(uint8_t* answer)
{
    uint8_t datagram[kAckDatagram];
    const int n = m_socket.Receive(datagram, kAckDatagram, LedTiming().directAckMs);
    if (n < CLedPacketProtocol::kAnswerLen)
        return false;
    std::copy(datagram, datagram + CLedPacketProtocol::kAnswerLen, answer);
    return true;
}

int CLedSingleConn::Judge(const uint8_t* datagram, int length)
{
    if (length >= CLedPacketProtocol::kAnswerLen && IsRefusal(datagram[6]))
        return datagram[6];
    return length > 0 ? datagram[0] : 0;
}

bool CLedSingleConn::SendHandshake()
{
    return Transmit(m_pSink->Header());
}

int CLedSingleConn::Open()
{
    PostConnecting();
    if (!SendHandshake())
        return 0;
    return Acknowledge(true);
}

int CLedSingleConn::WaitAck()
{
    return Acknowledge(false);
}

int CLedSingleConn::Acknowledge(bool handshake)
{
    if (m_pSink->Code() == CMD_GET_VERSION)
        return m_pSink->ReadReply(this);
    const int ackMs = LedTiming().directAckMs;
    uint8_t datagram[kAckDatagram];
    int n = m_socket.Receive(datagram, kAckDatagram, ackMs);
    if (n < 0) {
        if (!handshake || Cancelled())
            return 0;
        // A silent card: the handshake is repeated, each time with the whole wait, and a
        // card that never answers is reported as missing.
        for (int i = 0; i < kHandshakeRepeats && n < 0; ++i) {
            if (!SendHandshake())
                return 0;
            n = m_socket.Receive(datagram, kAckDatagram, ackMs);
            if (Cancelled())
                return 0;
        }
        if (n < 0) {
            m_pSink->PostStatusCode(LEDMSG_NO_CARD);
            return 0;
        }
    }
    const int judged = Judge(datagram, std::min(n, kAckDatagram));
    if (judged == 1)
        return 1;
    if (IsRefusal(judged)) {
        m_pSink->PostStatusCode(CLedPacketProtocol::RefusalStatusCode(judged, true));
        return 0;
    }
    // Any other answer: the handshake again, looking once for an accepting answer.
    int last = judged;
    for (int i = 0; i < kHandshakeRepeats; ++i) {
        if (Cancelled() || !SendHandshake())
            return 0;
        const int m = m_socket.Receive(datagram, kAckDatagram, 0);
        if (m >= 0) {
            last = Judge(datagram, std::min(m, kAckDatagram));
            if (last == 1)
                return 1;
        }
    }
    if (last == 0)
        m_pSink->PostStatusCode(LEDMSG_NO_CARD);
    return 0;
}

int CLedSingleConn::ReadBytes(uint8_t* buffer, int count)
{
    // The first datagram is the reply, whatever its length; what it lacks reads as zero.
    std::fill(buffer, buffer + count, uint8_t(0));
    return m_socket.Receive(buffer, count, LedTiming().directReplyMs) >= 0 ? 1 : 0;
}

int CLedSingleConn::SendPackets(int pass)
{
    // The second pass goes under its own code; the progress counts the bytes of every pass.
    if (pass == 0)
        CLedSendMedia::SendData();
    const int code = pass == 1 ? CMD_DATA_PASS2 : m_pSink->Code();
    const QByteArray& buffer = m_pSink->Payload(pass);
    const uint8_t* data = reinterpret_cast<const uint8_t*>(buffer.constData());
    const int length = int(buffer.size());
    const int D = PacketDataLen();
    const int whole = length / D;
    const int rest = length % D;

    // Sends a frame until it is acknowledged, at most `sends` times; the sends used, or 0.
    // A query's reply arrives right after its last packet, before the acknowledgement.
    auto sendAcknowledged = [&](const QByteArray& frame, int sends, bool reply = false) {
        for (int i = 0; i < sends; ++i) {
            if (!Transmit(frame))
                return 0;
            if (reply && !m_pSink->ReadReply(this))
                continue;
            if (WaitAck() == 1)
                return i + 1;
            if (Cancelled())
                return 0;
        }
        return 0;
    };

    int seq = 0;
    int used = 0;
    for (int i = 0; i < whole; ++i) {
        used = sendAcknowledged(CLedPacketProtocol::BuildDataPacket(1, seq, code, data + i * D, D), kSends);
        if (!used)
            return 0;
        AdvanceProgress(D);
        seq = CLedPacketProtocol::NextSeq(seq);
    }
    // The version query reads its reply in place of every acknowledgement; the memory query
    // gets its reply after its last packet.
    const bool reply = code == CMD_GET_SD_INFO;
    if (rest > 0) {
        used = sendAcknowledged(CLedPacketProtocol::BuildDataPacket(1, seq, code, data + whole * D, rest),
                                kSends, reply);
        if (!used)
            return 0;
        AdvanceProgress(rest);
    }
    const bool endPacket = code == CMD_DATA || code == CMD_DATA_PASS2 || code == CMD_UPDATE_FIRMWARE ||
                           code == CMD_FONT_LIBRARY || whole >= 2;
    if (endPacket && used > 0) {
        // The end packet has what is left of the last data packet's sends.
        const QByteArray end = CLedPacketProtocol::BuildEndPacket(1, (whole + 1) & 0xFF, code);
        sendAcknowledged(end, kSends - used);
    }
    return 1;
}
