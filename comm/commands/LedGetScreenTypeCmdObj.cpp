/*
 * Searches for one card and keeps its raw answer. The constructor runs the whole search: network
 * if asked for, then the serial ports if nothing was found. Both paths pass what they receive to
 * TakeAnswer, which alone accepts an answer, and set m_bFound only after it agrees. FillScreen
 * later decodes the kept bytes again for a given screen, so it can be called after the search
 * without any port open.
 */
#include "comm/commands/LedGetScreenTypeCmdObj.h"

#include "comm/commands/CardSearchResult.h"
#include "comm/commands/LedGetScreenParaCmdObj.h"
#include "comm/protocol/LedCommandCodes.h"
#include "comm/protocol/LedScreenQuery.h"
#include "comm/transport/LedCancelToken.h"
#include "comm/transport/LedNetSettings.h"
#include "comm/transport/LedQueryPort.h"
#include "comm/transport/LedSerialPortList.h"
#include "comm/transport/LedUdpSocket.h"
#include "model/LedScreenObj.h"
#include "platform/Notifier.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"

#include <cstring>

namespace {
constexpr int kNetAnswerMs = 500; // 50 polls 10 ms apart
constexpr int kQuietMs = CLedGetScreenTypeCmdObj::kProbeQuietMs;
constexpr int kPacketAnswerLength = 29;
constexpr int kMinAnswerLength = 20;
constexpr int kMaxPorts = 128;
} // namespace

const int CLedGetScreenTypeCmdObj::kPacketRates[4] = {57600, 115200, 9600, 28800};
const int CLedGetScreenTypeCmdObj::kClassicRates[2] = {57600, 9600};

CLedGetScreenTypeCmdObj::CLedGetScreenTypeCmdObj(int mode, tagCardSearchResult* result, int statusScreenId,
                                                 const CLedCancelToken* token)
    : m_pResult(result), m_nStatusScreenId(statusScreenId), m_pToken(token)
{
    if (mode != 0) {
        // The classic query goes out only when the packet query found nothing, so a packet card is
        // not asked twice.
        if (!SearchNetwork(CLedScreenQuery::TypeQuery(true)))
            SearchNetwork(CLedScreenQuery::TypeQuery(false));
    }
    if (!m_bFound)
        SearchSerialPorts();
}

bool CLedGetScreenTypeCmdObj::TakeAnswer(const uint8_t* a, int length, bool network)
{
    // Cleared first, so a rejected answer does not leave the kind of an earlier one behind.
    m_nAnswerKind = 0;
    // The upper bound protects the copy into m_abAnswer below; a failed read with a length of 0 or
    // less is refused here too.
    if (length < kMinAnswerLength || length > int(sizeof m_abAnswer))
        return false;
    // The length alone separates the layouts: 29 bytes are a packet answer, any other accepted
    // length is read as classic.
    const bool packet = length == kPacketAnswerLength;
    if (packet) {
        if (a[4] != CMD_GET_SCREEN_TYPE)
            return false;
        // Cards of the newest series (codes 40 and above) answer as kind 2; an unexpected
        // packet answer with a classic code is read as a packet answer too.
        m_nAnswerKind = network && a[7] > 39 ? 2 : 1;
    }
    // Decoded here only as a test; the result is dropped and the raw bytes are kept, because
    // FillScreen decodes them with the model of its own screen.
    tagScreenTypeAnswer decoded;
    if (!CLedScreenQuery::Decode(a, length,
                                 packet ? CLedScreenQuery::Layout::PacketAnswer
                                        : CLedScreenQuery::Layout::ClassicAnswer,
                                 true, -1, &decoded) ||
        !CLedScreenQuery::IsUsable(decoded)) {
        m_nAnswerKind = 0;
        return false;
    }
    std::memcpy(m_abAnswer, a, size_t(length));
    m_nAnswerLength = length;
    return true;
}

bool CLedGetScreenTypeCmdObj::SearchNetwork(const QByteArray& frame)
{
    m_nAnswerKind = 0;
    if (m_pToken && m_pToken->IsCancelled())
        return false;
    CLedUdpSocket udp;
    udp.SetCancelToken(m_pToken);
    if (!udp.Open(CLedNetSettings::BroadcastAddress(), CLedNetSettings::DirectCardPort(),
                  CLedNetSettings::DirectLocalPort(), true))
        return false;
    if (!udp.Send(reinterpret_cast<const uint8_t*>(frame.constData()), int(frame.size())))
        return false;
    uint8_t answer[64];
    // The first datagram from a card decides.
    const int got = udp.Receive(answer, int(sizeof answer), kNetAnswerMs);
    if (got <= 0 || !TakeAnswer(answer, got, true))
        return false;
    // The result is written only after the answer was accepted, so a failed search leaves the
    // caller's structure as it was.
    if (m_pResult) {
        m_pResult->m_strIp = udp.PeerAddress();
        m_pResult->m_bNetwork = 1;
    }
    m_bFound = 1;
    return true;
}

