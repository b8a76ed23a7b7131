#pragma once

#include "comm/transport/LedPacketMedia.h"
#include "comm/transport/LedUdpSocket.h"

// The packet protocol over UDP to the card's address and port (packet cards in network
// mode). Every frame is one datagram; answers and replies count only from the card's
// address and port and are awaited up to 5 s each; a refused or unanswered handshake is
// repeated 3 times. Every read takes one datagram: a reply is one datagram and an answer
// another, never joined; what a read does not take of its datagram is dropped.
class CLedUDPNet : public CLedPacketMedia
{
public:
    CLedUDPNet(const CLedLink& link, const CLedCancelToken* token, ILedSendSink& sink);
    ~CLedUDPNet() override;

    void Close() override;
    // One datagram within the answer time; 1 when its first byte is 1 (not used by the exchange).
    int WaitAck() override;
    // One datagram within the answer time: up to `count` bytes of it, the rest of the
    // buffer zero; 1 when one came.
    int ReadBytes(uint8_t* buffer, int count) override;

    // The socket is open (its open flag is the transport's).
    bool m_bOpen = false;

protected:
    bool IsOpen() const override { return m_bOpen; }
    bool SendFrame(const QByteArray& frame) override;
    bool ReceiveAnswer(uint8_t* answer) override;
    void DiscardPending() override;
    int HandshakeRepeats() const override { return 3; }

private:
    CLedUdpSocket m_socket;
};
