#pragma once

#include "comm/transport/LedSendMedia.h"

// The classic exchange on any channel: the data copy, header and acknowledgement, the
// payload in blocks with progress, reply data, and the final acknowledgement. Input left
// over before the payload is thrown away, and a stop request ends the block loop. The
// transports say how a header goes out, how blocks are written and acknowledged.
class CLedClassicMedia : public CLedSendMedia
{
public:
    using CLedSendMedia::CLedSendMedia;

    void Execute() override;
    // The base text, the blocks with their progress, reply data, then WaitAck.
    int SendData() override;

protected:
    qint64 SendSize() const override;
    // The channel opened in the constructor.
    virtual bool IsOpen() const = 0;
    virtual int BlockLen() const = 0;
    virtual bool WriteBlock(const uint8_t* data, int length) = 0;
    // The pause after a whole block; false when the command was stopped meanwhile.
    virtual bool PauseAfterBlock() { return true; }
    // The pause after the whole blocks, before the remainder; false when stopped meanwhile.
    virtual bool PauseAfterWholeBlocks() { return true; }
    // Throws away (and logs) input that came before the payload, so that only a byte that
    // arrives after the payload can acknowledge it.
    virtual void DrainStaleInput() {}
    // Whether a successful data command is reported to the screen (serial transports).
    virtual bool ReportsDataSent() const { return false; }
};
