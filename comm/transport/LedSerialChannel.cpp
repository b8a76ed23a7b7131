#include "comm/transport/LedSerialChannel.h"

#include "comm/commands/LedCmdObj.h"
#include "comm/protocol/LedStatusCodes.h"
#include "comm/transport/LedCancelToken.h"
#include "comm/transport/LedPortLocks.h"
#include "comm/transport/LedSerialPortList.h"
#include "model/LedScreenObj.h" // SEND_STATE_*

CLedSerialChannel::~CLedSerialChannel()
{
    Close();
}

bool CLedSerialChannel::Open(CLedCmdObj* cmd, int parity)
{
    const CLedLink& link = cmd->Link();
    m_device = CLedSerialPortList::Name(link.comPort);
    m_nBaud = CLedSerialPortList::BaudRate(link.baudIndex);
    cmd->SetSendState(SEND_STATE_WAITING);
    cmd->PostStatus(cmd->m_strWaiting, 0);
    const CLedCancelToken* token = cmd->CancelToken();
    if (!m_device.isEmpty()) {
        m_bLocked = CLedPortLocks::Acquire(m_device, token);
        if (!m_bLocked)
            return false; // stopped while waiting
    }
    cmd->SetSendState(SEND_STATE_SENDING);
    m_line = ISerialLine::Create();
    m_line->SetCancelToken(token);
    if (!m_line->Open(m_device, m_nBaud, parity, 8, 0, 0)) {
        cmd->PostStatusCode(LEDMSG_PORT_OPEN_FAILED);
        return false;
    }
    return true;
}

void CLedSerialChannel::Close()
{
    if (m_line)
        m_line->Close();
    m_line.reset();
    if (m_bLocked)
        CLedPortLocks::Release(m_device);
    m_bLocked = false;
}
