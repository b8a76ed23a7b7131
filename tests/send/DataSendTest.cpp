#include "SendFixture.h"

#include "comm/commands/LedDataCmdObj.h"
#include "comm/commands/LedTimingCmdObj.h"
#include "comm/protocol/LedCommandCodes.h"
#include "comm/protocol/LedStatusCodes.h"
#include "model/LedProgramObj.h"
#include "model/LedTextObj.h"
#include "sim/SimRule.h"

namespace {

struct Route
{
    const char* name;
    Via via;
    int model;
    SimUdpAnswerForm form = SimUdpAnswerForm::Full;
};

void PrintTo(const Route& v, std::ostream* os)
{
    *os << v.name;
}

std::unique_ptr<CLedDataCmdObj> DataCommand(CLedScreenObj& screen)
{
    return std::make_unique<CLedDataCmdObj>(&screen, CMD_DATA, 4315, 4316, 4317);
}

} // namespace

class DataSendRoute : public SendTest, public ::testing::WithParamInterface<Route>
{};

// The programs reach the card over every transport, in one pass on classic cards and in
// two on packet cards, exactly as EncodePrograms compiled them.
TEST_P(DataSendRoute, CardStoresTheCompiledPrograms)
{
    const Route r = GetParam();
    auto screen = TextScreen(r.model);
    SimCard& card = Attach(*screen, r.via);
    if (LastUdp())
        LastUdp()->SetAnswerForm(r.form);
    if (r.via == Via::Direct) {
        ASSERT_TRUE(LastUdp()->HasBroadcast());
    }
    const int address = r.via == Via::Serial ? screen->m_nScreenNo : 1;
    const ExpectedData expected = CompileExpected(*screen, address);
    ASSERT_GT(expected.data1.Size() + expected.data2.Size(), 1200); // several blocks or packets

    auto cmd = DataCommand(*screen);
    // The document changes after the command was made: the card gets what was there then.
    static_cast<CLedTextObj*>(screen->m_programs.GetHead()->m_areas.GetHead())->m_strText =
        QStringLiteral("改");
    EXPECT_EQ(Run(*cmd), 1) << qPrintable(Statuses(screen->GetScreenId()).join('|'));

    const SimCardState state = card.State();
    EXPECT_EQ(Hex(state.programData1), Hex(expected.data1.Data()));
    if (screen->m_nCardSeries == 0) {
        EXPECT_TRUE(state.programData2.isEmpty());
    } else {
        EXPECT_EQ(Hex(state.programData2), Hex(expected.data2.Data()));
        EXPECT_GT(expected.data2.Size(), 505);
    }
    EXPECT_EQ(SendLogs(screen->GetScreenId()), QStringList{QStringLiteral("发送数据成功")});
    EXPECT_EQ(screen->m_nSendState.load(), SEND_STATE_DONE);
}

INSTANTIATE_TEST_SUITE_P(
    Transports, DataSendRoute,
    ::testing::Values(Route{"SerialClassic", Via::Serial, 5}, Route{"SerialPacket", Via::Serial, 16},
                      Route{"TcpClassic", Via::Tcp, 5}, Route{"UdpPacket", Via::Udp, 16},
                      Route{"DirectFullAnswers", Via::Direct, 41},
                      Route{"DirectStatusByteAnswers", Via::Direct, 41, SimUdpAnswerForm::StatusByte}),
    [](const ::testing::TestParamInfo<Route>& info) { return std::string(info.param.name); });

using DataSend = SendTest;

