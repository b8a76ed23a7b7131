#pragma once

#include "comm/transport/LedPacketMedia.h"
#include "comm/transport/LedSerialChannel.h"

// The packet protocol on a serial port: no parity, answers read with the port's short
// read time-out (per byte and once more), one repeat of a refused handshake.
class CLedThreeCom : public CLedPacketMedia
{
public:
    CLedThreeCom(const CLedLink& link, const CLedCancelToken* token, ILedSendSink& sink);
    ~CLedThreeCom() override;

    void Close() override;
    // Reads up to 4 bytes; 1 when the first is the card's address (not used by the exchange).
    int WaitAck() override;
    int ReadBytes(uint8_t* buffer, int count) override;

    int m_bOpen = 0;

protected:
    bool IsOpen() const override { return m_bOpen != 0; }
    bool SendFrame(const QByteArray& frame) override;
    bool ReceiveAnswer(uint8_t* answer) override;
    void DiscardPending() override;
    int PacketAddress() const override;

private:
    // Time for `count` bytes: the read time-out per byte and once more.
    int ReadTimeMs(int count) const;

    CLedSerialChannel m_port;
    int m_nReadTimeoutMs;
};
