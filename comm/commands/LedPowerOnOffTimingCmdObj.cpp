/*
 * Packs the enabled power timers into a count followed by four BCD bytes for each.
 */
#include "comm/commands/LedPowerOnOffTimingCmdObj.h"

#include "comm/protocol/LedPayloadBytes.h"
#include "model/LedScreenObj.h"

int CLedPowerOnOffTimingCmdObj::BuildPayload()
{
    CLedCmdObj::BuildPayload();
    // The count precedes the groups, so it takes a pass of its own.
    int enabled = 0;
    for (const tagPowerTimer& t : Settings().m_powerTimers)
        enabled += t.bEnabled ? 1 : 0;
    m_pData1.PutU8(enabled);
    for (const tagPowerTimer& t : Settings().m_powerTimers) {
        if (!t.bEnabled)
            continue;
        // Minutes go before hours: on at 07:30, off at 22:15 gives 30 07 15 22 in hex.
        m_pData1.PutU8(LedBcdPart(t.dtOn, LedDatePart::Minute));
        m_pData1.PutU8(LedBcdPart(t.dtOn, LedDatePart::Hour));
        m_pData1.PutU8(LedBcdPart(t.dtOff, LedDatePart::Minute));
        m_pData1.PutU8(LedBcdPart(t.dtOff, LedDatePart::Hour));
    }
    AppendChecksum();
    return 1;
}
