// What counts as the card's answer, what a stop request leaves on the wire, and the wire
// details of the transports, end to end against the simulated card.
#include "SendFixture.h"

#include "comm/commands/LedDataCmdObj.h"
#include "comm/commands/LedGetFirewareVersionCmdObj.h"
#include "comm/commands/LedGetSDInfoCmdObj.h"
#include "comm/commands/LedMediaTable.h"
#include "comm/commands/LedPowerOnOffCmdObj.h"
#include "comm/commands/LedUpdateFirewareCmdObj.h"
#include "comm/protocol/LedCommandCodes.h"
#include "comm/protocol/LedPacketProtocol.h"
#include "comm/protocol/LedStatusCodes.h"
#include "comm/transport/LedNet.h"
#include "comm/transport/LedSendMedia.h"
#include "model/LedProgramObj.h"
#include "model/LedTextObj.h"
#include "platform/StringTable.h"
#include "sim/SimPacketEngine.h"
#include "sim/SimRule.h"

#include <QFile>
#include <QThread>
#include <functional>
#include <mutex>

namespace {

using Kind = RecordingNotifier::Kind;

std::unique_ptr<CLedPowerOnOffCmdObj> PowerOff(CLedScreenObj& screen)
{
    return std::make_unique<CLedPowerOnOffCmdObj>(&screen, CMD_POWER_ONOFF, 4351, 4352, 4353, 0);
}

bool WaitUntilTrue(const std::function<bool()>& condition, int timeoutMs)
{
    for (int waited = 0; !condition(); waited += 2) {
        if (waited >= timeoutMs)
            return false;
        QThread::msleep(2);
    }
    return true;
}

int CountFrames(const SimCard& card, SimFrameKind kind, int seq, int code)
{
    int n = 0;
    for (const SimFrame& f : card.FramesFromPc(kind))
        n += (seq < 0 || f.seq == seq) && (code < 0 || f.code == code) ? 1 : 0;
    return n;
}

// The classic TCP transport with its block writes recorded, for the tests that look at
// them; otherwise it is CLedNet itself.
std::mutex g_blocksMutex;
std::vector<int>* g_blocks = nullptr;

class RecordingNet : public CLedNet
{
public:
    using CLedNet::CLedNet;

protected:
    bool WriteBlock(const uint8_t* data, int length) override
    {
        {
            std::lock_guard<std::mutex> lock(g_blocksMutex);
            if (g_blocks)
                g_blocks->push_back(length);
        }
        return CLedNet::WriteBlock(data, length);
    }
};

} // namespace

using AnswerRules = SendTest;

// A card that answers the header twice: the second byte must not acknowledge the payload.
// Over TCP the send of the payload is refused (the socket holds unread input); on a
// serial line the stray byte is dropped and the payload's acknowledgement, which the card
// never sends, is awaited in vain.
TEST_F(AnswerRules, DoubledHeaderAnswerNeverAcknowledgesThePayload)
{
    for (Via via : {Via::Serial, Via::Tcp}) {
        SCOPED_TRACE(via == Via::Serial ? "serial" : "tcp");
        auto screen = TextScreen(5);
        SimCard& card = Attach(*screen, via);
        card.AddRule({SimFrameKind::ClassicHeader, -1, -1, SimReply::Doubled});
        card.AddRule({SimFrameKind::ClassicPayload, -1, -1, SimReply::Silence});
        auto cmd = PowerOff(*screen);
        EXPECT_EQ(Run(*cmd), 0);
        EXPECT_EQ(SendLogs(screen->GetScreenId()), QStringList{QStringLiteral("发送关机失败")});
        if (via == Via::Tcp) {
            EXPECT_TRUE(card.FramesFromPc(SimFrameKind::ClassicPayload).isEmpty()) << "the send was refused";
        }
    }
}

// Deleting or cancelling a running transfer stops the bytes: after the stop request
// nothing more reaches the card.
TEST_F(AnswerRules, CancelStopsTheBytesOfATcpTransfer)
{
    CLedTiming t = LedTiming();
    t.tcpSendPauseMs = 20;
    SetLedTiming(t);
    auto screen = TextScreen(5);
    Attach(*screen, Via::Tcp);
    SimTcpLink& link = *m_tcps.back();
    const QString path = m_home.filePath("fw.bin");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(60 * 505, '\x5A'));
    f.close();
    const qint64 total = 12 + 2 + 4 + 60 * 505 + 1;

    CLedUpdateFirewareCmdObj cmd(screen.get(), CMD_UPDATE_FIRMWARE, 4487, 4488, 4489, path);
    cmd.Start();
    ASSERT_TRUE(WaitUntilTrue([&] { return link.BytesIn() >= 12 + 3 * 505; }, 10000));
    cmd.Cancel();
    cmd.WaitForCompletion();
    EXPECT_EQ(cmd.GetResult(), 0);
    const qint64 atEnd = link.BytesIn();
    QThread::msleep(150);
    EXPECT_EQ(link.BytesIn(), atEnd) << "bytes went out after the command ended";
    EXPECT_LT(atEnd, total / 2) << "the transfer went on after the stop request";
}

