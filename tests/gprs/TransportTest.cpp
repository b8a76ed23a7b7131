// The three GPRS transports end to end: the program's command, the relay, a simulated modem
// and the simulated card behind it.
#include "GprsFixture.h"

#include "comm/commands/LedDataCmdObj.h"
#include "comm/commands/LedTimingCmdObj.h"
#include "comm/protocol/LedCommandCodes.h"
#include "comm/protocol/LedStatusCodes.h"
#include "platform/DataFolder.h"
#include "platform/IniFile.h"

namespace {

// A program-data command whose first buffer is exactly `length` bytes: address, code,
// a pattern and the XOR checksum.
class SizedDataCmd : public CLedCmdObj
{
public:
    SizedDataCmd(CLedScreenObj* screen, int length)
        : CLedCmdObj(screen, CMD_DATA, 4315, 4316, 4317), m_length(length)
    {}
    ~SizedDataCmd() override { StopThread(); }
    int BuildPayload() override
    {
        CLedCmdObj::BuildPayload();
        m_pData2.Clear();
        for (int i = 0; i < m_length - 3; ++i)
            m_pData1.PutU8(uint8_t(i * 7 + 1));
        AppendChecksum();
        return 1;
    }

private:
    int m_length;
};

struct Route
{
    const char* name;
    int model;
    int mapping;
};

void PrintTo(const Route& r, std::ostream* os)
{
    *os << r.name;
}

} // namespace

class GprsDataRoute : public GprsTest, public ::testing::WithParamInterface<Route>
{};

// The compiled programs reach the card through the relay in both mappings, as they were
// compiled; the clock command after them too.
TEST_P(GprsDataRoute, CardStoresTheCompiledPrograms)
{
    const Route r = GetParam();
    RelayRunner& relay = StartRelay(RelaySettings());
    ASSERT_TRUE(relay.Ok());
    PointAt(relay);
    auto screen = TextScreen(r.model);
    SimCard& card = AttachModem(*screen, relay, r.mapping, kImeiA);
    const ExpectedData expected = CompileExpected(*screen, 1);
    ASSERT_GT(expected.data1.Size() + expected.data2.Size(), 1200); // several blocks or packets

    CLedDataCmdObj cmd(screen.get(), CMD_DATA, 4315, 4316, 4317);
    EXPECT_EQ(Run(cmd), 1) << qPrintable(Statuses(screen->GetScreenId()).join('|'));
    const SimCardState state = card.State();
    EXPECT_EQ(Hex(state.programData1), Hex(expected.data1.Data()));
    if (screen->m_nCardSeries != 0)
        EXPECT_EQ(Hex(state.programData2), Hex(expected.data2.Data()));
    EXPECT_EQ(SendLogs(screen->GetScreenId()), QStringList{QStringLiteral("发送数据成功")});

    CLedTiming t = LedTiming();
    t.now = [] { return QDateTime(QDate(2024, 3, 17), QTime(10, 5, 9)); };
    SetLedTiming(t);
    CLedTimingCmdObj clock(screen.get(), CMD_TIMING, 4315, 4316, 4317);
    EXPECT_EQ(Run(clock), 1);
    EXPECT_EQ(card.State().clock.date(), QDate(2024, 3, 17));
}

INSTANTIATE_TEST_SUITE_P(Mappings, GprsDataRoute,
                         ::testing::Values(Route{"NetworkClassic", 5, 1}, Route{"NetworkPacket", 16, 1},
                                           Route{"VirtualSerialClassic", 5, 0}),
                         [](const ::testing::TestParamInfo<Route>& info) {
                             return std::string(info.param.name);
                         });

using GprsBlocks = GprsTest;

