/*
 * Queries a packet card's address in one exchange. The constructor only stores the settings;
 * Execute opens the port itself and gives it up on return, so each call stands alone.
 */
#include "comm/commands/LedGetScreenAddrThreeCmdObj.h"

#include "comm/protocol/LedScreenQuery.h"
#include "comm/transport/LedQueryPort.h"
#include "comm/transport/LedSerialPortList.h"

#include <vector>

namespace {
constexpr int kAnswerMs = 500;
constexpr int kQuietMs = 50;
} // namespace

CLedGetScreenAddrThreeCmdObj::CLedGetScreenAddrThreeCmdObj(int portIndex, int baudIndex,
                                                           const CLedCancelToken* token)
    : m_nPortIndex(portIndex), m_nBaudIndex(baudIndex), m_pToken(token)
{}

int CLedGetScreenAddrThreeCmdObj::Execute()
{
    CLedQueryPort port;
    if (!port.Open(CLedSerialPortList::Name(m_nPortIndex), CLedSerialPortList::BaudRate(m_nBaudIndex),
                   ISerialLine::ParityNone, m_pToken))
        return -1;
    if (!port.Write(CLedScreenQuery::GetAddressPacket()))
        return -1;
    std::vector<uint8_t> answer(1024);
    // The answer's length is not known beforehand, so reading ends after 50 ms of quiet; 500 ms is
    // the wait for an answer.
    const int got = port.ReadAnswer(answer.data(), int(answer.size()), kAnswerMs, kQuietMs);
    // Fewer than 4 bytes, silence included, never reach the decoder.
    if (got < 4)
        return -1;
    return CLedScreenQuery::AddressFromPacketAnswer(answer.data(), got);
}
