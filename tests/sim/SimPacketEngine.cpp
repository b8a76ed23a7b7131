/*
 * Cuts the incoming bytes into frames by their length field, checks the XOR byte and passes each
 * frame to the query, handshake or packet handler. An accepted handshake opens a command; packets
 * then gather in m_data until the pass ends, and CompletePass() unwraps the data and gives it to
 * the card. Queries work without a handshake and leave the pass state alone. The handlers take a
 * rule from the card, which can alter, refuse or delay the answer.
 */
#include "SimPacketEngine.h"

#include "SimQueryAnswers.h"

#include <algorithm>

namespace {

// `n` must not exceed the size. When the last byte is the XOR of those before it, the XOR over the
// whole is 0, which CompletePass() relies on.
uint8_t Xor(const QByteArray& a, int n)
{
    uint8_t x = 0;
    for (int i = 0; i < n; ++i)
        x ^= uint8_t(a.at(i));
    return x;
}

// Whether the pass data starts with two extra bytes, the second repeating the code.
bool HasPrefix(int code)
{
    return code != 0x24 && code != 0x25;
}

// Whether the pass data ends with its own XOR byte, apart from the one that closes each frame.
bool HasChecksum(int code)
{
    switch (code) {
    case 0xA0:
    case 0x9F:
    case 0xB1:
    case 0x24:
    case 0x25:
    case 0xA8:
    case 0xB8: return false;
    default: return true;
    }
}

// With these codes a short data packet is answered and the pass still waits for its end packet;
// with others a short packet ends the pass.
bool AnswersLastPacket(int passCode)
{
    return passCode == 0xA8 || passCode == 0xAB || passCode == 0xAD || passCode == 0xB8;
}

} // namespace

QByteArray SimPacketEngine::BuildAnswer(int address, int seq, int echo, int status)
{
    // Bytes 3 and 5 stay 0. Address 1, sequence 0, echo 0xD7 and status 0 give the checksum 1 ^ 8
    // ^ 0xD7 = 0xDE.
    QByteArray a(8, '\0');
    a[0] = char(address);
    a[1] = char(seq);
    a[2] = 8;
    a[4] = char(echo);
    a[6] = char(status);
    a[7] = char(Xor(a, 7));
    return a;
}

void SimPacketEngine::Feed(const uint8_t* data, int length)
{
    m_buffer.append(reinterpret_cast<const char*>(data), length);
    for (;;) {
        if (m_buffer.size() < 4)
            return;
        // The length is little-endian and counts the whole frame. The least is 7: six header bytes
        // and the checksum. With a packetDataLen of 1024 the limit is 1031, with 256 it is 512.
        const int len = uint8_t(m_buffer.at(2)) | (uint8_t(m_buffer.at(3)) << 8);
        if (len < 7 || len > std::max(512, m_card.Config().packetDataLen + 7)) {
            // No frame starts here: drop one byte and look again.
            Record(SimFrameKind::Garbage, m_buffer.left(1), -1, -1);
            m_buffer.remove(0, 1);
            continue;
        }
        // The rest is still to come; the bytes stay buffered until the next Feed() or until
        // OnIdle() gives them up.
        if (m_buffer.size() < len)
            return;
        QByteArray frame = m_buffer.left(len);
        m_buffer.remove(0, len);
        HandleFrame(frame);
    }
}

void SimPacketEngine::HandleFrame(const QByteArray& frame)
{
    FrameArrived();
    if (Xor(frame, int(frame.size()) - 1) != uint8_t(frame.back())) {
        Record(SimFrameKind::Garbage, frame, uint8_t(frame.at(1)), uint8_t(frame.at(4)));
        return; // a damaged frame gets no answer
    }
    if (HandleQuery(frame))
        return;
    // A frame of 7 bytes has no room for data, which is what marks it as an end packet.
    if (frame.size() == 16 && uint8_t(frame.at(4)) == 0xD7)
        HandleHandshake(frame);
    else
        HandlePacket(frame, frame.size() == 7);
}

