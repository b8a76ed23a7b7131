#pragma once

#include "SimEngine.h"

// The packet protocol as a series-1 or series-2 card speaks it: a handshake checked
// against the card's address, model, size and colour; numbered data packets collected
// into the pass's buffer (a repeated packet is answered again but stored once); the
// pass ends with its end packet or, for short commands, with its one short packet.
// Every accepted command is stored; answers are 8 bytes.
class SimPacketEngine : public SimEngine
{
public:
    SimPacketEngine(SimCard& card, Emit send) : SimEngine(card, std::move(send)) {}

    void Feed(const uint8_t* data, int length) override;
    void OnIdle(int idleMs) override;
    int IdleCheckMs() const override;

    // The answer frame: address, sequence number, length 8, echo, 0, status, checksum.
    static QByteArray BuildAnswer(int address, int seq, int echo, int status);

private:
    void HandleFrame(const QByteArray& frame);
    // The screen-type query and the address get and set; false for every other frame.
    bool HandleQuery(const QByteArray& frame);
    void HandleHandshake(const QByteArray& frame);
    void HandlePacket(const QByteArray& frame, bool endPacket);
    // Stores what the pass carried; false when the payload is damaged.
    bool CompletePass(QByteArray* reply);
    void SendAnswer(const SimRule& rule, int seq, int echo, const QByteArray& reply = QByteArray(),
                    bool answerToo = true, int status = 0);

    QByteArray m_buffer;
    int m_code = -1;     // command named by the last accepted handshake
    int m_passCode = -1; // code of the packets of the pass under way
    QByteArray m_data;   // data of the pass so far
    int m_expectSeq = 0;
    int m_lastSeq = -1;      // sequence number of the last packet stored
    int m_completedSeq = -1; // the pass ended with this packet (answered again when repeated)
    int m_wholePackets = 0;  // whole packets stored in the pass under way
};