// Data the card cannot hold are refused with status 7 before the header goes out.
TEST_F(DataSend, OversizedDataIsRefusedBeforeAnythingIsSent)
{
    for (Via via : {Via::Tcp, Via::Serial}) {
        auto screen = TextScreen(8);
        screen->m_nCardVariant = 1; // this card's memory is the screen's own setting
        screen->m_nMemorySize = 64;
        SimCard& card = Attach(*screen, via);
        m_notifier.Clear();
        auto cmd = DataCommand(*screen);
        EXPECT_EQ(Run(*cmd), 0);
        EXPECT_EQ(m_notifier.StatusCodes(), std::vector<int>{LEDMSG_DATA_TOO_LARGE});
        EXPECT_TRUE(card.FramesFromPc(SimFrameKind::ClassicHeader).isEmpty());
        EXPECT_EQ(card.AcceptedCount(), 0);
        EXPECT_EQ(SendLogs(screen->GetScreenId()).value(0), QStringLiteral("发送数据失败"));
    }
}

namespace {

struct Silent
{
    const char* name;
    Via via;
    int model;
    int handshakes; // the first and the variant's repeats
};

void PrintTo(const Silent& v, std::ostream* os)
{
    *os << v.name;
}

} // namespace

class SilentCard : public SendTest, public ::testing::WithParamInterface<Silent>
{};

// A card that never answers: the handshake goes out with its repeats, then "no card" (21).
TEST_P(SilentCard, NoCardAfterTheRepeats)
{
    const Silent s = GetParam();
    auto screen = TextScreen(s.model);
    SimCard& card = Attach(*screen, s.via);
    card.AddRule({SimFrameKind::Handshake, -1, -1, SimReply::Silence, 0, 0, 1, -1});
    auto cmd = DataCommand(*screen);
    EXPECT_EQ(Run(*cmd), 0);
    EXPECT_EQ(card.FramesFromPc(SimFrameKind::Handshake).size(), s.handshakes);
    EXPECT_TRUE(card.FramesFromPc(SimFrameKind::DataPacket).isEmpty());
    EXPECT_EQ(m_notifier.StatusCodes(), std::vector<int>{LEDMSG_NO_CARD});
}

INSTANTIATE_TEST_SUITE_P(Variants, SilentCard,
                         ::testing::Values(Silent{"Udp", Via::Udp, 16, 4},
                                           Silent{"Direct", Via::Direct, 41, 4}),
                         [](const ::testing::TestParamInfo<Silent>& info) {
                             return std::string(info.param.name);
                         });

namespace {

struct Refusal
{
    const char* name;
    Via via;
    SimUdpAnswerForm form;
    int status;
    int code;
};

void PrintTo(const Refusal& v, std::ostream* os)
{
    *os << v.name;
}

} // namespace

class RefusingCard : public SendTest, public ::testing::WithParamInterface<Refusal>
{};

