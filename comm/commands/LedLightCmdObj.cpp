/*
 * Builds the brightness command: the mode byte, then either one fixed level or a counted list of
 * timetable points, then the checksum.
 */
#include "comm/commands/LedLightCmdObj.h"

#include "comm/protocol/LedPayloadBytes.h"
#include "model/LedScreenObj.h"

int CLedLightCmdObj::BuildPayload()
{
    CLedCmdObj::BuildPayload();
    const CLedScreenObj& s = Settings();
    m_pData1.PutU8(s.m_nBrightnessMode);
    if (s.m_nBrightnessMode != 0) {
        m_pData1.PutU8(s.m_nBrightnessFixed);
    } else {
        // The count goes out before the points, so the enabled ones are counted first. With points
        // 0 and 2 enabled, the payload gets the count 2 and then 6 bytes: hour, minute and level
        // for each.
        int used = 0;
        for (int i = 0; i < 4; ++i)
            used += s.m_abBrightnessPoint[i] ? 1 : 0;
        m_pData1.PutU8(used);
        for (int i = 0; i < 4; ++i) {
            if (!s.m_abBrightnessPoint[i])
                continue;
            m_pData1.PutU8(LedBinaryPart(s.m_adtBrightnessTime[i], LedDatePart::Hour));
            m_pData1.PutU8(LedBinaryPart(s.m_adtBrightnessTime[i], LedDatePart::Minute));
            m_pData1.PutU8(s.m_anBrightnessLevel[i]);
        }
    }
    AppendChecksum();
    return 1;
}