bool SimPacketEngine::HandleQuery(const QByteArray& frame)
{
    const int code = uint8_t(frame.at(4));
    // Code and exact length must both match. Otherwise the frame goes on to the other handlers,
    // with nothing recorded and no rule taken here.
    const bool typeQuery = code == 0xB2 && frame.size() == 9;
    const bool getAddress = code == 0x21 && frame.size() == 7;
    const bool setAddress = code == 0x20 && frame.size() == 11;
    const bool netConfig = code == 0x24 && frame.size() == 23; // the configuration broadcast
    if (!typeQuery && !getAddress && !setAddress && !netConfig)
        return false;
    Record(SimFrameKind::Query, frame, uint8_t(frame.at(1)), code);
    SimRule rule = m_card.TakeRule(SimFrameKind::Query, -1, code);
    SimCardConfig cfg = m_card.Config();
    QByteArray answer;
    if (typeQuery) {
        answer = SimQuery::TypeAnswer(cfg, true);
    } else if (getAddress) {
        answer = BuildAnswer(cfg.address, 0, 0x21, cfg.address);
    } else if (netConfig) {
        // A refusing card answers with its status and keeps its address.
        if (rule.reply == SimReply::Refuse) {
            answer = BuildAnswer(cfg.address, 0, 0x24, rule.status);
        } else {
            m_card.Accept(code, frame.mid(6, 16), frame);
            answer = BuildAnswer(cfg.address, 0, 0x24, 1);
        }
    } else {
        // One of address, rate index and time-out index carries its new value: the list
        // index + 1, which for the address is the address itself.
        const int newAddress = uint8_t(frame.at(6));
        // 0xFF leaves the address as it is. Otherwise the local copy changes along with the card,
        // so the answer below already comes from the new address.
        if (newAddress != 0xFF) {
            cfg.address = newAddress;
            m_card.SetConfig(cfg);
        }
        m_card.Accept(code, frame.mid(6, 4), frame);
        answer = BuildAnswer(cfg.address, 0, 0x20, 1);
    }
    Answer(rule, {answer, uint8_t(frame.at(1)), code, 0});
    return true;
}

void SimPacketEngine::HandleHandshake(const QByteArray& frame)
{
    const int code = uint8_t(frame.at(8));
    Record(SimFrameKind::Handshake, frame, 0, code);
    const SimCardConfig cfg = m_card.Config();
    // Tested before TakeRule(), so a handshake for another card uses up no rule.
    if (uint8_t(frame.at(0)) != uint8_t(cfg.address))
        return; // meant for another card
    SimRule rule = m_card.TakeRule(SimFrameKind::Handshake, 0, code);
    const int width = uint8_t(frame.at(10)) | (uint8_t(frame.at(11)) << 8);
    const int height = uint8_t(frame.at(12)) | (uint8_t(frame.at(13)) << 8);
    int status = 0;
    // The first failed check decides the status. A screen smaller than the card's passes, a larger
    // one does not; the colour byte is one above colourType, so type 0 is sent as 1.
    if (uint8_t(frame.at(14)) != uint8_t(cfg.cardTypeCode))
        status = 0xE3;
    else if (width > cfg.width || height > cfg.height)
        status = 0xEE;
    else if (uint8_t(frame.at(9)) != uint8_t(cfg.colourType + 1))
        status = 0xED;
    // The rule overrides the checks before the state is set, so a refusal by rule also makes the
    // card ignore the packets that follow.
    if (rule.reply == SimReply::Refuse)
        status = rule.status;
    if (status == 0) {
        m_code = code;
        m_passCode = code;
        m_data.clear();
        m_expectSeq = 0;
        m_lastSeq = -1;
        m_completedSeq = -1;
        m_wholePackets = 0;
    } else {
        // A refused handshake also drops a command accepted earlier.
        m_code = -1;
    }
    SendAnswer(rule, 0, 0xD7, QByteArray(), true, status);
}

void SimPacketEngine::HandlePacket(const QByteArray& frame, bool endPacket)
{
    const int seq = uint8_t(frame.at(1));
    const int passCode = uint8_t(frame.at(4));
    Record(endPacket ? SimFrameKind::EndPacket : SimFrameKind::DataPacket, frame, seq, passCode);
    // Taken before the checks below, so a packet the card goes on to ignore can still use up a
    // rule.
    SimRule rule =
        m_card.TakeRule(endPacket ? SimFrameKind::EndPacket : SimFrameKind::DataPacket, seq, passCode);
    if (m_code < 0)
        return; // no accepted handshake: the card ignores packets

    if (passCode != m_passCode) {
        // The second pass of the data command begins.
        m_passCode = passCode;
        m_data.clear();
        m_expectSeq = 0;
        m_lastSeq = -1;
        m_completedSeq = -1;
        m_wholePackets = 0;
    }
    if (m_completedSeq >= 0) {
        if (seq == m_completedSeq)
            SendAnswer(rule, seq, passCode); // the answer was lost; say it again
        return;
    }
    const int dataLen = int(frame.size()) - 7;
    const int whole = m_card.Config().packetDataLen;
    if (!endPacket) {
        // Only the expected number is stored. A whole packet sent again is answered below without
        // being added twice. Numbers wrap from 255 to 0.
        if (seq == m_expectSeq) {
            m_data.append(frame.mid(6, dataLen));
            m_lastSeq = seq;
            m_expectSeq = (seq + 1) & 0xFF;
            if (dataLen == whole)
                ++m_wholePackets;
        }
        if (dataLen == whole || AnswersLastPacket(passCode)) {
            SendAnswer(rule, seq, passCode);
            return;
        }
    }
    if (endPacket) {
        // An end packet with another number than the card expects ends nothing.
        const int expected = m_card.Config().directEndSeq ? (m_wholePackets + 1) & 0xFF : m_expectSeq;
        if (seq != expected)
            return;
    }
    // The pass is complete: an end packet, or the one short packet of a short command.
    QByteArray reply;
    // Damaged data gets no answer, and m_completedSeq stays -1, so the pass is not marked as done.
    if (!CompletePass(&reply))
        return;
    m_completedSeq = seq;
    // The version reply is a full frame with its own header and checksum, so no 8-byte answer
    // follows it.
    const bool versionQuery = passCode == 0xB1;
    SendAnswer(rule, seq, passCode, reply, !versionQuery);
}