// Packet answers: status 1 accepts whatever its sequence number; status 0 for another
// packet does not and the packet is sent again at once.
TEST_F(AnswerRules, PacketAnswersAreJudgedByStatusThenSequence)
{
    struct Case
    {
        const char* what;
        int status;
        int sendsOfFirstPacket;
    } cases[] = {{"status 1, previous number", 1, 1}, {"status 0, previous number", 0, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto screen = TextScreen(16);
        SimCard& card = Attach(*screen, Via::Serial);
        SimRule stale{SimFrameKind::DataPacket, 0, CMD_DATA, SimReply::Stale};
        stale.status = c.status;
        card.AddRule(stale);
        auto cmd = std::make_unique<CLedDataCmdObj>(screen.get(), CMD_DATA, 4315, 4316, 4317);
        EXPECT_EQ(Run(*cmd), 1);
        EXPECT_EQ(CountFrames(card, SimFrameKind::DataPacket, 0, CMD_DATA), c.sendsOfFirstPacket);
    }
}

// A handshake answered with a status that is neither acceptance nor a known refusal fails
// after the repeats without a status code.
TEST_F(AnswerRules, OtherHandshakeStatusPostsNoCode)
{
    auto screen = TextScreen(16);
    SimCard& card = Attach(*screen, Via::Udp);
    card.AddRule({SimFrameKind::Handshake, -1, -1, SimReply::Refuse, 0x05, 0, 1, -1});
    auto cmd = PowerOff(*screen);
    EXPECT_EQ(Run(*cmd), 0);
    EXPECT_EQ(card.FramesFromPc(SimFrameKind::Handshake).size(), 4);
    EXPECT_TRUE(m_notifier.StatusCodes().empty());
}

// UDP keeps datagram boundaries: a reply is one datagram, the answer the next, even when
// the reply is shorter than the reader asked for.
TEST_F(AnswerRules, UdpReplyIsOneDatagram)
{
    auto screen = TextScreen(16);
    SimCard& card = Attach(*screen, Via::Udp);
    SimCardConfig cfg = card.Config();
    cfg.memorySize = 0x123456;
    cfg.memoryReplyLen = 3;
    card.SetConfig(cfg);
    CLedGetSDInfoCmdObj cmd(screen.get(), CMD_GET_SD_INFO, 4509, 4510, 4511);
    EXPECT_EQ(Run(cmd), 1);
    EXPECT_EQ(screen->m_nMemorySize, 0x123456);
}

// The direct connection: the version reply is the first datagram whatever its length,
// and the memory query reads its reply where it arrives, without a failure code.
TEST_F(AnswerRules, DirectConnectionQueries)
{
    auto screen = TextScreen(41);
    SimCard& card = Attach(*screen, Via::Direct);
    ASSERT_TRUE(LastUdp()->HasBroadcast());
    SimCardConfig cfg = card.Config();
    cfg.versionReplyLen = 10; // no checksum byte
    cfg.memorySize = 0x345678;
    card.SetConfig(cfg);
    {
        CLedGetFirewareVersionCmdObj cmd(screen.get(), CMD_GET_VERSION, 4529, 4530, 4531);
        EXPECT_EQ(Run(cmd), 1);
        EXPECT_EQ(cmd.m_strSoftVersion, QStringLiteral("软件版本:V2.05"));
        EXPECT_EQ(cmd.m_strHardVersion, QStringLiteral("硬件版本:V1.03"));
    }
    m_notifier.Clear();
    CLedGetSDInfoCmdObj cmd(screen.get(), CMD_GET_SD_INFO, 4509, 4510, 4511);
    EXPECT_EQ(Run(cmd), 1);
    EXPECT_TRUE(m_notifier.StatusCodes().empty());
    EXPECT_EQ(screen->m_nMemorySize, 0x345678);
}

// The direct connection numbers its end packet with the count of whole packets plus one,
// in both passes of the data command.
TEST_F(AnswerRules, DirectConnectionEndPacketNumber)
{
    auto screen = TextScreen(41);
    SimCard& card = Attach(*screen, Via::Direct);
    ASSERT_TRUE(LastUdp()->HasBroadcast());
    const ExpectedData expected = CompileExpected(*screen, 1);
    auto cmd = std::make_unique<CLedDataCmdObj>(screen.get(), CMD_DATA, 4315, 4316, 4317);
    EXPECT_EQ(Run(*cmd), 1);
    const int whole1 = int(expected.data1.Size()) / 505;
    const int whole2 = int(expected.data2.Size()) / 505;
    QVector<int> ends;
    for (const SimFrame& f : card.FramesFromPc(SimFrameKind::EndPacket))
        ends << f.code << f.seq;
    EXPECT_EQ(ends, QVector<int>({CMD_DATA, (whole1 + 1) & 0xFF, CMD_DATA_PASS2, (whole2 + 1) & 0xFF}));
}

// Classic over TCP sends the payload in blocks of 505 bytes and the rest.
TEST_F(AnswerRules, TcpBlocksAre505Bytes)
{
    static const bool added = [] {
        CLedMediaTable::AddRow({COMM_MODE_NETWORK, CLedMediaTable::kAny, CLedMediaTable::SeriesClassic,
                                [](const CLedLink& link, const CLedCancelToken* token, ILedSendSink& sink) {
                                    return new RecordingNet(link, token, sink);
                                }});
        return true;
    }();
    (void)added;
    auto screen = TextScreen(5);
    Attach(*screen, Via::Tcp);
    const ExpectedData expected = CompileExpected(*screen, 1);
    const int length = int(expected.data1.Size());
    ASSERT_GT(length, 1010);
    std::vector<int> blocks;
    {
        std::lock_guard<std::mutex> lock(g_blocksMutex);
        g_blocks = &blocks;
    }
    auto cmd = std::make_unique<CLedDataCmdObj>(screen.get(), CMD_DATA, 4315, 4316, 4317);
    const int result = Run(*cmd);
    {
        std::lock_guard<std::mutex> lock(g_blocksMutex);
        g_blocks = nullptr;
    }
    EXPECT_EQ(result, 1);
    std::vector<int> want(size_t(length / 505), 505);
    if (length % 505)
        want.push_back(length % 505);
    EXPECT_EQ(blocks, want);
}

// The progress of a send counts the bytes of every pass against the bytes of both passes:
// it starts at 0, grows with each packet the card took, never drops between the passes,
// is full after the last packet, and then ends. The status shows the size of both passes.
TEST_F(AnswerRules, ProgressCountsTheBytesOfEveryPass)
{
    auto screen = TextScreen(16);
    // Enough programs for whole packets in the first pass too.
    for (int i = 0; i < 14; ++i) {
        CLedProgramObj* program = screen->AddNewProgram();
        auto* area = new CLedTextObj(QStringLiteral("文本"), screen->m_nCardSeries);
        program->m_areas.AddHead(area);
        area->m_pProgram = program;
        area->m_nWidth = 64;
        area->m_nHeight = 16;
        area->m_strText = QStringLiteral("节目");
    }
    Attach(*screen, Via::Serial);
    const ExpectedData expected = CompileExpected(*screen, screen->m_nScreenNo);
    const int size1 = int(expected.data1.Size());
    const int size2 = int(expected.data2.Size());
    ASSERT_GT(size1, 505); // the first pass has whole packets of its own
    ASSERT_GT(size2 % 505, 0);
    const int total = size1 + size2;
    auto cmd = std::make_unique<CLedDataCmdObj>(screen.get(), CMD_DATA, 4315, 4316, 4317);
    EXPECT_EQ(Run(*cmd), 1);
    std::vector<int> seen;
    for (const auto& c : m_notifier.CallsOf(Kind::progress)) {
        if (c.screenId == 0) {
            seen.push_back(-1);
            continue;
        }
        EXPECT_EQ(c.total, total);
        seen.push_back(c.count);
    }
    // Every packet of both passes; a pass's last packet takes what is left.
    std::vector<int> want{0};
    for (int size : {size1, size2}) {
        const int base = want.back();
        for (int i = 0; i < size / 505; ++i)
            want.push_back(base + (i + 1) * 505);
        if (size % 505)
            want.push_back(base + size);
    }
    want.push_back(-1);
    EXPECT_EQ(seen, want);
    EXPECT_TRUE(Statuses(screen->GetScreenId())
                    .contains(LoadStr(4315) + QLatin1Char(' ') + CLedSendMedia::SizeText(total)));
}

// The simulated card ends a pass only on an end packet with the expected number.
TEST(SimCardEndPacket, WrongNumberEndsNothing)
{
    for (int endSeq : {1, 2}) {
        SCOPED_TRACE(endSeq);
        SimCard card;
        std::vector<QByteArray> out;
        SimPacketEngine engine(card, [&](const SimOutput& o) { out.push_back(o.bytes); });
        auto feed = [&](const QByteArray& b) {
            engine.Feed(reinterpret_cast<const uint8_t*>(b.constData()), int(b.size()));
        };
        const SimCardConfig cfg = card.Config();
        feed(CLedPacketProtocol::BuildHandshake(1, CMD_DATA, cfg.colourType, 64, 16, cfg.cardTypeCode));
        QByteArray data(505, '\0');
        data[0] = 1;
        data[1] = char(CMD_DATA);
        feed(CLedPacketProtocol::BuildDataPacket(1, 0, CMD_DATA,
                                                 reinterpret_cast<const uint8_t*>(data.constData()), 505));
        ASSERT_EQ(out.size(), 2u); // handshake and packet answered
        feed(CLedPacketProtocol::BuildEndPacket(1, endSeq, CMD_DATA));
        EXPECT_EQ(out.size(), endSeq == 1 ? 3u : 2u);
        EXPECT_EQ(card.AcceptedCount(), endSeq == 1 ? 1 : 0);
    }
}
