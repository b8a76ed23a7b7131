/*
 * Runs the classic protocol over a serial line with the block length, pauses and reply wait of the
 * GPRS settings. Open writes the sink's header in one piece, then succeeds if WaitAck reads the
 * expected one-byte answer.
 */
#include "comm/gprs/LedRZCom.h"

#include "comm/protocol/LedClassicProtocol.h"
#include "comm/transport/LedSendSink.h"

#include <algorithm>

CLedRZCom::CLedRZCom(const CLedLink& link, const CLedCancelToken* token, ILedSendSink& sink)
    : CLedCom(link, token, sink)
{
    m_settings.ReadSettings();
    m_nDelay = int(m_settings.m_nDelay);
    m_nReplyWait = int(m_settings.m_nReplyWait);
    m_nBlockLen = m_settings.m_nDataLen;
}

int CLedRZCom::Open()
{
    PostConnecting();
    const QByteArray header = m_pSink->Header();
    const int n = int(header.size());
    // An empty header or a short write fails at once, without waiting for an answer.
    if (n < 1 || m_port.Line()->Write(reinterpret_cast<const uint8_t*>(header.constData()), n) != n)
        return 0;
    return WaitAck();
}

int CLedRZCom::WaitAck()
{
    // The line's read returns as soon as the byte is there; the reply wait bounds it.
    uint8_t answer = 0;
    if (m_port.Line()->Read(&answer, 1, std::max(1, m_nReplyWait)) != 1)
        return 0;
    return CLedClassicProtocol::IsSerialAck(answer, m_pSink->Address()) ? 1 : 0;
}

int CLedRZCom::ReadBytes(uint8_t* buffer, int count)
{
    // Naming CLedSendMedia bypasses whatever CLedCom would do here.
    return CLedSendMedia::ReadBytes(buffer, count);
}

bool CLedRZCom::PauseAfterBlock()
{
    return CLedGprsChannel::Pause(Token(), m_nDelay);
}

bool CLedRZCom::PauseAfterWholeBlocks()
{
    return CLedGprsChannel::Pause(Token(), m_nDelay);
}
