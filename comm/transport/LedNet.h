#pragma once

#include "comm/transport/LedClassicMedia.h"
#include "comm/transport/WSocket.h"

// The classic protocol over TCP to the card's address and port (series-0 cards in network
// mode). Connects in the constructor (6 s), sends the header and the payload in blocks of
// 505 bytes (each send followed by the socket's pause), and takes the byte 1 as the
// acknowledgement (5 s, 10 s for firmware). The connection is closed after the exchange.
class CLedNet : public CLedClassicMedia
{
public:
    CLedNet(const CLedLink& link, const CLedCancelToken* token, ILedSendSink& sink);
    ~CLedNet() override;

    void Execute() override;
    int Open() override;
    int WaitAck() override;
    int ReadBytes(uint8_t* buffer, int count) override;

protected:
    bool IsOpen() const override { return m_socket.IsConnected(); }
    int BlockLen() const override;
    bool WriteBlock(const uint8_t* data, int length) override;

private:
    CWSocket m_socket;
};