bool CLedGetScreenTypeCmdObj::SearchSerialPorts()
{
    QStringList ports = CLedSerialPortList::Ports();
    if (ports.size() > kMaxPorts)
        ports = ports.mid(0, kMaxPorts);
    INotifier* notifier = GetNotifier();
    // Six is the four packet rates plus the two classic ones. With 3 ports the total is 18: the
    // packet round counts 1 to 12, the classic round 13 to 18. A change to either rate table must
    // change this factor too.
    const int total = 6 * int(ports.size());
    int count = 0;
    notifier->CmdStatus(m_nStatusScreenId, LoadStr(TextId::kGettingCardInfo));

    // Rates form the outer loop, so every port is tried at 57600 before any is tried at 115200.
    // False means either no card or a cancel; after a cancel the classic round still starts but
    // stops at its first check, before probing.
    auto round = [&](const int* rates, int rateCount, const QByteArray& frame) {
        for (int r = 0; r < rateCount; ++r) {
            for (const QString& device : ports) {
                if (m_pToken && m_pToken->IsCancelled())
                    return false;
                notifier->Progress(m_nStatusScreenId, ++count, total);
                if (ProbePort(device, rates[r], frame))
                    return true;
            }
        }
        return false;
    };
    if (!round(kPacketRates, 4, CLedScreenQuery::TypeQuery(true)))
        round(kClassicRates, 2, CLedScreenQuery::TypeQuery(false));

    notifier->Progress(m_nStatusScreenId, 0, total);
    notifier->CmdStatus(m_nStatusScreenId,
                        LoadStr(m_bFound ? TextId::kCardInfoReceived : TextId::kNoCardDetected));
    return m_bFound != 0;
}

bool CLedGetScreenTypeCmdObj::ProbePort(const QString& device, int rate, const QByteArray& frame)
{
    m_nAnswerKind = 0;
    // The port belongs to this one probe and is released on return, so the next rate opens it
    // afresh.
    CLedQueryPort port;
    if (!port.Open(device, rate, ISerialLine::ParityNone, m_pToken))
        return false; // busy, missing or refusing: no answer
    if (!port.Write(frame))
        return false;
    uint8_t answer[64];
    const int got =
        port.ReadAnswer(answer, int(sizeof answer), CLedGetScreenTypeCmdObj::kProbeAnswerMs, kQuietMs);
    if (!TakeAnswer(answer, got, false))
        return false;
    if (m_pResult) {
        m_pResult->m_strPort = device;
        m_pResult->m_strBaud = QString::number(rate);
        m_pResult->m_bNetwork = 0;
    }
    m_bFound = 1;
    return true;
}

bool CLedGetScreenTypeCmdObj::FillScreen(CLedScreenObj& screen) const
{
    if (!m_bFound)
        return false;
    tagScreenTypeAnswer decoded;
    // Kinds 1 and 2 share the packet layout; the difference between them does not matter for
    // decoding.
    const auto layout =
        m_nAnswerKind != 0 ? CLedScreenQuery::Layout::PacketAnswer : CLedScreenQuery::Layout::ClassicAnswer;
    // The screen's current model is passed here, where the search passed -1, so the decode is
    // checked again before anything is copied.
    if (!CLedScreenQuery::Decode(m_abAnswer, m_nAnswerLength, layout, true, screen.m_nCardModel, &decoded) ||
        !CLedScreenQuery::IsUsable(decoded))
        return false;
    CLedGetScreenParaCmdObj::Apply(decoded, screen);
    // Apply sets the model only when the answer names one; this call also covers an answer without
    // a model.
    screen.SetCardModel(screen.m_nCardModel); // the series follows the model
    if (m_pResult) {
        screen.m_nReserved3 = m_pResult->m_bNetwork;
        // After a serial find the screen keeps the address it had.
        if (m_pResult->m_bNetwork)
            screen.m_strIpAddress = m_pResult->m_strIp;
    }
    return true;
}
