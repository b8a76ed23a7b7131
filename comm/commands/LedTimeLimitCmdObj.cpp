/*
 * Appends the deadline's year, month and day, in that order, as BCD bytes after the base payload,
 * then adds the checksum.
 */
#include "comm/commands/LedTimeLimitCmdObj.h"

#include "comm/protocol/LedPayloadBytes.h"
#include "model/LedScreenObj.h"

int CLedTimeLimitCmdObj::BuildPayload()
{
    CLedCmdObj::BuildPayload();
    const COleDateTime& d = Settings().m_dtDeadline;
    m_pData1.PutU8(LedBcdPart(d, LedDatePart::Year2000));
    m_pData1.PutU8(LedBcdPart(d, LedDatePart::Month));
    m_pData1.PutU8(LedBcdPart(d, LedDatePart::Day));
    AppendChecksum();
    return 1;
}
