// Commands that are deleted while they run, commands that share a port, and what the
// owner's thread does after a command.
#include "CommFixture.h"

#include "comm/commands/LedCmdObjList.h"
#include "comm/commands/LedCommSetup.h"
#include "comm/commands/LedResetCmdObj.h"
#include "comm/commands/LedSetParaCmdObj.h"
#include "comm/commands/LedTimingCmdObj.h"
#include "comm/protocol/LedCommandCodes.h"
#include "comm/transport/LedPortLocks.h"
#include "model/IMainFrame.h"
#include "model/KorvelantisDoc.h"
#include "model/LedProgramObj.h"
#include "sim/SimPacketEngine.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

namespace {

class CancelTest : public CommTest
{
protected:
    // Waits long enough that a command still waiting when the test deletes it was
    // plainly woken, not timed out.
    void SlowTiming()
    {
        CLedTiming t = FastTiming();
        t.packetSerialReadTimeoutMs = 3000;
        t.classicAckPollMs = 200;
        SetLedTiming(t);
    }
};

using Kind = RecordingNotifier::Kind;

} // namespace

TEST_F(CancelTest, CancellingOrDeletingACommandBlockedOnASilentCardWakesItAndFreesThePort)
{
    SlowTiming();
    for (int series : {0, 1}) {
        SCOPED_TRACE(series);
        auto card = NewCard(series);
        // The classic card takes the payload and never acknowledges it; the packet card
        // never answers the handshake.
        const SimFrameKind silentOn = series == 0 ? SimFrameKind::ClassicPayload : SimFrameKind::Handshake;
        card.card.AddRule({silentOn, -1, -1, SimReply::Silence, 0, 0, 1, -1});
        auto screen = MakeScreen(series == 0 ? 5 : 16, 1, card.port);
        auto* cmd = new CLedResetCmdObj(screen.get(), CMD_RESET, 4354, 4355, 4356);
        cmd->Start();
        ASSERT_TRUE(card.card.WaitFrames(silentOn, 1, 3000));
        QElapsedTimer timer;
        timer.start();
        if (series == 1) {
            // Cancelled first, deleted later.
            cmd->Cancel();
            cmd->WaitForCompletion();
            EXPECT_EQ(cmd->GetResult(), 0);
            EXPECT_EQ(screen->m_nSendState.load(), SEND_STATE_FAILED);
        }
        delete cmd;
        EXPECT_LT(timer.elapsed(), 1500) << "the command waited for the read time-out";
        EXPECT_FALSE(CLedPortLocks::IsHeld(card.link.DevicePath()));

        // The port is free for the next command.
        card.card.ClearRules();
        SetLedTiming(FastTiming());
        CLedResetCmdObj next(screen.get(), CMD_RESET, 4354, 4355, 4356);
        EXPECT_EQ(Run(next), 1);
        SlowTiming();
    }
}

TEST_F(CancelTest, DeletingACommandThatWaitsForItsPortLeavesThePortToItsHolder)
{
    auto card = NewCard(1);
    ASSERT_TRUE(CLedPortLocks::Acquire(card.link.DevicePath(), nullptr));
    auto screen = MakeScreen(16, 1, card.port);
    auto* cmd = new CLedResetCmdObj(screen.get(), CMD_RESET, 4354, 4355, 4356);
    cmd->Start();
    // The state is set just before the status text: wait for both.
    ASSERT_TRUE(WaitUntil([&] {
        return screen->m_nSendState.load() == SEND_STATE_WAITING &&
               screen->GetStatus() == QStringLiteral("等待发送中....");
    }));
    delete cmd;
    EXPECT_TRUE(CLedPortLocks::IsHeld(card.link.DevicePath())) << "still the test's";
    CLedPortLocks::Release(card.link.DevicePath());
    EXPECT_TRUE(card.card.Transcript().isEmpty());
}

TEST_F(CancelTest, CommandsOnOnePortTakeTurns)
{
    CLedTiming t = FastTiming();
    t.packetSerialReadTimeoutMs = 2000; // 18 s for an answer: far more than the test needs
    SetLedTiming(t);
    auto card = NewCard(1);
    // The card leaves the first command's packet unanswered; the test answers it only once
    // the second command is seen waiting for the port, so the order does not hang on timing.
    card.card.AddRule({SimFrameKind::DataPacket, -1, -1, SimReply::Silence, 0, 0, 1, 1});
    auto first = MakeScreen(16, 1, card.port);
    auto second = MakeScreen(16, 1, card.port);
    CLedCmdObjList list;
    auto* a = list.AddHead(new CLedResetCmdObj(first.get(), CMD_RESET, 4354, 4355, 4356));
    a->Start();
    ASSERT_TRUE(card.card.WaitFrames(SimFrameKind::DataPacket, 1, 10000));
    auto* b = list.AddHead(new CLedTimingCmdObj(second.get(), CMD_TIMING, 4318, 4319, 4320));
    b->Start();
    ASSERT_TRUE(WaitUntil(
        [&] { return Statuses(second->GetScreenId()).contains(QStringLiteral("等待发送中....")); }, 15000));
    EXPECT_EQ(second->m_nSendState.load(), SEND_STATE_WAITING);
    EXPECT_EQ(list.IsAllFinished(), 0);
    card.link.WriteRaw(SimPacketEngine::BuildAnswer(1, 0, CMD_RESET, 1));
    a->WaitForCompletion();
    b->WaitForCompletion();
    EXPECT_EQ(list.IsAllFinished(), 1);
    EXPECT_EQ(a->GetResult(), 1);
    EXPECT_EQ(b->GetResult(), 1);

    // The frames of the two commands do not interleave.
    std::vector<int> codes;
    for (const SimFrame& f : card.card.Transcript())
        if (!f.fromCard && f.kind == SimFrameKind::Handshake)
            codes.push_back(f.code);
    EXPECT_EQ(codes, (std::vector<int>{CMD_RESET, CMD_TIMING}));
    // The second showed the waiting text and connected only after the first had ended.
    const auto calls = m_notifier.Calls();
    int firstOk = -1, secondConnect = -1, secondWaiting = -1;
    for (int i = 0; i < int(calls.size()); ++i) {
        const auto& c = calls[size_t(i)];
        if (c.kind == Kind::sendLog && c.screenId == first->GetScreenId())
            firstOk = i;
        if (c.kind == Kind::cmdStatus && c.screenId == second->GetScreenId() &&
            c.text == QStringLiteral("连接控制卡...."))
            secondConnect = i;
        if (c.kind == Kind::cmdStatus && c.screenId == second->GetScreenId() &&
            c.text == QStringLiteral("等待发送中...."))
            secondWaiting = i;
    }
    EXPECT_GE(secondWaiting, 0);
    EXPECT_LT(secondWaiting, firstOk);
    EXPECT_GT(secondConnect, firstOk);
}

