/*
 * Holds the steps that the transports share: the default order of an exchange, the progress counts
 * and the final report to the sink. SendData starts the progress, AdvanceProgress adds to it, and
 * Succeed or Fail ends it and frees the buffers.
 */
#include "comm/transport/LedSendMedia.h"

#include "comm/transport/LedCancelToken.h"
#include "comm/transport/LedSendSink.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"

#include <limits>

void CLedSendMedia::Execute()
{
    m_pSink->BuildHeader();
    // Each step runs only if the one before succeeded, so no payload is built when opening fails.
    if (Open() && m_pSink->BuildPayload() && SendData())
        Succeed();
    else
        Fail();
}

int CLedSendMedia::Open()
{
    PostConnecting();
    return 1;
}

QString CLedSendMedia::SizeText(qint64 bytes)
{
    bytes = qMax<qint64>(bytes, 0);
    const bool small = bytes < 1024;
    // Rounds up to whole kilobytes: 1023 is shown in bytes, 1024 as 1 and 1025 as 2.
    const qint64 shown = small ? bytes : (bytes + 1023) / 1024;
    return LoadStr(small ? TextId::kSizeBytes : TextId::kSizeKBytes)
        .replace(QStringLiteral("%s"), QString::number(shown));
}

qint64 CLedSendMedia::SendSize() const
{
    return qint64(m_pSink->Payload(0).size()) + m_pSink->Payload(1).size();
}

// Sends no bytes itself. It announces the total of both payloads and resets the count, so a
// transport calls it once, before its first block.
int CLedSendMedia::SendData()
{
    const qint64 size = SendSize();
    m_pSink->PostStatus(m_pSink->StatusText(ILedSendSink::TextSending) + QLatin1Char(' ') + SizeText(size),
                        0);
    m_nSent = 0;
    m_bProgress = true;
    m_pSink->SetProgressRange(int(qMin<qint64>(size, std::numeric_limits<int>::max())));
    m_pSink->PostProgress();
    return 1;
}

void CLedSendMedia::AdvanceProgress(qint64 bytes)
{
    // Bytes reported before SendData or after EndProgress are ignored.
    if (!m_bProgress || bytes <= 0)
        return;
    m_nSent += bytes;
    // The count is kept in 64 bits and capped only for the sink, which takes an int.
    m_pSink->SetProgressCount(int(qMin<qint64>(m_nSent, std::numeric_limits<int>::max())));
    m_pSink->PostProgress();
}

void CLedSendMedia::EndProgress()
{
    if (!m_bProgress)
        return;
    // Clearing the flag makes a second call do nothing, so the end is posted once for each start.
    m_bProgress = false;
    m_pSink->PostProgressEnd();
}

int CLedSendMedia::ReadBytes(uint8_t*, int)
{
    return 1;
}

bool CLedSendMedia::Cancelled() const
{
    return m_pToken && m_pToken->IsCancelled();
}

void CLedSendMedia::PostConnecting()
{
    m_pSink->PostStatus(m_pSink->StatusText(ILedSendSink::TextConnecting), 0);
}

void CLedSendMedia::Succeed()
{
    EndProgress();
    m_pSink->FreeBuffers();
    m_pSink->SetSendState(ILedSendSink::kStateDone);
    m_pSink->PostStatus(m_pSink->StatusText(ILedSendSink::TextOk), 1);
    m_bSuccess = 1;
}

void CLedSendMedia::Fail()
{
    EndProgress();
    m_pSink->FreeBuffers();
    m_pSink->PostStatus(m_pSink->StatusText(Cancelled() ? ILedSendSink::TextStopped : ILedSendSink::TextFail),
                        1);
    m_pSink->SetSendState(ILedSendSink::kStateFailed);
}

void CLedSendMedia::FailNotOpen()
{
    // Used when the channel was not open from the start: neither progress nor buffers exist yet,
    // so only the status and state are reported.
    m_pSink->PostStatus(m_pSink->StatusText(Cancelled() ? ILedSendSink::TextStopped : ILedSendSink::TextFail),
                        1);
    m_pSink->SetSendState(ILedSendSink::kStateFailed);
}
