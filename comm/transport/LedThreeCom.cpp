/*
 * Carries the packet protocol over a serial port without parity, which the constructor opens and
 * Close gives back. Sending and reading use the line object directly, so they need an open port:
 * after Close, or a stop while waiting for the lock, there is no line.
 */
#include "comm/transport/LedThreeCom.h"

#include "comm/protocol/LedPacketProtocol.h"
#include "comm/transport/LedSendSink.h"
#include "comm/transport/LedTiming.h"

CLedThreeCom::CLedThreeCom(const CLedLink& link, const CLedCancelToken* token, ILedSendSink& sink)
    : CLedPacketMedia(link, token, sink), m_nReadTimeoutMs(LedTiming().packetSerialReadTimeoutMs)
{
    m_bOpen = m_port.Open(link, token, sink, ISerialLine::ParityNone) ? 1 : 0;
}

CLedThreeCom::~CLedThreeCom()
{
    Close();
}

void CLedThreeCom::Close()
{
    m_port.Close();
    m_bOpen = 0;
}

int CLedThreeCom::ReadTimeMs(int count) const
{
    // One time-out per byte and one more: at 100 ms, 4 bytes get 500 ms.
    return m_nReadTimeoutMs * (count + 1);
}

bool CLedThreeCom::SendFrame(const QByteArray& frame)
{
    const int n = int(frame.size());
    return m_port.Line()->Write(reinterpret_cast<const uint8_t*>(frame.constData()), n) == n;
}

bool CLedThreeCom::ReceiveAnswer(uint8_t* answer)
{
    const int n = CLedPacketProtocol::kAnswerLen;
    return m_port.Line()->Read(answer, n, ReadTimeMs(n)) == n;
}

void CLedThreeCom::DiscardPending()
{
    m_port.Line()->DiscardInput();
}

int CLedThreeCom::PacketAddress() const
{
    return m_pSink->Address();
}

int CLedThreeCom::WaitAck()
{
    uint8_t answer[4];
    const int n = m_port.Line()->Read(answer, 4, ReadTimeMs(4));
    // One byte is enough, and it must equal the address's low byte: address 257 expects 1.
    return n >= 1 && answer[0] == uint8_t(m_pSink->Address()) ? 1 : 0;
}

int CLedThreeCom::ReadBytes(uint8_t* buffer, int count)
{
    return m_port.Line()->Read(buffer, count, ReadTimeMs(count)) == count ? 1 : 0;
}
