#include "comm/commands/LedSetScreenAddrCmdObj.h"

#include "comm/protocol/LedScreenQuery.h"
#include "comm/transport/LedSerialPortList.h"

CLedSetScreenAddrCmdObj::CLedSetScreenAddrCmdObj(int portIndex, int baudIndex, int address,
                                                 const CLedCancelToken* token)
    : m_frame(CLedScreenQuery::SetAddressClassic(address))
{
    m_port.Open(CLedSerialPortList::Name(portIndex), CLedSerialPortList::BaudRate(baudIndex),
                ISerialLine::ParityMark, token);
}

int CLedSetScreenAddrCmdObj::Execute()
{
    if (!m_port.Write(m_frame))
        return 0;
    // Closing discards what is still queued: let the three bytes leave the line first
    // (setting the parity again waits for that).
    return m_port.Line()->SetParity(ISerialLine::ParityMark) ? 1 : 0;
}