// Two whole blocks of 1017 bytes: the virtual serial port pauses after each and once more
// before the (empty) remainder; the data centre only after each.
TEST_F(GprsBlocks, BlockAndPauseSequence)
{
    RelayRunner& relay = StartRelay(RelaySettings());
    ASSERT_TRUE(relay.Ok());
    PointAt(relay);
    struct Case
    {
        int mapping;
        int length;
        std::vector<int64_t> pauses;
    };
    const Case cases[] = {
        {0, 2034, {2000, 2000, 2000}}, {1, 2034, {2000, 2000}}, {0, 2044, {2000, 2000, 2000}},
        {1, 2044, {2000, 2000}},       {1, 1000, {}},
    };
    const QString ids[] = {kImeiA, kImeiB};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mapping " << c.mapping << " length " << c.length);
        auto screen = TextScreen(5);
        SimCard& card = AttachModem(*screen, relay, c.mapping, ids[c.mapping]);
        ClearPauses();
        SizedDataCmd cmd(screen.get(), c.length);
        EXPECT_EQ(Run(cmd), 1) << qPrintable(Statuses(screen->GetScreenId()).join('|'));
        EXPECT_EQ(Pauses(), c.pauses);
        EXPECT_EQ(card.State().programData1.size(), c.length);
        m_modems.clear();
        ASSERT_TRUE(relay.WaitOnline(ids[c.mapping], false));
    }
}

// DataLen outside 8..1492 is not used as it stands: 0 and 7 give blocks of 8 bytes, 2000
// blocks of 1492 (one data-centre message each); the card still gets every byte.
TEST_F(GprsBlocks, DataLenOutsideItsRangeIsNotUsed)
{
    RelayRunner& relay = StartRelay(RelaySettings());
    ASSERT_TRUE(relay.Ok());
    struct Case
    {
        int dataLen;
        int pauses;
    };
    for (const Case c : {Case{0, 2034 / 8}, Case{7, 2034 / 8}, Case{2000, 1}}) {
        SCOPED_TRACE(c.dataLen);
        PointAt(relay, c.dataLen);
        auto screen = TextScreen(5);
        SimCard& card = AttachModem(*screen, relay, 1, kImeiA);
        ClearPauses();
        SizedDataCmd cmd(screen.get(), 2034);
        EXPECT_EQ(Run(cmd), 1) << qPrintable(Statuses(screen->GetScreenId()).join('|'));
        EXPECT_EQ(int(Pauses().size()), c.pauses);
        EXPECT_EQ(card.State().programData1.size(), 2034);
        m_modems.clear();
        ASSERT_TRUE(relay.WaitOnline(kImeiA, false));
    }
}

// DataLen 507 on a packet card: packets of 507 bytes carrying 500 data bytes.
TEST_F(GprsBlocks, PacketLengthFollowsDataLen)
{
    RelayRunner& relay = StartRelay(RelaySettings());
    ASSERT_TRUE(relay.Ok());
    PointAt(relay, 507);
    auto screen = TextScreen(16);
    SimCard& card = AttachModem(*screen, relay, 1, kImeiA);
    CLedDataCmdObj cmd(screen.get(), CMD_DATA, 4315, 4316, 4317);
    EXPECT_EQ(Run(cmd), 1) << qPrintable(Statuses(screen->GetScreenId()).join('|'));
    const auto packets = card.FramesFromPc(SimFrameKind::DataPacket);
    int whole = 0;
    for (const SimFrame& p : packets) {
        EXPECT_LE(p.bytes.size(), 507);
        whole += p.bytes.size() == 507 ? 1 : 0;
    }
    EXPECT_GE(whole, 2);
    EXPECT_EQ(Hex(card.State().programData2), Hex(CompileExpected(*screen, 1).data2.Data()));
    EXPECT_TRUE(Pauses().empty());
}

// The terminal is not online, or the relay refuses the credentials: the command fails with
// its failure text and nothing reaches the card.
TEST_F(GprsBlocks, OfflineTerminalOrRefusedCredentialsFail)
{
    RelayRunner& relay = StartRelay(RelaySettings());
    ASSERT_TRUE(relay.Ok());
    PointAt(relay);
    auto screen = TextScreen(16);
    SimCard& card = AttachModem(*screen, relay, 1, kImeiA);
    screen->m_strTerminalImei = kImeiB; // nobody registered it
    {
        CLedDataCmdObj cmd(screen.get(), CMD_DATA, 4315, 4316, 4317);
        EXPECT_EQ(Run(cmd), 0);
    }
    screen->m_strTerminalImei = kImeiA;
    WritePrivateProfileString("RZ_GPRS", "Password", "0001", DataPath("SysConfig.ini"));
    {
        CLedDataCmdObj cmd(screen.get(), CMD_DATA, 4315, 4316, 4317);
        EXPECT_EQ(Run(cmd), 0);
    }
    EXPECT_EQ(card.AcceptedCount(), 0);
    EXPECT_TRUE(card.FramesFromPc(SimFrameKind::Handshake).isEmpty());
    EXPECT_EQ(SendLogs(screen->GetScreenId()).value(0), QStringLiteral("发送数据失败"));
    EXPECT_EQ(screen->m_nSendState.load(), SEND_STATE_FAILED);
}

