/*
 * Runs one classic command from building to final acknowledgement, stopping at the first step that
 * fails. Execute has the sink build header and payload, then calls Open for the header and
 * SendData for the rest; both return 0 on failure, and Execute alone turns that into Fail or
 * Succeed.
 */
#include "comm/transport/LedClassicMedia.h"

#include "comm/protocol/LedCommandCodes.h"
#include "comm/transport/LedSendSink.h"

void CLedClassicMedia::Execute()
{
    if (!IsOpen()) {
        FailNotOpen();
        return;
    }
    m_pSink->BuildHeader();
    bool ok = m_pSink->BuildPayload();
    if (ok) {
        // The copy is written before the header goes out, so the header's acknowledgement
        // is followed by the payload without delay.
        m_pSink->SaveDataCopy();
        ok = Open() && SendData();
    }
    if (!ok) {
        Fail();
        return;
    }
    if (m_pSink->Code() == CMD_DATA && ReportsDataSent())
        m_pSink->SetDataSent();
    Succeed();
}

int CLedClassicMedia::SendData()
{
    CLedSendMedia::SendData();
    const int block = BlockLen();
    const QByteArray& payload = m_pSink->Payload(0);
    const int length = int(payload.size());
    const uint8_t* data = reinterpret_cast<const uint8_t*>(payload.constData());
    DrainStaleInput();
    // With blocks of 512, a payload of 1300 bytes goes out as two whole blocks and a remainder of
    // 276; an empty payload writes nothing but still waits for the acknowledgement.
    for (int i = 0; i < length / block; ++i) {
        if (Cancelled() || !WriteBlock(data + i * block, block))
            return 0;
        AdvanceProgress(block);
        if (!PauseAfterBlock())
            return 0;
    }
    if (!PauseAfterWholeBlocks())
        return 0;
    const int rest = length % block;
    if (rest != 0) {
        if (Cancelled() || !WriteBlock(data + length - rest, rest))
            return 0;
        AdvanceProgress(rest);
    }
    // Reply data is read before the acknowledgement; in the other order WaitAck would take the
    // first reply byte as its answer.
    if (!m_pSink->ReadReply(this))
        return 0;
    return WaitAck();
}

qint64 CLedClassicMedia::SendSize() const
{
    // A classic card takes the first payload only.
    return m_pSink->Payload(0).size();
}
