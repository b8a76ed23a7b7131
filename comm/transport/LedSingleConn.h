#pragma once

#include "comm/transport/LedPacketMedia.h"
#include "comm/transport/LedUdpSocket.h"

// The packet protocol to one card cabled straight to this PC: every frame is a broadcast
// datagram to the card port (settings: broadcast address, card port 5005, local port
// 5123). The card's answer is judged by its first byte (1 accepted); in an 8-byte answer a
// refusal in its status byte counts even when the first byte is 1. Each packet is sent up
// to 4 times until acknowledged (2 s each); packets are not matched by sequence number.
class CLedSingleConn : public CLedPacketMedia
{
public:
    CLedSingleConn(const CLedLink& link, const CLedCancelToken* token, ILedSendSink& sink);
    ~CLedSingleConn() override;

    void Close() override;
    // Sends the handshake and waits for its acknowledgement.
    int Open() override;
    int SendPackets(int pass) override;
    // The acknowledgement of the frame just sent; the version query reads its reply instead.
    int WaitAck() override;
    // Up to `count` bytes of one datagram within the reply time.
    int ReadBytes(uint8_t* buffer, int count) override;

    // How an acknowledgement datagram reads: its first byte, or the refusal in the status
    // byte of an 8-byte answer.
    static int Judge(const uint8_t* datagram, int length);

protected:
    bool IsOpen() const override { return m_socket.IsOpen(); }
    bool SendFrame(const QByteArray& frame) override;
    bool ReceiveAnswer(uint8_t* answer) override;
    void DiscardPending() override;

private:
    int Acknowledge(bool handshake);
    bool SendHandshake();

    CLedUdpSocket m_socket;
};
