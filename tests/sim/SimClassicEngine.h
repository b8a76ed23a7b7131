#pragma once

#include "SimEngine.h"

// The classic protocol as a series-0 card speaks it: a 12-byte header for this card's
// address is acknowledged with one byte, then the payload is taken in, checked and
// stored, and acknowledged (after any reply data). The acknowledgement byte is the
// card's address on a serial line and 1 on a network connection.
class SimClassicEngine : public SimEngine
{
public:
    enum class AckStyle
    {
        Address,
        One
    };

    SimClassicEngine(SimCard& card, Emit send, AckStyle style = AckStyle::Address)
        : SimEngine(card, std::move(send)), m_style(style)
    {}

    void Feed(const uint8_t* data, int length) override;
    void OnIdle(int idleMs) override;
    int IdleCheckMs() const override;

    // Length of the payload of `code` given its first bytes: >0 the length, 0 not known
    // yet (more bytes needed), -1 only the end of the transfer tells (program data).
    static int PayloadLength(int code, const QByteArray& head, int classicModel);

private:
    enum class State
    {
        Header,
        Payload,
        Skip
    };

    void Process();
    // A short frame followed by silence: the screen-type query (B2), the address get (F4)
    // or set (F3 F3 address+1), or a packet query (dropped). False for anything else.
    bool HandleQuery();
    void TakePayload(int length);
    uint8_t AckByte() const;

    AckStyle m_style;
    State m_state = State::Header;
    QByteArray m_buffer;
    QByteArray m_header;
    int m_code = 0;
};
