#pragma once

#include "comm/transport/LedClassicMedia.h"
#include "comm/transport/LedSerialChannel.h"

// The classic protocol on a serial port. The header's first byte goes out with mark
// parity (the ninth bit marks it as the card's address), everything after it with space
// parity, switched once that byte has left the line; models 12 and 13 use no parity.
// Acknowledgements are the card's address byte.
class CLedCom : public CLedClassicMedia
{
public:
    CLedCom(const CLedLink& link, const CLedCancelToken* token, ILedSendSink& sink);
    ~CLedCom() override;

    int Open() override;
    void Close() override;
    int WaitAck() override;
    int ReadBytes(uint8_t* buffer, int count) override;

    int m_bOpen = 0;

protected:
    bool IsOpen() const override { return m_bOpen != 0; }
    int BlockLen() const override;
    bool WriteBlock(const uint8_t* data, int length) override;
    bool ReportsDataSent() const override { return true; }
    void DrainStaleInput() override;

    CLedSerialChannel m_port;

private:
    // Milliseconds the card has for an acknowledgement or reply.
    int AnswerTimeMs() const;
};
