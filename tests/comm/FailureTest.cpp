// How commands fail: refusals, missing and wrong answers, resends, late answers, ports
// that do not open, screens without a transport.
#include "CommFixture.h"

#include "comm/commands/LedPowerOnOffCmdObj.h"
#include "comm/commands/LedResetCmdObj.h"
#include "comm/commands/LedTimingCmdObj.h"
#include "comm/commands/LedUpdateFirewareCmdObj.h"
#include "comm/protocol/LedCommandCodes.h"
#include "comm/protocol/LedStatusCodes.h"
#include "comm/transport/LedPortLocks.h"
#include "comm/transport/LedSerialPort.h"

#include <QFile>

namespace {

using FailureTest = CommTest;

// A resent packet keeps its number, so the result is how often that packet was sent.
int Count(const QVector<SimFrame>& frames, int seq)
{
    int n = 0;
    for (const SimFrame& f : frames)
        n += f.seq == seq ? 1 : 0;
    return n;
}

// The file is closed, and so flushed, when f goes out of scope on return, before the caller's
// command reads it. A repeated call overwrites the same path.
QString MakeFirmware(const TempHome& home, int size)
{
    const QString path = home.filePath("fw.bin");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(QByteArray(size, 'f'));
    return path;
}

} // namespace

// A handshake that fails must end the command before any data packet and report exactly one status
// code. Rows with an empty rule let the simulated card refuse by itself, because the screen's
// model, width or colour does not match it.
TEST_F(FailureTest, HandshakeRefusalsAndSilenceGiveTheirStatusCodes)
{
    struct Case
    {
        const char* what;
        SimRule rule;
        int width; // of the screen; the card drives 128 x 32
        int model;
        int colour;
        int code;
        // A refusal is final after one handshake, while silence or an answer from another address
        // leads to a second try.
        int handshakes;
    } cases[] = {
        {"refused: model", {SimFrameKind::Handshake, -1, -1, SimReply::Refuse, 0xE3}, 128, 16, 1, 18, 1},
        {"refused: parameters", {SimFrameKind::Handshake, -1, -1, SimReply::Refuse, 0xED}, 128, 16, 1, 19, 1},
        {"refused: size", {SimFrameKind::Handshake, -1, -1, SimReply::Refuse, 0xEE}, 128, 16, 1, 25, 1},
        {"card of another model", {}, 128, 14, 1, 18, 1},
        {"screen wider than the card", {}, 256, 16, 1, 25, 1},
        {"other colour type", {}, 128, 16, 0, 19, 1},
        {"no answer", {SimFrameKind::Handshake, -1, -1, SimReply::Silence, 0, 0, 1, -1}, 128, 16, 1, 21, 2},
        {"answer from another address",
         {SimFrameKind::Handshake, -1, -1, SimReply::WrongAck, 0, 0, 1, -1},
         128,
         16,
         1,
         21,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SimCardConfig cfg;
        cfg.cardTypeCode = 17; // model 16
        auto card = NewCard(1, cfg);
        card.card.AddRule(c.rule);
        auto screen = MakeScreen(c.model, 1, card.port, c.width);
        screen->m_nColorType = c.colour;
        // Calls pile up over the loop, so without this a case would also see the codes of the
        // cases before it.
        m_notifier.Clear();
        CLedPowerOnOffCmdObj cmd(screen.get(), CMD_POWER_ONOFF, 4348, 4349, 4350, 1);
        EXPECT_EQ(Run(cmd), 0);
        EXPECT_EQ(m_notifier.StatusCodes(), std::vector<int>{c.code});
        EXPECT_EQ(SendLogs(screen->GetScreenId()), QStringList{QStringLiteral("发送开机失败")});
        EXPECT_EQ(screen->m_nSendState.load(), SEND_STATE_FAILED);
        EXPECT_EQ(card.card.FramesFromPc(SimFrameKind::Handshake).size(), c.handshakes);
        EXPECT_TRUE(card.card.FramesFromPc(SimFrameKind::DataPacket).isEmpty());
        // The card still has its initial -1, so the power command never took effect.
        EXPECT_EQ(card.card.State().power, -1);
    }
}

// A packet is sent three times at most, counting the first. With two answers dropped the third
// send succeeds and the transfer goes on; with three dropped the command gives up and sends no end
// packet.
TEST_F(FailureTest, DroppedPacketAnswersAreResentAtMostThreeTimes)
{
    for (int dropped : {2, 3}) {
        SCOPED_TRACE(dropped);
        auto card = NewCard(1);
        // The rule matches packet 1 only, and its last field is the number of answers it swallows.
        card.card.AddRule({SimFrameKind::DataPacket, 1, -1, SimReply::Silence, 0, 0, 1, dropped});
        auto screen = MakeScreen(16, 1, card.port);
        m_notifier.Clear();
        CLedUpdateFirewareCmdObj cmd(screen.get(), CMD_UPDATE_FIRMWARE, 4487, 4488, 4489,
                                     MakeFirmware(m_home, 1300));
        const bool ok = dropped < 3;
        EXPECT_EQ(Run(cmd), ok ? 1 : 0);
        const auto packets = card.card.FramesFromPc(SimFrameKind::DataPacket);
        EXPECT_EQ(Count(packets, 0), 1);
        EXPECT_EQ(Count(packets, 1), 3);
        EXPECT_EQ(card.card.FramesFromPc(SimFrameKind::EndPacket).size(), ok ? 1 : 0);
        // Running out of resends gives no status code, unlike a handshake without an answer.
        EXPECT_TRUE(m_notifier.StatusCodes().empty());
        EXPECT_EQ(card.card.State().firmware.size(), ok ? 1300 - 7 : 0);
    }
}

TEST_F(FailureTest, LateAnswerDoesNotCountForTheNextPacket)
{
    auto card = NewCard(1);
    // The answer to the first send of packet 0 comes only after packet 1 went out, and
    // packet 1's own first answer is lost: the late answer must not stand in for it.
    card.card.AddRule({SimFrameKind::DataPacket, 0, -1, SimReply::Held, 0, 0, 2, 1});
    // The order on the line is packet 0, packet 0 again, packet 1, the late answer to 0, then
    // packet 1 again.
    card.card.AddRule({SimFrameKind::DataPacket, 1, -1, SimReply::Silence, 0, 0, 1, 1});
    auto screen = MakeScreen(16, 1, card.port);
    CLedUpdateFirewareCmdObj cmd(screen.get(), CMD_UPDATE_FIRMWARE, 4487, 4488, 4489,
                                 MakeFirmware(m_home, 1300));
    ASSERT_EQ(Run(cmd), 1);
    const auto packets = card.card.FramesFromPc(SimFrameKind::DataPacket);
    // The held answer makes the first send look lost, so packet 0 goes out twice.
    EXPECT_EQ(Count(packets, 0), 2);
    EXPECT_EQ(Count(packets, 1), 2) << "packet 1 was sent again: the stale answer did not count";
    EXPECT_EQ(card.card.State().firmware, QByteArray(1300 - 7, 'f'));
}

TEST_F(FailureTest, ShortOrStaleFinalAnswerFailsTheCommand)
{
    for (SimReply reply : {SimReply::Stale, SimReply::Silence}) {
        auto card = NewCard(1);
        card.card.AddRule({SimFrameKind::DataPacket, 0, -1, reply});
        auto screen = MakeScreen(16, 1, card.port);
        CLedResetCmdObj cmd(screen.get(), CMD_RESET, 4354, 4355, 4356);
        EXPECT_EQ(Run(cmd), 0);
        // As the handshake succeeded, a bad final answer shows only in the result.
        EXPECT_TRUE(m_notifier.StatusCodes().empty());
    }
    // Seven bytes of an answer are not an answer.
    auto card = NewCard(1);
    card.card.AddRule({SimFrameKind::DataPacket, 0, -1, SimReply::Silence});
    auto screen = MakeScreen(16, 1, card.port);
    CLedResetCmdObj cmd(screen.get(), CMD_RESET, 4354, 4355, 4356);
    // Started without waiting, because the test has to write the answer itself while the command
    // is still listening.
    cmd.Start();
    // Bytes written before the packet went out would not be an answer to it, so the test waits
    // until the card has seen the packet.
    ASSERT_TRUE(card.card.WaitFrames(SimFrameKind::DataPacket, 1, 3000));
    card.link.WriteRaw(QByteArray::fromHex("01000800AC0000"));
    cmd.WaitForCompletion();
    EXPECT_EQ(cmd.GetResult(), 0);
}

TEST_F(FailureTest, ClassicWithoutOrWithWrongAcknowledgement)
{
    struct Case
    {
        const char* what;
        SimRule rule;
        // Tells whether the payload may go out at all: it must wait for a header acknowledgement
        // from the right address.
        bool payloadSent;
    } cases[] = {
        {"header not acknowledged", {SimFrameKind::ClassicHeader, -1, -1, SimReply::Silence}, false},
        {"header acknowledged by another address",
         {SimFrameKind::ClassicHeader, -1, -1, SimReply::WrongAck},
         false},
        {"payload not acknowledged", {SimFrameKind::ClassicPayload, -1, -1, SimReply::Silence}, true},
        {"payload acknowledged by another address",
         {SimFrameKind::ClassicPayload, -1, -1, SimReply::WrongAck},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SimCardConfig cfg;
        cfg.address = 3;
        auto card = NewCard(0, cfg);
        card.card.AddRule(c.rule);
        auto screen = MakeScreen(5, 3, card.port);
        // The data copy is named after the screen. A name for each case keeps a file left by an
        // earlier one from satisfying the check at the end.
        screen->m_strName = QString::fromLatin1(c.what);
        m_notifier.Clear();
        CLedTimingCmdObj cmd(screen.get(), CMD_TIMING, 4318, 4319, 4320);
        EXPECT_EQ(Run(cmd), 0);
        EXPECT_TRUE(m_notifier.StatusCodes().empty()) << "the classic protocol has no status codes";
        EXPECT_EQ(SendLogs(screen->GetScreenId()), QStringList{QStringLiteral("发送校时失败")});
        EXPECT_EQ(card.card.FramesFromPc(SimFrameKind::ClassicPayload).isEmpty(), !c.payloadSent);
        // The copy is written before the header goes out, whatever the card answers.
        EXPECT_TRUE(QFile::exists(CLedCmdObj::DataCopyFolder() + QLatin1Char('/') + screen->m_strName));
    }
}

TEST_F(FailureTest, PortsThatDoNotOpen)
{
    auto card = NewCard(1);
    CLedSerialPort holder;
    // The holder lives until the test ends, so the port stays busy for the whole loop.
    ASSERT_TRUE(holder.Open(card.link.DevicePath(), 9600, 0, 8, 0, 0)); // another program has it
    struct Case
    {
        const char* what;
        int port;
    } cases[] = {{"busy", card.port}, {"index past the last port", card.port + 1}, {"negative index", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto screen = MakeScreen(16, 1, c.port);
        m_notifier.Clear();
        CLedResetCmdObj cmd(screen.get(), CMD_RESET, 4354, 4355, 4356);
        EXPECT_EQ(Run(cmd), 0);
        EXPECT_EQ(m_notifier.StatusCodes(), std::vector<int>{LEDMSG_PORT_OPEN_FAILED});
        EXPECT_EQ(SendLogs(screen->GetScreenId()), QStringList{QStringLiteral("发送复位失败")});
        EXPECT_EQ(screen->m_nSendState.load(), SEND_STATE_FAILED);
        // A failed open must not leave the port lock behind, or later commands on this port would
        // be blocked.
        EXPECT_FALSE(CLedPortLocks::IsHeld(card.link.DevicePath()));
    }
    // Nothing reached the card in any of the cases, not even a handshake.
    EXPECT_TRUE(card.card.Transcript().isEmpty());
}

TEST_F(FailureTest, ScreenWithoutTransportFailsVisibly)
{
    CLedScreenObj screen(QStringLiteral("g"), 64, 16);
    screen.m_nCommMode = COMM_MODE_GPRS_TERMINAL;
    const QString before = screen.GetStatus();
    CLedResetCmdObj cmd(&screen, CMD_RESET, 4354, 4355, 4356);
    // Starting and waiting both succeed although nothing can be sent; the failure appears only in
    // the result, the status and the log.
    EXPECT_EQ(cmd.Start(), 1);
    EXPECT_EQ(cmd.WaitForCompletion(), 1);
    EXPECT_EQ(cmd.GetResult(), 0);
    EXPECT_NE(before, screen.GetStatus());
    EXPECT_EQ(screen.GetStatus(), QStringLiteral("发送复位失败"));
    EXPECT_EQ(SendLogs(screen.GetScreenId()), QStringList{QStringLiteral("发送复位失败")});
    EXPECT_EQ(screen.m_nSendState.load(), SEND_STATE_FAILED);
}

// Waiting on a command that was never started must return at once instead of blocking. The result
// stays 0 and no notification is sent.
TEST_F(FailureTest, CommandNeverStartedIsNotWaitedFor)
{
    CLedScreenObj screen(QStringLiteral("n"), 64, 16);
    CLedResetCmdObj cmd(&screen, CMD_RESET, 4354, 4355, 4356);
    EXPECT_EQ(cmd.WaitForCompletion(), 1);
    EXPECT_EQ(cmd.GetResult(), 0);
    EXPECT_TRUE(m_notifier.Calls().empty());
}
