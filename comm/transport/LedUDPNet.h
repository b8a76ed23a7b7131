#pragma once

#include "comm/transport/LedPacketMedia.h"
#include "comm/transport/LedUdpSocket.h"

// The packet protocol over UDP to the card's address and port (packet cards in network
// mode). Every frame is one datagram; answers and replies count only from the card's
// address and port and are awaited up to 5 s each; a refused or unanswered handshake is
// repeated 3 times. Bytes of a datagram beyond what a read takes stay for the next read,
// so reply data and the answer may share a datagram or come in two.
class CLedUDPNet : public CLedPacketMedia
{
public:
    explicit CLedUDPNet(CLedCmdObj* cmd);
    ~CLedUDPNet() override;

    void Close() override;
    // One datagram within the answer time; 1 when its first byte is 1 (not used by the exchange).
    int WaitAck() override;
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
    // Waits for the next datagram from the card into m_pending; false when none came in time.
    bool NextDatagram(int ms);

    CLedUdpSocket m_socket;
    QByteArray m_pending; // bytes received and not read yet
};
