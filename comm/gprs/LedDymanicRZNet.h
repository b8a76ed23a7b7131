#pragma once

#include "comm/gprs/LedGprsChannel.h"
#include "comm/transport/LedDymanicMedia.h"

// The partial update through the data centre to the screen's terminal: opens the client
// and checks that the terminal is online when made, sends the header as one message and
// the data in blocks of the [RZ_GPRS] DataLen, each whole block followed by the GPRS
// pause, and takes a message whose first byte is 1 within the reply wait as the
// acknowledgement. Closes the client when it goes.
class CLedDymanicRZNet : public CLedDymanicMedia
{
public:
    CLedDymanicRZNet(const CLedLink& link, const CLedCancelToken* token);
    ~CLedDymanicRZNet() override;

protected:
    bool IsOpen() const override { return m_bOpen; }
    int BlockLen() const override { return m_channel.m_nDataLen; }
    bool Write(const uint8_t* data, int length) override;
    bool AfterBlock() override;
    int ReadAnswer(uint8_t* answer) override;
    bool IsAck(uint8_t answer) const override { return answer == 1; }
    void DrainInput() override;

private:
    CLedGprsChannel m_channel;
    bool m_bOpen = false;
};
