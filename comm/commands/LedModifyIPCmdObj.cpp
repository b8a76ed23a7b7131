/*
 * Builds the address payload from scratch, without the base class's bytes or a checksum.
 */
#include "comm/commands/LedModifyIPCmdObj.h"

int CLedModifyIPCmdObj::BuildPayload()
{
    PostStatus(m_strGenerating, 0);
    m_pData1.Clear();
    m_pData2.Clear();
    m_pData1.PutBytes(m_abIp, 4);
    m_pData1.PutU16(m_nIpPort);
    m_pData1.PutU8(0);
    m_pData1.PutU8(0);
    return 1;
}
