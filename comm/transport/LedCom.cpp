/*
 * Supplies the classic exchange with its serial steps. The constructor opens the port, Open sends
 * the header and switches parity on the way, and the inherited SendData then uses WriteBlock,
 * ReadBytes and WaitAck on the same line. Since that line has one parity setting at a time, the
 * header must go out before any payload.
 */
#include "comm/transport/LedCom.h"

#include "comm/protocol/LedClassicProtocol.h"
#include "comm/protocol/LedStatusCodes.h"
#include "comm/transport/LedSendSink.h"
#include "comm/transport/LedTiming.h"

CLedCom::CLedCom(const CLedLink& link, const CLedCancelToken* token, ILedSendSink& sink)
    : CLedClassicMedia(link, token, sink)
{
    // The port starts with address parity because the header's first byte is the first thing sent.
    m_bOpen = m_port.Open(link, token, sink, CLedClassicProtocol::AddressParity(link.cardModel)) ? 1 : 0;
}

CLedCom::~CLedCom()
{
    Close();
}

void CLedCom::Close()
{
    m_port.Close();
    m_bOpen = 0;
}

int CLedCom::AnswerTimeMs() const
{
    const CLedTiming t = LedTiming();
    return t.classicAckPollMs * t.classicAckPolls;
}

int CLedCom::Open()
{
    PostConnecting();
    ISerialLine* line = m_port.Line();
    const int model = Link().cardModel;
    const QByteArray header = m_pSink->Header();
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(header.constData());
    if (header.size() < 1 || line->Write(bytes, 1) != 1)
        return 0;
    const int dataParity = CLedClassicProtocol::DataParity(model);
    // Models whose two parities are equal skip the switch. For the others it must fall between the
    // first byte and the rest, or the rest would carry the address mark.
    if (dataParity != CLedClassicProtocol::AddressParity(model) && !line->SetParity(dataParity)) {
        // A stop request can also make the switch fail, and that is not reported as a port error.
        if (!Cancelled())
            m_pSink->PostStatusCode(LEDMSG_PORT_OPEN_FAILED);
        m_bOpen = 0;
        return 0;
    }
    const int rest = int(header.size()) - 1;
    if (line->Write(bytes + 1, rest) != rest)
        return 0;
    return WaitAck();
}

int CLedCom::WaitAck()
{
    uint8_t answer = 0;
    if (m_port.Line()->Read(&answer, 1, AnswerTimeMs()) != 1)
        return 0;
    return CLedClassicProtocol::IsSerialAck(answer, m_pSink->Address()) ? 1 : 0;
}

int CLedCom::ReadBytes(uint8_t* buffer, int count)
{
    // A partial reply counts as failure, even though its bytes are already in the buffer.
    return m_port.Line()->Read(buffer, count, AnswerTimeMs()) == count ? 1 : 0;
}

void CLedCom::DrainStaleInput()
{
    uint8_t scratch[256];
    int drained = 0;
    // A timeout of 0 takes only what has already arrived, and the loop ends at the first empty or
    // failed read.
    for (int n; (n = m_port.Line()->Read(scratch, int(sizeof scratch), 0)) > 0;)
        drained += n;
    if (drained > 0)
        qWarning("Serial classic transfer: %d byte(s) left over before the payload were discarded", drained);
}

int CLedCom::BlockLen() const
{
    return CLedClassicProtocol::kSerialBlockLen;
}

bool CLedCom::WriteBlock(const uint8_t* data, int length)
{
    return m_port.Line()->Write(data, length) == length;
}
