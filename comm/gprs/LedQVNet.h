#pragma once

#include "comm/gprs/LedGprsChannel.h"
#include "comm/transport/LedPacketMedia.h"

// The packet protocol through the data centre to the screen's terminal (packet cards in
// GPRS network mapping): every frame is one data-centre message; a data packet is
// [RZ_GPRS] DataLen bytes long (DataLen - 7 data bytes); answers are messages of more than
// 7 bytes, polled for until the reply wait has passed. The constructor opens the data
// centre and checks that the terminal is online.
class CLedQVNet : public CLedPacketMedia
{
public:
    CLedQVNet(const CLedLink& link, const CLedCancelToken* token, ILedSendSink& sink);
    ~CLedQVNet() override;

    void Close() override;
    int WaitAck() override;
    // One message of reply data within the reply wait: up to `count` bytes; 1 when one came.
    int ReadBytes(uint8_t* buffer, int count) override;

    int m_bOpen = 0;

protected:
    bool IsOpen() const override { return m_bOpen != 0; }
    bool SendFrame(const QByteArray& frame) override { return m_channel.Send(frame); }
    bool ReceiveAnswer(uint8_t* answer) override;
    void DiscardPending() override { m_channel.Drain(); }
    bool RecognisesSizeRefusal() const override { return false; }
    int PacketDataLen() const override { return m_nBlockLen; }

private:
    CLedGprsChannel m_channel;
};