// A refused handshake gives its status code at once and nothing else is sent. On the
// direct connection the refusal in an 8-byte answer counts although its first byte is 1.
TEST_P(RefusingCard, RefusalGivesItsCode)
{
    const Refusal r = GetParam();
    auto screen = TextScreen(r.via == Via::Udp ? 16 : 41);
    SimCard& card = Attach(*screen, r.via);
    LastUdp()->SetAnswerForm(r.form);
    card.AddRule({SimFrameKind::Handshake, -1, -1, SimReply::Refuse, r.status, 0, 1, -1});
    auto cmd = DataCommand(*screen);
    EXPECT_EQ(Run(*cmd), 0);
    EXPECT_EQ(m_notifier.StatusCodes(), std::vector<int>{r.code});
    EXPECT_EQ(card.FramesFromPc(SimFrameKind::Handshake).size(), 1);
    EXPECT_TRUE(card.FramesFromPc(SimFrameKind::DataPacket).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, RefusingCard,
    ::testing::Values(Refusal{"UdpParameters", Via::Udp, SimUdpAnswerForm::Full, 0xED, LEDMSG_PARA_MISMATCH},
                      Refusal{"DirectModelFirstByteOne", Via::Direct, SimUdpAnswerForm::Full, 0xE3,
                              LEDMSG_WRONG_MODEL},
                      Refusal{"DirectSizeStatusByte", Via::Direct, SimUdpAnswerForm::StatusByte, 0xEE,
                              LEDMSG_SCREEN_TOO_LARGE}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

// Answers that do not come from the card's address and port do not count.
TEST_F(DataSend, AnswersFromAnotherPortAreIgnored)
{
    auto screen = TextScreen(16);
    SimCard& card = Attach(*screen, Via::Udp);
    LastUdp()->SetAnswersFromStranger(true);
    auto cmd = DataCommand(*screen);
    EXPECT_EQ(Run(*cmd), 0);
    EXPECT_EQ(card.FramesFromPc(SimFrameKind::Handshake).size(), 4);
    int answered = 0; // the card did answer, from another port
    for (const SimFrame& f : card.Transcript())
        answered += f.fromCard ? 1 : 0;
    EXPECT_EQ(answered, 4);
    EXPECT_EQ(m_notifier.StatusCodes(), std::vector<int>{LEDMSG_NO_CARD});
}

// A direct-connection card whose short answer is 0 is repeated with the handshake and then
// reported as missing.
TEST_F(DataSend, DirectStatusZeroIsNoCard)
{
    auto screen = TextScreen(41);
    SimCard& card = Attach(*screen, Via::Direct);
    LastUdp()->SetAnswerForm(SimUdpAnswerForm::StatusByte);
    card.AddRule({SimFrameKind::Handshake, -1, -1, SimReply::WrongAck, 0, 0, 1, -1});
    auto cmd = DataCommand(*screen);
    EXPECT_EQ(Run(*cmd), 0);
    EXPECT_TRUE(card.WaitFrames(SimFrameKind::Handshake, 4, 2000)); // the repeats go out without waiting
    EXPECT_EQ(m_notifier.StatusCodes(), std::vector<int>{LEDMSG_NO_CARD});
}

// Short commands over the network: a classic clock over TCP and a packet clock over UDP,
// each one frame after the header.
TEST_F(DataSend, ClockReachesNetworkCards)
{
    for (auto [via, model] : {std::pair{Via::Tcp, 5}, std::pair{Via::Udp, 16}, std::pair{Via::Direct, 41}}) {
        auto screen = TextScreen(model);
        SimCard& card = Attach(*screen, via);
        CLedTimingCmdObj cmd(screen.get(), CMD_TIMING, 4318, 4319, 4320);
        EXPECT_EQ(Run(cmd), 1) << int(via);
        EXPECT_EQ(card.State().accepted.value(CMD_TIMING), 1) << int(via);
    }
}

// Channels that do not open or a card that refuses the classic header: the failure text,
// no status code, and no program data on the card.
TEST_F(DataSend, ChannelFailuresShowTheFailureText)
{
    auto wrongAck = TextScreen(5);
    SimCard& card = Attach(*wrongAck, Via::Tcp);
    card.AddRule({SimFrameKind::ClassicHeader, -1, -1, SimReply::WrongAck, 0, 0, 1, -1});

    auto closedPort = TextScreen(5);
    closedPort->m_nCommMode = COMM_MODE_NETWORK;
    closedPort->m_strIpAddress = QStringLiteral("127.0.0.1");
    {
        SimCard gone;
        SimTcpLink listener(gone, SimProtocol::Classic);
        closedPort->m_nPort = listener.Port(); // nobody listens there once it is gone
    }
    auto noAddress = TextScreen(16);
    noAddress->m_nCommMode = COMM_MODE_NETWORK;
    noAddress->m_strIpAddress.clear();

    for (CLedScreenObj* screen : {wrongAck.get(), closedPort.get(), noAddress.get()}) {
        m_notifier.Clear();
        auto cmd = DataCommand(*screen);
        EXPECT_EQ(Run(*cmd), 0);
        EXPECT_EQ(SendLogs(screen->GetScreenId()), QStringList{QStringLiteral("发送数据失败")});
        EXPECT_TRUE(m_notifier.StatusCodes().empty());
        EXPECT_EQ(screen->m_nSendState.load(), SEND_STATE_FAILED);
    }
    EXPECT_EQ(card.FramesFromPc(SimFrameKind::ClassicHeader).size(), 1);
    EXPECT_EQ(card.AcceptedCount(), 0);
}
