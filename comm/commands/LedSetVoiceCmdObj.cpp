/*
 * Appends four voice settings to the base payload as single bytes, then the checksum.
 */
#include "comm/commands/LedSetVoiceCmdObj.h"

int CLedSetVoiceCmdObj::BuildPayload()
{
    CLedCmdObj::BuildPayload();
    // Volume goes before tone here, the reverse of the constructor's parameter order.
    for (int value : {m_nVoiceType, m_nVoiceSpeed, m_nVoiceLance, m_nVoicePower})
        m_pData1.PutU8(uint8_t(value));
    AppendChecksum();
    return 1;
}