bool SimPacketEngine::CompletePass(QByteArray* reply)
{
    // For code 0xB0 the data 00 B0 B0 is valid: byte 1 repeats the code, the XOR is 0, and the
    // body left is empty. The card gets both the body and the whole data.
    const int code = m_passCode;
    const QByteArray whole = m_data;
    QByteArray body = whole;
    if (HasPrefix(code)) {
        if (whole.size() < 2 || uint8_t(whole.at(1)) != uint8_t(code))
            return false;
        body = whole.mid(2);
    }
    if (HasChecksum(code)) {
        if (whole.isEmpty() || Xor(whole, int(whole.size())) != 0)
            return false;
        body.chop(1);
    }
    m_card.Accept(code, body, whole);
    const SimCardConfig cfg = m_card.Config();
    if (code == 0xB0) {
        uint32_t m = cfg.memorySize;
        // Low byte first: 0x00100000 goes out as 00 00 10 00. A memoryReplyLen below 4 cuts the
        // reply short, and 0 leaves just the answer frame.
        const char le[4] = {char(m & 0xFF), char((m >> 8) & 0xFF), char((m >> 16) & 0xFF), char(m >> 24)};
        *reply = QByteArray(le, qBound(0, cfg.memoryReplyLen, 4));
    } else if (code == 0xB1) {
        QByteArray r(11, '\0');
        r[0] = char(cfg.address);
        r[2] = 11;
        r[4] = char(0xB1);
        r[6] = char(cfg.softMajor);
        r[7] = char(cfg.softMinor);
        r[8] = char(cfg.hardMajor);
        r[9] = char(cfg.hardMinor);
        r[10] = char(Xor(r, 10));
        *reply = r.left(qBound(0, cfg.versionReplyLen, 11));
    }
    return true;
}

void SimPacketEngine::SendAnswer(const SimRule& rule, int seq, int echo, const QByteArray& reply,
                                 bool answerToo, int status)
{
    const SimCardConfig cfg = m_card.Config();
    int address = cfg.address;
    int answerSeq = seq;
    switch (rule.reply) {
    case SimReply::WrongAck: address = (cfg.address + 1) & 0xFF; break;
    case SimReply::Refuse: status = rule.status; break;
    case SimReply::Stale:
        // Adding 255 and masking steps back by one with wrap-around: 5 becomes 4, and 0 becomes
        // 255.
        answerSeq = (seq + 255) & 0xFF;
        status = rule.status;
        break;
    default: break;
    }
    // Reply data and the answer go out one after the other (two datagrams over UDP).
    if (!reply.isEmpty())
        Answer(rule, {reply, answerSeq, echo, 0});
    if (answerToo)
        Answer(rule, {BuildAnswer(address, answerSeq, echo, status), answerSeq, echo, 0});
}

void SimPacketEngine::OnIdle(int idleMs)
{
    // Gives up a frame that stopped half way, so its bytes are not joined to the next one. The
    // pass state is kept.
    if (!m_buffer.isEmpty() && idleMs >= m_card.Config().resetIdleMs) {
        Record(SimFrameKind::Garbage, m_buffer, -1, -1);
        m_buffer.clear();
    }
}

int SimPacketEngine::IdleCheckMs() const
{
    // -1 when nothing is buffered, as there is then nothing for OnIdle() to drop.
    return m_buffer.isEmpty() ? -1 : m_card.Config().resetIdleMs;
}
