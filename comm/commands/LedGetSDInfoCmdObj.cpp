/*
 * Asks for the memory size, keeps the reply in the command and copies it to the screen only once
 * the command has succeeded.
 */
#include "comm/commands/LedGetSDInfoCmdObj.h"

#include "comm/transport/LedSendMedia.h"
#include "model/LedScreenObj.h"

int CLedGetSDInfoCmdObj::BuildPayload()
{
    CLedCmdObj::BuildPayload();
    AppendChecksum();
    return 1;
}

int CLedGetSDInfoCmdObj::ReadReply(CLedSendMedia* media)
{
    uint8_t b[4] = {};
    const int ok = media->ReadBytes(b, 4);
    // Low byte first: 00 00 10 00 gives 1048576. The unsigned casts keep a top byte of 0x80 or
    // more from overflowing a signed shift.
    m_nReplyMemorySize =
        ok ? int(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24) : 0;
    return ok;
}

void CLedGetSDInfoCmdObj::OnFinished(int result)
{
    CLedCmdObj::OnFinished(result);
    if (result && m_pScreen)
        m_pScreen->m_nMemorySize = m_nReplyMemorySize;
}
