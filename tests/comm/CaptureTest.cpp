// What a command takes from its screen when it is made, and how a run that throws ends.
#include "CommFixture.h"

#include "comm/commands/LedDataCmdObj.h"
#include "comm/commands/LedGetSDInfoCmdObj.h"
#include "comm/commands/LedLightCmdObj.h"
#include "comm/protocol/LedCommandCodes.h"
#include "comm/transport/LedPortLocks.h"

#include <stdexcept>

namespace {

class CaptureTest : public CommTest
{};

// A data command whose compile throws, as a compile that runs out of memory would.
class ThrowingDataCmd : public CLedDataCmdObj
{
public:
    using CLedDataCmdObj::CLedDataCmdObj;
    ~ThrowingDataCmd() override { StopThread(); }
    int BuildPayload() override
    {
        CLedCmdObj::BuildPayload();
        throw std::runtime_error("compile ran out of memory");
    }
};

} // namespace

TEST_F(CaptureTest, CommandSendsWhatItCapturedWhenItWasMade)
{
    auto card = NewCard(1);
    auto screen = MakeScreen(16, 1, card.port);
    screen->m_nBrightnessMode = 1;
    screen->m_nBrightnessFixed = 9;
    CLedLightCmdObj cmd(screen.get(), CMD_LIGHT, 4385, 4386, 4387);

    // The document goes on changing after the command was made: another level, another
    // port that opens nothing, another address and size the card would refuse.
    screen->m_nBrightnessFixed = 3;
    screen->m_nComPort = card.port + 5;
    screen->m_nScreenNo = 7;
    screen->m_nWidth = 4000;
    screen->m_nColorType = 0;

    EXPECT_EQ(Run(cmd), 1);
    const SimCardState st = card.card.State();
    EXPECT_EQ(st.brightnessMode, 1);
    EXPECT_EQ(st.brightnessLevel, 9);
    const QVector<SimFrame> hs = card.card.FramesFromPc(SimFrameKind::Handshake);
    ASSERT_EQ(hs.size(), 1);
    EXPECT_EQ(Hex(hs[0].bytes.mid(9, 3)), "02 80 00") << "colour byte and width as captured";
    // The screen still hears of the run.
    EXPECT_EQ(screen->m_nSendState.load(), SEND_STATE_DONE);
    EXPECT_EQ(screen->GetStatus(), cmd.m_strOk);
}

TEST_F(CaptureTest, ReplyChangesTheScreenOnlyWhenTheCommandSucceeded)
{
    SimCardConfig config;
    config.cardTypeCode = 17;
    config.memorySize = 0x123456;
    auto card = NewCard(1, config);
    auto screen = MakeScreen(16, 1, card.port);
    screen->m_nMemorySize = 777;
    {
        // No reply comes: the failed query leaves the screen's value as it was.
        card.card.AddRule({SimFrameKind::DataPacket, -1, 0xB0, SimReply::Silence, 0, 0, 1, -1});
        CLedGetSDInfoCmdObj cmd(screen.get(), CMD_GET_SD_INFO, 4509, 4510, 4511);
        EXPECT_EQ(Run(cmd), 0);
        EXPECT_EQ(screen->m_nMemorySize, 777);
        card.card.ClearRules();
    }
    CLedGetSDInfoCmdObj cmd(screen.get(), CMD_GET_SD_INFO, 4509, 4510, 4511);
    cmd.Start();
    // The worker leaves the screen alone; the owner's completion step stores the reply.
    ASSERT_TRUE(WaitUntil([&] { return cmd.IsDone(); }));
    EXPECT_EQ(screen->m_nMemorySize, 777);
    cmd.WaitForCompletion();
    EXPECT_EQ(cmd.GetResult(), 1);
    EXPECT_EQ(screen->m_nMemorySize, 0x123456);
}

TEST_F(CaptureTest, ExceptionInACompileEndsAsAFailedCommandWithItsText)
{
    auto card = NewCard(1);
    auto screen = MakeScreen(16, 1, card.port);
    ThrowingDataCmd cmd(screen.get(), CMD_DATA, 4315, 4316, 4317);
    EXPECT_EQ(Run(cmd), 0);
    EXPECT_TRUE(cmd.IsDone());
    const QStringList logs = SendLogs(screen->GetScreenId());
    EXPECT_EQ(logs,
              QStringList({QStringLiteral("compile ran out of memory"), QStringLiteral("发送数据失败")}));
    EXPECT_EQ(screen->GetStatus(), QStringLiteral("发送数据失败"));
    EXPECT_EQ(screen->m_nSendState.load(), SEND_STATE_FAILED);
    EXPECT_EQ(cmd.Data1Len(), 0) << "buffers freed";
    EXPECT_FALSE(CLedPortLocks::IsHeld(card.link.DevicePath())) << "the port was released";
    EXPECT_TRUE(card.card.FramesFromPc(SimFrameKind::Handshake).isEmpty());
}
