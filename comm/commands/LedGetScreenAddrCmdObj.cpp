/*
 * Sends the classic address query on a port opened at construction and returns the answering byte,
 * or the last known value when the write or the read fails.
 */
#include "comm/commands/LedGetScreenAddrCmdObj.h"

#include "comm/protocol/LedScreenQuery.h"
#include "comm/transport/LedSerialPortList.h"

namespace {
constexpr int kAnswerMs = 500;
}

CLedGetScreenAddrCmdObj::CLedGetScreenAddrCmdObj(int portIndex, int baudIndex, int fallback,
                                                 const CLedCancelToken* token)
    : m_nFallback(fallback)
{
    m_port.Open(CLedSerialPortList::Name(portIndex), CLedSerialPortList::BaudRate(baudIndex),
                ISerialLine::ParityNone, token);
}

int CLedGetScreenAddrCmdObj::Execute()
{
    if (!m_port.Write(CLedScreenQuery::GetAddressClassic()))
        return m_nFallback;
    uint8_t answer = 0;
    // Waits up to 500 ms for the single byte; storing it in the fallback means a later call
    // without an answer returns this address.
    if (m_port.Line()->Read(&answer, 1, kAnswerMs) == 1)
        m_nFallback = answer;
    return m_nFallback;
}
