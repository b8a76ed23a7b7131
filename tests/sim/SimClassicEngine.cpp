/*
 * Collects the PC's bytes in one buffer and cuts them into frames: a 12-byte header, then the
 * payload whose length PayloadLength derives from the header's code. Process ends frames by their
 * length; OnIdle ends those that only silence ends, such as short queries and program data.
 * Answers go through the base class with a rule from the card, which can spoil, delay or drop
 * them. m_code and m_header stay from the header until its payload is taken, and m_state says
 * which of the two comes next.
 */
#include "SimClassicEngine.h"

#include "SimQueryAnswers.h"

namespace {

// Run over data with its checksum at the end, the result is 0: 01 A2 01 A2 goes 01, A3, A2, 00.
uint8_t Xor(const QByteArray& a)
{
    uint8_t x = 0;
    for (char c : a)
        x ^= uint8_t(c);
    return x;
}

bool HasPrefix(int code)
{
    return code != 0x24;
}

// The payload of 0xB1 is just address and code, two bytes, with no room for a checksum.
bool HasChecksum(int code)
{
    return code != 0x24 && code != 0xB1 && code != 0x9F;
}

} // namespace

// Lengths count address, code and checksum where the code has them: two timetable groups in 0xA1
// give 4 + 4 * 2 = 12. `at` needs a valid index, so the size is tested before a byte is read.
int SimClassicEngine::PayloadLength(int code, const QByteArray& head, int model)
{
    auto at = [&](int i) { return uint8_t(head.at(i)); };
    switch (code) {
    case 0xA4: return 10;
    case 0xA0: return (model >= 8 && model <= 13) || model == 22 || model == 23 ? 24 : 23;
    case 0xA2: return 4;
    case 0xAC: return 3;
    case 0xA1: return head.size() >= 3 ? 4 + 4 * at(2) : 0;
    case 0xA6:
        if (head.size() < 3)
            return 0;
        if (at(2) != 0)
            return 5;
        return head.size() >= 4 ? 5 + 3 * at(3) : 0;
    case 0xA3: return 6;
    case 0xA5: return 5;
    case 0xAB:
    case 0xAD:
        if (head.size() < 6)
            return 0;
        // Two prefix bytes, four length bytes and the checksum make 7; length bytes 00 01 00 00
        // are 256, so 263 in all.
        return 7 + int(at(2) | (at(3) << 8) | (at(4) << 16) | (uint32_t(at(5)) << 24));
    case 0xAE: return 3;
    case 0xB0: return 3;
    case 0xB1: return 2;
    case 0xF2: return 10;
    case 0xF7: return 7;
    case 0x24: return 8;
    case 0x9F: return 50;
    default: return -1;
    }
}

uint8_t SimClassicEngine::AckByte() const
{
    return m_style == AckStyle::One ? 1 : uint8_t(m_card.Config().address);
}

void SimClassicEngine::Feed(const uint8_t* data, int length)
{
    if (m_state == State::Skip)
        return; // another card's transfer: ignored until the line is quiet
    m_buffer.append(reinterpret_cast<const char*>(data), length);
    Process();
}

void SimClassicEngine::Process()
{
    // One Feed may bring several frames, so the loop goes on until too few bytes are left.
    for (;;) {
        if (m_state == State::Header) {
            if (m_buffer.size() < 12)
                return;
            m_header = m_buffer.left(12);
            m_buffer.remove(0, 12);
            // Called before Answer, so that an answer held for this frame leaves first and one
            // held now is not counted down by its own header.
            FrameArrived();
            m_code = uint8_t(m_header.at(2));
            Record(SimFrameKind::ClassicHeader, m_header, -1, m_code);
            const SimCardConfig cfg = m_card.Config();
            if (uint8_t(m_header.at(0)) != uint8_t(cfg.address) || m_header.at(1) != m_header.at(0)) {
                m_state = State::Skip;
                m_buffer.clear();
                return;
            }
            // Asked for after the address test, so a header for another card takes no rule.
            SimRule rule = m_card.TakeRule(SimFrameKind::ClassicHeader, -1, m_code);
            const bool refused = rule.reply == SimReply::WrongAck;
            uint8_t ack = refused ? uint8_t(AckByte() + 1) : AckByte();
            Answer(rule, {QByteArray(1, char(ack)), -1, m_code, 0});
            // A card that refused a header expects the next header, not a payload.
            m_state = refused ? State::Header : State::Payload;
            continue;
        }
        if (m_state == State::Payload) {
            int need = PayloadLength(m_code, m_buffer, m_card.Config().classicModel);
            if (need <= 0 || m_buffer.size() < need)
                return;
            TakePayload(need);
            continue;
        }
        return;
    }
}

