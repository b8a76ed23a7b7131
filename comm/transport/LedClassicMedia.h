#pragma once

#include "comm/transport/LedSendMedia.h"

// The classic exchange on any channel: header and acknowledgement, the data copy, the
// payload in blocks with progress, reply data, and the final acknowledgement. The
// transports say how a header goes out, how blocks are written and acknowledged.
class CLedClassicMedia : public CLedSendMedia
{
public:
    using CLedSendMedia::CLedSendMedia;

    void Execute() override;
    // The base text, the blocks with their progress, reply data, then WaitAck.
    int SendData() override;

protected:
    // The channel opened in the constructor.
    virtual bool IsOpen() const = 0;
    virtual int BlockLen() const = 0;
    virtual bool WriteBlock(const uint8_t* data, int length) = 0;
    // The pause after a whole block; false when the command was stopped meanwhile.
    virtual bool PauseAfterBlock() { return true; }
    // Whether a successful data command is reported to the screen (serial transports).
    virtual bool ReportsDataSent() const { return false; }
};
