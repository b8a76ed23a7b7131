/*
 * Gives the inherited partial update its serial line. The constructor takes the port lock and then
 * opens the port; if either fails, IsOpen stays false, and the read, write and drain methods,
 * which use the line unchecked, must not be called. The destructor undoes the two steps in reverse
 * order.
 */
#include "comm/transport/LedDymanicCom.h"

#include "comm/protocol/LedClassicProtocol.h"
#include "comm/protocol/LedStatusCodes.h"
#include "comm/transport/LedPortLocks.h"
#include "comm/transport/LedSerialPortList.h"
#include "comm/transport/LedTiming.h"
#include "platform/Notifier.h"

CLedDymanicCom::CLedDymanicCom(const CLedLink& link, const CLedCancelToken* token)
    : CLedDymanicMedia(link, token)
{
    m_device = CLedSerialPortList::Name(link.comPort);
    // An empty name skips Acquire, so m_bLocked is true only when there is a lock to give back.
    if (m_device.isEmpty() || !(m_bLocked = CLedPortLocks::Acquire(m_device, token))) {
        if (!Cancelled())
            GetNotifier()->StatusCode(link.screenId, LEDMSG_PORT_OPEN_FAILED);
        return;
    }
    m_line = ISerialLine::Create();
    m_line->SetCancelToken(token);
    if (!m_line->Open(m_device, CLedSerialPortList::BaudRate(link.baudIndex),
                      CLedClassicProtocol::DataParity(link.cardModel), 8, 0, 0)) {
        // The lock is kept even though opening failed; the destructor releases it.
        m_line.reset();
        GetNotifier()->StatusCode(link.screenId, LEDMSG_PORT_OPEN_FAILED);
    }
}

CLedDymanicCom::~CLedDymanicCom()
{
    // The port is closed before the lock is released, so the next holder does not find it still
    // open.
    if (m_line)
        m_line->Close();
    m_line.reset();
    if (m_bLocked)
        CLedPortLocks::Release(m_device);
}

bool CLedDymanicCom::Write(const uint8_t* data, int length)
{
    return m_line->Write(data, length) == length;
}

int CLedDymanicCom::ReadAnswer(uint8_t* answer)
{
    const CLedTiming t = LedTiming();
    if (m_line->Read(answer, 1, t.classicAckPollMs * t.classicAckPolls) != 1)
        return 0;
    // Up to three more bytes of the same answer are taken with it.
    uint8_t rest[3];
    // Left unread, these bytes could be mistaken for the answer to the next block. The timeout of
    // 0 means an answer of one byte costs no extra wait.
    m_line->Read(rest, 3, 0);
    return 1;
}

bool CLedDymanicCom::IsAck(uint8_t answer) const
{
    return CLedClassicProtocol::IsSerialAck(answer, Link().address);
}

void CLedDymanicCom::DrainInput()
{
    m_line->DiscardInput();
}
