#pragma once

#include "comm/gprs/LedGprsChannel.h"
#include "comm/transport/LedCom.h"

// The classic protocol through a GPRS modem mapped as a (virtual) serial port: like
// CLedCom, but the header goes out as one block in the parity the port was opened with,
// the payload in [RZ_GPRS] DataLen blocks with the configured pause after each whole block
// and once more before the remainder, and acknowledgements are awaited for the reply wait.
// No reply data is read.
class CLedRZCom : public CLedCom
{
public:
    CLedRZCom(const CLedLink& link, const CLedCancelToken* token, ILedSendSink& sink);

    int Open() override;
    int WaitAck() override;
    int ReadBytes(uint8_t* buffer, int count) override;

protected:
    int BlockLen() const override { return m_nBlockLen; }
    bool PauseAfterBlock() override;
    bool PauseAfterWholeBlocks() override;

private:
    CLedGprsChannel m_settings;
};