namespace {

class FakeMainFrame : public IMainFrame
{
public:
    void ClearCommands() override {}
    void StopSendThread() override {}
    void SetScreenList(CLedScreenObjList*) override {}
    CKorvelantisDoc* GetActiveDocument() override { return &doc; }
    CPropertyGrid* GetPropertyGrid() override { return nullptr; }
    void ShowFileToolBar(int) override {}
    CKorvelantisDoc doc;
};

} // namespace

TEST_F(CancelTest, ParametersRestoreFullBrightnessOnTheOwnerThreadAfterSuccess)
{
    FakeMainFrame frame;
    SetMainFrame(&frame);
    for (bool succeed : {false, true}) {
        auto card = NewCard(1);
        if (!succeed)
            card.card.AddRule({SimFrameKind::DataPacket, -1, -1, SimReply::Silence});
        auto screen = MakeScreen(16, 1, card.port);
        screen->m_nBrightnessFixed = 4;
        frame.doc.SetModifiedFlag(false);
        CLedSetParaCmdObj cmd(screen.get(), CMD_SET_PARA, 4338, 4339, 4340);
        cmd.Start();
        ASSERT_TRUE(WaitUntil([&] { return cmd.IsDone(); }));
        EXPECT_EQ(screen->m_nBrightnessFixed, 4) << "the worker leaves the screen's settings alone";
        // The owner's event loop applies it (WaitForCompletion and GetResult would too).
        QCoreApplication::processEvents();
        EXPECT_EQ(screen->m_nBrightnessFixed, succeed ? 15 : 4);
        EXPECT_EQ(cmd.GetResult(), succeed ? 1 : 0);
        EXPECT_EQ(frame.doc.IsModified(), succeed);
        m_notifier.Clear();
    }
    SetMainFrame(nullptr);
}

TEST_F(CancelTest, ProgramLockThroughTheScreen)
{
    InstallLedComm();
    auto card = NewCard(1);
    auto screen = MakeScreen(16, 1, card.port);
    CLedProgramObj* p0 = screen->AddNewProgram();
    CLedProgramObj* p1 = screen->AddNewProgram();
    screen->AddNewProgram();
    ASSERT_EQ(screen->SendLockProgram(p0, 0), 1); // p0 is third from the head
    EXPECT_EQ(card.card.State().lockFlag, 0xFF);
    EXPECT_EQ(card.card.State().lockProgram, 2);
    EXPECT_EQ(screen->m_pLockedProgram, p0);
    ASSERT_EQ(screen->SendLockProgram(p1, 1), 1);
    EXPECT_EQ(card.card.State().lockFlag, 0x00) << "a locked program is unlocked";
    EXPECT_EQ(card.card.State().lockProgram, 1);
    CLedScreenObj::SetLockProgramHook({});
}

TEST_F(CancelTest, DataCopyNamesCannotLeaveTheirFolder)
{
    QDir().mkpath(m_home.filePath("Project"));
    QFile project(m_home.filePath("Project/project.kvp"));
    ASSERT_TRUE(project.open(QIODevice::WriteOnly));
    project.write("project");
    project.close();
    const QString names[] = {QStringLiteral("project.kvp"), QStringLiteral("../x"), QStringLiteral("a/b"),
                             QStringLiteral(".."), QStringLiteral("屏 1")};
    for (const QString& name : names) {
        CLedScreenObj screen(name, 64, 16);
        CLedResetCmdObj cmd(&screen, CMD_RESET, 4354, 4355, 4356);
        cmd.BuildPayload();
        cmd.SaveDataCopy();
    }
    QFile check(m_home.filePath("Project/project.kvp"));
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), QByteArray("project"));
    EXPECT_FALSE(QFile::exists(m_home.filePath("x")));
    EXPECT_FALSE(QFile::exists(m_home.filePath("Project/x")));
    const QStringList copies = QDir(CLedCmdObj::DataCopyFolder()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(copies.size(), 5) << copies.join(", ").toStdString();
    EXPECT_EQ(QDir(m_home.path()).entryList(QDir::Files), QStringList());
}