void SimClassicEngine::TakePayload(int length)
{
    QByteArray whole = m_buffer.left(length);
    m_buffer.remove(0, length);
    // Set before the checks, so after a damaged payload too the next bytes are read as a header.
    m_state = State::Header;
    FrameArrived();
    Record(SimFrameKind::ClassicPayload, whole, -1, m_code);
    const SimCardConfig cfg = m_card.Config();
    SimRule rule = m_card.TakeRule(SimFrameKind::ClassicPayload, -1, m_code);

    bool valid = true;
    QByteArray body = whole;
    if (HasPrefix(m_code)) {
        valid = whole.size() >= 2 && uint8_t(whole.at(1)) == uint8_t(m_code);
        body = whole.mid(2);
    }
    if (valid && HasChecksum(m_code)) {
        valid = Xor(whole) == 0; // the last byte is the XOR of all before it
        body.chop(1);
    }
    // A partial update names its area twice: in the header and in the data.
    if (valid && m_code == 0xA9)
        valid = !body.isEmpty() && body.at(0) == m_header.at(9);
    if (!valid)
        return; // a damaged payload gets no acknowledgement
    // Done whatever the rule says: with a silent or wrong acknowledgement the card has still taken
    // the command.
    m_card.Accept(m_code, body, whole);

    QByteArray reply;
    if (m_code == 0xB0) {
        uint32_t m = cfg.memorySize;
        const char le[4] = {char(m & 0xFF), char((m >> 8) & 0xFF), char((m >> 16) & 0xFF), char(m >> 24)};
        reply = QByteArray(le, 4);
    } else if (m_code == 0xB1) {
        const char version[2] = {char(cfg.softMajor), char(cfg.softMinor)};
        reply = QByteArray(version, 2);
    }
    uint8_t ack = rule.reply == SimReply::WrongAck ? uint8_t(AckByte() + 1) : AckByte();
    Answer(rule, {reply + QByteArray(1, char(ack)), -1, m_code, 0});
}

// The size of the whole buffer decides here, so it needs the silence OnIdle has seen; 0xB2 alone
// might otherwise be the start of a longer frame.
bool SimClassicEngine::HandleQuery()
{
    const QByteArray& b = m_buffer;
    const bool type = b.size() == 1 && uint8_t(b.at(0)) == 0xB2;
    const bool getAddress = b.size() == 1 && uint8_t(b.at(0)) == 0xF4;
    const bool setAddress = b.size() == 3 && uint8_t(b.at(0)) == 0xF3 && uint8_t(b.at(1)) == 0xF3;
    // The packet cards' queries mean nothing to a classic card.
    const bool packetQuery =
        b.size() >= 7 && b.at(0) == 0 && b.at(1) == 0 && uint8_t(b.at(2)) == b.size() &&
        (uint8_t(b.at(4)) == 0xB2 || uint8_t(b.at(4)) == 0x20 || uint8_t(b.at(4)) == 0x21);
    if (!type && !getAddress && !setAddress && !packetQuery)
        return false;
    // Copied before the clear, as b refers to m_buffer.
    const QByteArray frame = m_buffer;
    m_buffer.clear();
    if (packetQuery) {
        Record(SimFrameKind::Garbage, frame, -1, -1);
        return true;
    }
    const int code = uint8_t(frame.at(0));
    FrameArrived();
    Record(SimFrameKind::Query, frame, -1, code);
    SimRule rule = m_card.TakeRule(SimFrameKind::Query, -1, code);
    SimCardConfig cfg = m_card.Config();
    if (type) {
        Answer(rule, {SimQuery::TypeAnswer(cfg, false), -1, code, 0});
    } else if (getAddress) {
        Answer(rule, {QByteArray(1, char(cfg.address + 1)), -1, code, 0});
    } else {
        // The address travels plus one, as in the 0xF4 answer: a byte of 5 sets address 4. No
        // answer is written.
        cfg.address = uint8_t(frame.at(2)) - 1;
        m_card.SetConfig(cfg);
        m_card.Accept(code, frame.mid(2), frame);
    }
    return true;
}

void SimClassicEngine::OnIdle(int idleMs)
{
    const SimCardConfig cfg = m_card.Config();
    if (m_state == State::Header && !m_buffer.isEmpty() && m_buffer.size() < 12 &&
        idleMs >= cfg.classicIdleMs && HandleQuery())
        return;
    if (m_state == State::Skip) {
        if (idleMs >= cfg.classicIdleMs) {
            m_state = State::Header;
            m_buffer.clear();
        }
        return;
    }
    if (m_state == State::Payload && !m_buffer.isEmpty() &&
        PayloadLength(m_code, m_buffer, cfg.classicModel) < 0 && idleMs >= cfg.classicIdleMs) {
        // The code has no length of its own, so the silence ends the payload and all buffered
        // bytes are taken.
        TakePayload(int(m_buffer.size()));
        return;
    }
    // A frame left unfinished (the PC gave up) is dropped, so the next header is read as one.
    if (idleMs >= cfg.resetIdleMs && (m_state == State::Payload || !m_buffer.isEmpty())) {
        if (!m_buffer.isEmpty())
            Record(SimFrameKind::Garbage, m_buffer, -1, m_code);
        m_buffer.clear();
        m_state = State::Header;
    }
}

// With -1 the link need not wake up for the engine. Otherwise OnIdle is called again and again as
// the silence grows, so resetIdleMs is reached too when it is the longer limit.
int SimClassicEngine::IdleCheckMs() const
{
    if (m_state == State::Header && m_buffer.isEmpty())
        return -1;
    return m_card.Config().classicIdleMs;
}
