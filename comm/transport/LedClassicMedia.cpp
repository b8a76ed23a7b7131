#include "comm/transport/LedClassicMedia.h"

#include "comm/commands/LedCmdObj.h"
#include "comm/protocol/LedCommandCodes.h"
#include "model/LedScreenObj.h"

void CLedClassicMedia::Execute()
{
    if (!IsOpen()) {
        m_pCmd->PostStatus(m_pCmd->m_strFail, 1);
        m_pCmd->SetSendState(SEND_STATE_FAILED);
        return;
    }
    m_pCmd->BuildHeader();
    bool ok = m_pCmd->BuildPayload();
    if (ok) {
        // The copy is written before the header goes out, so the header's acknowledgement
        // is followed by the payload without delay.
        m_pCmd->SaveDataCopy();
        ok = Open() && SendData();
    }
    if (!ok) {
        Fail();
        return;
    }
    if (m_pCmd->m_nCode == CMD_DATA && ReportsDataSent())
        m_pCmd->SetDataSent();
    Succeed();
}

int CLedClassicMedia::SendData()
{
    CLedSendMedia::SendData();
    const int block = BlockLen();
    const int length = m_pCmd->Data1Len();
    const uint8_t* data = reinterpret_cast<const uint8_t*>(m_pCmd->m_pData1.Data().constData());
    m_pCmd->SetProgressRange(length / block);
    DrainStaleInput();
    for (int i = 0; i < length / block; ++i) {
        if (Cancelled() || !WriteBlock(data + i * block, block))
            return 0;
        m_pCmd->PostProgress();
        m_pCmd->SetProgressCount(i + 1);
        if (!PauseAfterBlock())
            return 0;
    }
    if (!PauseAfterWholeBlocks())
        return 0;
    const int rest = length % block;
    if (rest != 0 && (Cancelled() || !WriteBlock(data + length - rest, rest)))
        return 0;
    m_pCmd->PostProgressEnd();
    if (!m_pCmd->ReadReply(this))
        return 0;
    return WaitAck();
}
