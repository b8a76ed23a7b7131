#include "comm/transport/LedSendMedia.h"

#include "comm/transport/LedCancelToken.h"
#include "comm/transport/LedSendSink.h"

void CLedSendMedia::Execute()
{
    m_pSink->BuildHeader();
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

int CLedSendMedia::SendData()
{
    const long kbytes = (long(m_pSink->Payload(0).size()) + m_pSink->Payload(1).size()) / 1024;
    m_pSink->PostStatus(
        m_pSink->StatusText(ILedSendSink::TextSending) + QStringLiteral(" %1 KByte").arg(kbytes), 0);
    return 1;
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
    m_pSink->FreeBuffers();
    m_pSink->SetSendState(ILedSendSink::kStateDone);
    m_pSink->PostStatus(m_pSink->StatusText(ILedSendSink::TextOk), 1);
    m_bSuccess = 1;
}

void CLedSendMedia::Fail()
{
    m_pSink->FreeBuffers();
    m_pSink->PostStatus(m_pSink->StatusText(ILedSendSink::TextFail), 1);
    m_pSink->SetSendState(ILedSendSink::kStateFailed);
}

void CLedSendMedia::FailNotOpen()
{
    m_pSink->PostStatus(m_pSink->StatusText(ILedSendSink::TextFail), 1);
    m_pSink->SetSendState(ILedSendSink::kStateFailed);
}
