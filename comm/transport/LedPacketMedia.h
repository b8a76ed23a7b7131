#pragma once

#include "comm/transport/LedSendMedia.h"

#include <QByteArray>

// The packet exchange on any channel: the handshake with its repeats and refusals, the
// numbered packets of each pass with their answers and resends, the end packet, reply
// data and the final answer. Before every frame goes out, answers still waiting from
// earlier frames are thrown away. Each answer is judged as it arrives: status 1 accepts
// whatever its sequence number, status 0 only from this card for this packet. The
// transports say how frames go out and answers come in.
class CLedPacketMedia : public CLedSendMedia
{
public:
    using CLedSendMedia::CLedSendMedia;

    void Execute() override;
    // The handshake.
    int Open() override;
    // Sends the buffer of a pass (0 first, 1 second); 1 on success.
    virtual int SendPackets(int pass);
    // Reads one answer and judges it for packet `seq`: 1 accepted, otherwise the status
    // byte (0 also when nothing valid came in time).
    int ReadAnswer(int seq);

protected:
    virtual bool IsOpen() const = 0;
    virtual bool SendFrame(const QByteArray& frame) = 0;
    // One answer of 8 bytes within the transport's answer time; false at once when what
    // arrived is no whole answer, or when nothing came in time.
    virtual bool ReceiveAnswer(uint8_t* answer) = 0;
    // Throws away whatever arrived and was not read.
    virtual void DiscardPending() = 0;
    // Handshakes sent again after a non-accepting answer.
    virtual int HandshakeRepeats() const { return 1; }
    // Whether the handshake refusal "screen too large" is recognised.
    virtual bool RecognisesSizeRefusal() const { return true; }
    // Data bytes of a whole packet.
    virtual int PacketDataLen() const;
    // The address byte of data and end packets.
    virtual int PacketAddress() const;

    // Discards stale answers, then sends.
    bool Transmit(const QByteArray& frame);
};