// A card that does not answer: the packet handshake is sent twice, then "no card".
TEST_F(GprsBlocks, SilentPacketCardIsNoCard)
{
    RelayRunner& relay = StartRelay(RelaySettings());
    ASSERT_TRUE(relay.Ok());
    PointAt(relay);
    auto screen = TextScreen(16);
    SimCard& card = AttachModem(*screen, relay, 1, kImeiA);
    card.AddRule({SimFrameKind::Handshake, -1, -1, SimReply::Silence, 0, 0, 1, -1});
    CLedDataCmdObj cmd(screen.get(), CMD_DATA, 4315, 4316, 4317);
    EXPECT_EQ(Run(cmd), 0);
    // The relay may still be passing the last handshake on when the command gives up.
    EXPECT_TRUE(card.WaitFrames(SimFrameKind::Handshake, 2, 10000));
    EXPECT_EQ(card.FramesFromPc(SimFrameKind::Handshake).size(), 2);
    EXPECT_EQ(m_notifier.StatusCodes(), std::vector<int>{LEDMSG_NO_CARD});
}

// A stop request ends a command that waits for an answer within the reply wait (600 s
// here): every wait of the GPRS transports wakes on it.
TEST_F(GprsBlocks, AStopRequestEndsTheReplyWait)
{
    RelayRunner& relay = StartRelay(RelaySettings());
    ASSERT_TRUE(relay.Ok());
    PointAt(relay);
    WritePrivateProfileString("RZ_GPRS", "ReturnWaitTime", "600", DataPath("SysConfig.ini"));
    for (int model : {5, 16}) {
        SCOPED_TRACE(model);
        auto screen = TextScreen(model);
        SimCard& card = AttachModem(*screen, relay, 1, kImeiA);
        card.AddRule({SimFrameKind::Any, -1, -1, SimReply::Silence, 0, 0, 1, -1});
        CLedDataCmdObj cmd(screen.get(), CMD_DATA, 4315, 4316, 4317);
        cmd.Start();
        const SimFrameKind first = model == 5 ? SimFrameKind::ClassicHeader : SimFrameKind::Handshake;
        ASSERT_TRUE(card.WaitFrames(first, 1, 10000));
        cmd.Cancel();
        cmd.WaitForCompletion();
        EXPECT_EQ(cmd.GetResult(), 0);
        m_modems.clear();
        ASSERT_TRUE(relay.WaitOnline(kImeiA, false));
    }
}

// The relay goes away while a command waits for the card: the command fails at once rather
// than polling a dead link for the whole reply wait (600 s here).
TEST_F(GprsBlocks, ALostRelayEndsTheWait)
{
    StartRelay(RelaySettings());
    RelayRunner& relay = *m_relays.back();
    ASSERT_TRUE(relay.Ok());
    PointAt(relay);
    WritePrivateProfileString("RZ_GPRS", "ReturnWaitTime", "600", DataPath("SysConfig.ini"));
    auto screen = TextScreen(16);
    SimCard& card = AttachModem(*screen, relay, 1, kImeiA);
    card.AddRule({SimFrameKind::Any, -1, -1, SimReply::Silence, 0, 0, 1, -1});
    CLedDataCmdObj cmd(screen.get(), CMD_DATA, 4315, 4316, 4317);
    cmd.Start();
    ASSERT_TRUE(card.WaitFrames(SimFrameKind::Handshake, 1, 10000));
    m_modems.clear();
    m_relays.clear();
    cmd.WaitForCompletion();
    EXPECT_EQ(cmd.GetResult(), 0);
}
