/*
 * Reads a card's parameters and copies them into a screen. Execute sends the same frame by UDP
 * broadcast first and over the serial port only if no datagram came, checks and decodes the
 * answer, and calls Apply last, so a failure on the way changes nothing in the screen. Apply is
 * static because it also serves callers that decoded an answer themselves.
 */
#include "comm/commands/LedGetScreenParaCmdObj.h"

#include "comm/protocol/LedCommandCodes.h"
#include "comm/protocol/LedScreenQuery.h"
#include "comm/transport/LedDeadline.h"
#include "comm/transport/LedNetSettings.h"
#include "comm/transport/LedQueryPort.h"
#include "comm/transport/LedSerialPortList.h"
#include "comm/transport/LedUdpSocket.h"
#include "model/LedScreenObj.h"

namespace {
constexpr int kNetAnswerMs = 2000; // 200 polls 10 ms apart
constexpr int kSerialAnswerMs = 500;
constexpr int kQuietMs = 50;
constexpr int kPacketAnswerLength = 29;
} // namespace

CLedGetScreenParaCmdObj::CLedGetScreenParaCmdObj(int series, int portIndex, int baudIndex,
                                                 const CLedCancelToken* token)
    : m_nSeries(series), m_nPortIndex(portIndex), m_nBaudIndex(baudIndex), m_pToken(token)
{}

int CLedGetScreenParaCmdObj::Execute(CLedScreenObj& screen)
{
    const bool packet = m_nSeries == 1 || m_nSeries == 2;
    const QByteArray frame = CLedScreenQuery::TypeQuery(packet);
    const auto* bytes = reinterpret_cast<const uint8_t*>(frame.constData());

    uint8_t answer[100];
    int got = -1;
    {
        // The inner scope closes the socket before the serial attempt begins.
        CLedUdpSocket udp;
        udp.SetCancelToken(m_pToken);
        if (udp.Open(CLedNetSettings::BroadcastAddress(), CLedNetSettings::DirectCardPort(),
                     CLedNetSettings::DirectLocalPort(), true) &&
            udp.Send(bytes, int(frame.size())))
            got = udp.Receive(answer, int(sizeof answer), kNetAnswerMs);
    }
    // Only silence or a failed send leads to the serial port. A datagram that is too short or
    // foreign ends the query with 0 further down.
    if (got <= 0) {
        CLedQueryPort port;
        got = 0;
        if (port.Open(CLedSerialPortList::Name(m_nPortIndex), CLedSerialPortList::BaudRate(m_nBaudIndex),
                      ISerialLine::ParityNone, m_pToken) &&
            port.Write(frame))
            got = port.ReadAnswer(answer, 64, kSerialAnswerMs, kQuietMs);
    }
    if (got < 20)
        return 0;
    // A packet answer must be exactly 29 bytes and carry the query's command code in byte 4; a
    // classic answer needs only the 20-byte minimum here.
    if (packet && (got != kPacketAnswerLength || answer[4] != CMD_GET_SCREEN_TYPE))
        return 0;
    tagScreenTypeAnswer decoded;
    const auto layout =
        packet ? CLedScreenQuery::Layout::PacketAnswer : CLedScreenQuery::Layout::ClassicAnswer;
    if (!CLedScreenQuery::Decode(answer, got, layout, false, screen.m_nCardModel, &decoded) ||
        !CLedScreenQuery::IsUsable(decoded))
        return 0;
    Apply(decoded, screen);
    return 1;
}

void CLedGetScreenParaCmdObj::Apply(const tagScreenTypeAnswer& a, CLedScreenObj& s)
{
    s.m_nScreenNo = a.nScreenNo;
    // A negative model means that none was recognised, and the screen then keeps its own.
    if (a.nModel >= 0)
        s.SetCardModel(a.nModel);
    s.m_nWidth = a.nWidth;
    s.m_nHeight = a.nHeight;
    s.m_nColorType = a.nColorType;
    // A negative value marks a parameter the answer does not carry: -1 leaves the field alone,
    // while 0 is a real value and overwrites it. Size and colour above are copied without this
    // test, so they must have been checked with IsUsable first.
    auto set = [](int& field, int value) {
        if (value >= 0)
            field = value;
    };
    set(s.m_nCardVariant, a.nCardVariant);
    set(s.m_nOePolarity, a.nOePolarity);
    set(s.m_nDataPolarity, a.nDataPolarity);
    set(s.m_nRowOrder, a.nRowOrder);
    set(s.m_nDotClock, a.nDotClock);
    set(s.m_nLineBlanking, a.nLineBlanking);
    set(s.m_bColorSwap, a.bColorSwap);
    set(s.m_nDataType, a.nDataType);
    set(s.m_nDecoder138, a.nDecoder138);
    set(s.m_nScanParam1, a.nScanParam1);
    set(s.m_nScanParam2, a.nScanParam2);
    set(s.m_nScanParam3, a.nScanParam3);
    set(s.m_nModuleType, a.nModuleType);
    set(s.m_nScanMode, a.nScanMode);
    for (int i = 0; i < 5; ++i)
        set(s.m_scanInfo.m_anScanValues[i], a.anScanValues[i]);
}
