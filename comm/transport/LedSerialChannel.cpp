/*
 * Holds one serial port for a command: Open looks up the device and rate, waits for the port's
 * lock and opens the line, and Close undoes this. When Open returns false the lock can still be
 * held, so Close, which the destructor also calls, gives it back.
 */
#include "comm/transport/LedSerialChannel.h"

#include "comm/protocol/LedStatusCodes.h"
#include "comm/transport/LedCancelToken.h"
#include "comm/transport/LedLink.h"
#include "comm/transport/LedPortLocks.h"
#include "comm/transport/LedSendSink.h"
#include "comm/transport/LedSerialPortList.h"

CLedSerialChannel::~CLedSerialChannel()
{
    Close();
}

bool CLedSerialChannel::Open(const CLedLink& link, const CLedCancelToken* token, ILedSendSink& sink,
                             int parity)
{
    m_device = CLedSerialPortList::Name(link.comPort);
    m_nBaud = CLedSerialPortList::BaudRate(link.baudIndex);
    sink.SetSendState(ILedSendSink::kStateWaiting);
    sink.PostStatus(sink.StatusText(ILedSendSink::TextWaiting), 0);
    // An index without a port gives an empty name; there is nothing to lock then.
    if (!m_device.isEmpty()) {
        m_bLocked = CLedPortLocks::Acquire(m_device, token);
        if (!m_bLocked)
            return false; // stopped while waiting
    }
    sink.SetSendState(ILedSendSink::kStateSending);
    m_line = ISerialLine::Create();
    m_line->SetCancelToken(token);
    if (!m_line->Open(m_device, m_nBaud, parity, 8, 0, 0)) {
        sink.PostStatusCode(LEDMSG_PORT_OPEN_FAILED);
        return false;
    }
    return true;
}

void CLedSerialChannel::Close()
{
    // The line closes before the lock goes, so the next holder does not find the port still in
    // use.
    if (m_line)
        m_line->Close();
    m_line.reset();
    if (m_bLocked)
        CLedPortLocks::Release(m_device);
    m_bLocked = false;
}
