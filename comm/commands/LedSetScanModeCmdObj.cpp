/*
 * Sends scan settings taken from the screen or, when m_bExplicit is set, partly from one named
 * group and mode. The constructors check the values and keep any refusal text; BuildPayload acts
 * on it later, and OnFinished passes the result on to the callback.
 */
#include "comm/commands/LedSetScanModeCmdObj.h"

#include "model/ScanModeFile.h"

CLedSetScanModeCmdObj::CLedSetScanModeCmdObj(CLedScreenObj* screen, int group, int mode, int code,
                                             int sendingTextId, int okTextId, int failTextId)
    : CLedCmdObj(screen, code, sendingTextId, okTextId, failTextId), m_bExplicit(true), m_nGroup(group),
      m_nMode(mode)
{
    // Has to come first, since the two calls after it work on the m_scanInfo it fills.
    CScanModeFile::ReadScanRule(group, mode, m_scanInfo);
    m_nDataFlow = CScanModeFile::DataFlow(group, mode, m_scanInfo);
    m_strRefusal = CScanModeFile::ScanRuleRefusal(group, mode, m_scanInfo);
}

CLedSetScanModeCmdObj::CLedSetScanModeCmdObj(CLedScreenObj* screen, int code, int sendingTextId, int okTextId,
                                             int failTextId)
    : CLedCmdObj(screen, code, sendingTextId, okTextId, failTextId)
{
    if (screen)
        m_strRefusal =
            CScanModeFile::ScanRuleRefusal(screen->m_nModuleType, screen->m_nScanMode, screen->m_scanInfo);
}

int CLedSetScanModeCmdObj::BuildPayload()
{
    CLedCmdObj::BuildPayload();
    // Returning 0 here reports the refusal before any scan value is appended.
    if (!m_strRefusal.isEmpty()) {
        PostStatus(m_strRefusal, 1);
        return 0;
    }
    const CLedScreenObj& s = Settings();
    const int dataFlow = m_bExplicit ? m_nDataFlow : s.m_nScanParam3;
    // The mask keeps an explicit mode out of the group's bits: group 3, mode 18 gives 48 + 2 = 50.
    const int modeByte =
        m_bExplicit ? m_nGroup * 16 + (m_nMode & 0x0F) : s.m_nModuleType * 16 + s.m_nScanMode;
    const tagScanInfo& info = m_bExplicit ? m_scanInfo : s.m_scanInfo;
    for (int v : {s.m_nRowOrder, s.m_nDotClock, s.m_nLineBlanking, s.m_bColorSwap, s.m_nDataType,
                  s.m_nDecoder138, dataFlow, modeByte})
        m_pData1.PutU8(v);
    for (int v : info.m_anScanValues)
        m_pData1.PutU8(v);
    for (int v : info.m_anScanRule)
        m_pData1.PutU8(v);
    for (int i = 0; i < 3; ++i)
        m_pData1.PutU8(0);
    return 1;
}

void CLedSetScanModeCmdObj::OnFinished(int result)
{
    CLedCmdObj::OnFinished(result);
    // The callback is optional, and calling an empty std::function would throw.
    if (m_onFinished)
        m_onFinished(result);
}
