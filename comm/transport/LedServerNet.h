#pragma once

#include "comm/transport/LedClassicMedia.h"

// The classic protocol on the connection that a card opened to this PC (network-server
// mode); the table of transports finds it in the network server by the screen's name and
// hands it in (-1: none). The constructor wakes the card with the byte 0x55; blocks of 505
// bytes go without pause; the acknowledgement is the byte 1, awaited up to 5 s like on an
// outgoing connection. The connection is borrowed: it stays open and stays with the
// network server.
class CLedServerNet : public CLedClassicMedia
{
public:
    CLedServerNet(const CLedLink& link, const CLedCancelToken* token, ILedSendSink& sink, int clientSocket);

    int Open() override;
    int WaitAck() override;
    int ReadBytes(uint8_t* buffer, int count) override;

    int m_bOpen = 0;

protected:
    bool IsOpen() const override { return m_bOpen != 0; }
    int BlockLen() const override;
    bool WriteBlock(const uint8_t* data, int length) override;
    void DrainStaleInput() override;

private:
    bool SendAll(const uint8_t* data, int length);
    // Receives exactly `count` bytes within `ms`.
    bool ReceiveAll(uint8_t* buffer, int count, int ms);

    int m_socket = -1; // not owned
};
