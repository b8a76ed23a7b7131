#include "comm/transport/LedSendMedia.h"

#include "comm/commands/LedCmdObj.h"
#include "comm/transport/LedCancelToken.h"
#include "model/LedScreenObj.h" // SEND_STATE_*

void CLedSendMedia::Execute()
{
    m_pCmd->BuildHeader();
    if (Open() && m_pCmd->BuildPayload() && SendData())
        Succeed();
    else
        Fail();
}

int CLedSendMedia::Open()
{
    m_pCmd->PostStatus(m_pCmd->m_strConnecting, 0);
    return 1;
}

int CLedSendMedia::SendData()
{
    const long kbytes = (long(m_pCmd->Data1Len()) + m_pCmd->Data2Len()) / 1024;
    m_pCmd->m_strSending += QStringLiteral(" %1 KByte").arg(kbytes);
    m_pCmd->PostStatus(m_pCmd->m_strSending, 0);
    return 1;
}

int CLedSendMedia::ReadBytes(uint8_t*, int)
{
    return 1;
}

const CLedLink& CLedSendMedia::Link() const
{
    return m_pCmd->Link();
}

const CLedCancelToken* CLedSendMedia::Token() const
{
    return m_pCmd->CancelToken();
}

bool CLedSendMedia::Cancelled() const
{
    const CLedCancelToken* t = Token();
    return t && t->IsCancelled();
}

void CLedSendMedia::Succeed()
{
    m_pCmd->FreeBuffers();
    m_pCmd->SetSendState(SEND_STATE_DONE);
    m_pCmd->PostStatus(m_pCmd->m_strOk, 1);
    m_bSuccess = 1;
}

void CLedSendMedia::Fail()
{
    m_pCmd->FreeBuffers();
    m_pCmd->PostStatus(m_pCmd->m_strFail, 1);
    m_pCmd->SetSendState(SEND_STATE_FAILED);
}
