#include "comm/commands/LedSetScreenAddrCmdObj.h"

#include "comm/protocol/LedScreenQuery.h"
#include "comm/transport/LedCancelToken.h"
#include "comm/transport/LedSerialPortList.h"

namespace {
constexpr int kSettleMs = 100;
}

CLedSetScreenAddrCmdObj::CLedSetScreenAddrCmdObj(int portIndex, int baudIndex, int address,
                                                 const CLedCancelToken* token)
    : m_frame(CLedScreenQuery::SetAddressClassic(address)), m_pToken(token)
{
    m_port.Open(CLedSerialPortList::Name(portIndex), CLedSerialPortList::BaudRate(baudIndex),
                ISerialLine::ParityMark, token);
}

int CLedSetScreenAddrCmdObj::Execute()
{
    if (!m_port.Write(m_frame))
        return 0;
    // Closing discards what is still queued: let the three bytes leave the line first
    // (setting the parity again waits for that). Virtual lines (pseudo-terminals, network
    // serial ports) report no queue, so their far end gets a moment to take the bytes too.
    if (!m_port.Line()->SetParity(ISerialLine::ParityMark))
        return 0;
    LedSleep(m_pToken, kSettleMs);
    return 1;
}
