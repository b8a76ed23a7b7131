/*
 * Builds one settings frame, sends it over a serial port opened without parity and reads the
 * card's answer, all inside Execute. The constructor only stores its arguments, so the port is
 * held just while Execute runs and each call opens it afresh.
 */
#include "comm/commands/LedSetScreenAddrThreeCmdObj.h"

#include "comm/protocol/LedScreenQuery.h"
#include "comm/transport/LedQueryPort.h"
#include "comm/transport/LedSerialPortList.h"

namespace {
constexpr int kAnswerMs = 350;
constexpr int kQuietMs = 50;
} // namespace

CLedSetScreenAddrThreeCmdObj::CLedSetScreenAddrThreeCmdObj(int portIndex, int baudIndex, int kind, int value,
                                                           const CLedCancelToken* token)
    : m_nPortIndex(portIndex), m_nBaudIndex(baudIndex), m_nKind(kind), m_nValue(value), m_pToken(token)
{}

int CLedSetScreenAddrThreeCmdObj::Execute()
{
    // Built before the port is opened, so a kind or value that gives an empty frame returns 0
    // without touching the line.
    const QByteArray frame = CLedScreenQuery::SetAddressPacket(m_nKind, m_nValue);
    if (frame.isEmpty())
        return 0;
    CLedQueryPort port;
    if (!port.Open(CLedSerialPortList::Name(m_nPortIndex), CLedSerialPortList::BaudRate(m_nBaudIndex),
                   ISerialLine::ParityNone, m_pToken))
        return 0;
    if (!port.Write(frame))
        return 0;
    uint8_t answer[8];
    const int got = port.ReadAnswer(answer, int(sizeof answer), kAnswerMs, kQuietMs);
    return CLedScreenQuery::IsSetAddressConfirmed(answer, got) ? 1 : 0;
}
