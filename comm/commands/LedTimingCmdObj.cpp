/*
 * Appends the current date and time to the base payload as seven bytes, seconds first and year
 * last, then the checksum.
 */
#include "comm/commands/LedTimingCmdObj.h"

#include "comm/protocol/LedPayloadBytes.h"
#include "comm/transport/LedTiming.h"

int CLedTimingCmdObj::BuildPayload()
{
    CLedCmdObj::BuildPayload();
    // Read once for all fields, so the date and the time cannot fall on different sides of
    // midnight.
    const QDateTime now = LedNow();
    const QDate d = now.date();
    const QTime t = now.time();
    m_pData1.PutU8(LedBcd(t.second() + 1)); // the card expects the second after the one read
    m_pData1.PutU8(LedBcd(t.minute()));
    m_pData1.PutU8(LedBcd(t.hour()));
    m_pData1.PutU8(LedBcd(d.day()));
    m_pData1.PutU8(LedBcd(d.month()));
    m_pData1.PutU8(d.dayOfWeek()); // 1 Monday .. 7 Sunday
    m_pData1.PutU8(LedBcd(d.year() - 2000));
    AppendChecksum();
    return 1;
}
