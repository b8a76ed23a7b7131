/*
 * Appends the lock flag as 0xFF or 0x00, the program index and the checksum to the base payload.
 */
#include "comm/commands/LedLockProgramCmdObj.h"

int CLedLockProgramCmdObj::BuildPayload()
{
    CLedCmdObj::BuildPayload();
    m_pData1.PutU8(m_bLock ? 0xFF : 0x00);
    m_pData1.PutU8(m_nProgramIndex);
    AppendChecksum();
    return 1;
}
