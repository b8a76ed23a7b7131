/*
 * Appends the on/off byte and the checksum to the base payload.
 */
#include "comm/commands/LedPowerOnOffCmdObj.h"

int CLedPowerOnOffCmdObj::BuildPayload()
{
    CLedCmdObj::BuildPayload();
    m_pData1.PutU8(m_bOn);
    AppendChecksum();
    return 1;
}
