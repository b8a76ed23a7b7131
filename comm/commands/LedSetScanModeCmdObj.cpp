#include "comm/commands/LedSetScanModeCmdObj.h"

#include "model/LedScreenObj.h"

int CLedSetScanModeCmdObj::BuildPayload()
{
    CLedCmdObj::BuildPayload();
    const CLedScreenObj& s = Settings();
    for (int v : {s.m_nRowOrder, s.m_nDotClock, s.m_nLineBlanking, s.m_bColorSwap, s.m_nDataType,
                  s.m_nDecoder138, s.m_nScanParam3, s.m_nModuleType * 16 + s.m_nScanMode})
        m_pData1.PutU8(v);
    for (int v : s.m_scanInfo.m_anScanValues)
        m_pData1.PutU8(v);
    for (int v : s.m_scanInfo.m_anScanRule)
        m_pData1.PutU8(v);
    for (int i = 0; i < 3; ++i)
        m_pData1.PutU8(0);
    return 1;
}
