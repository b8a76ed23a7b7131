#pragma once

#include "comm/gprs/LedGprsChannel.h"
#include "comm/transport/LedClassicMedia.h"

// The classic protocol through the data centre to the screen's terminal (series-0 cards in
// GPRS network mapping): every block is one data-centre message, each whole block followed
// by the [RZ_GPRS] pause; acknowledgements are a message whose first byte is 1. The
// constructor opens the data centre and checks that the terminal is online. No reply data
// is read.
class CLedRZNet : public CLedClassicMedia
{
public:
    CLedRZNet(const CLedLink& link, const CLedCancelToken* token, ILedSendSink& sink);
    ~CLedRZNet() override;

    int Open() override;
    void Close() override;
    int WaitAck() override;
    int ReadBytes(uint8_t* buffer, int count) override;

    int m_bOpen = 0;

protected:
    bool IsOpen() const override { return m_bOpen != 0; }
    int BlockLen() const override { return m_nBlockLen; }
    bool WriteBlock(const uint8_t* data, int length) override;
    bool PauseAfterBlock() override;
    void DrainStaleInput() override { m_channel.Drain(); }

private:
    CLedGprsChannel m_channel;
};
