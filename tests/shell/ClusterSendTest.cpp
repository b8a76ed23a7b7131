// The cluster send thread with a recording command factory: passes, repeat mode, a stop in
// the middle of a pass and a second send during a pass.
#include "shell/LedMultiSendThread.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Runs the event loop until `done` holds or a generous deadline passes (not a timing check).
template <typename Pred>
bool WaitFor(Pred done)
{
    // The loop must keep running here: the fake's calls are expected on the interface thread, so
    // blocking this thread would leave a pass waiting.
    QDeadlineTimer deadline(30000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Asked once more after the loop, so the result is the state now, whether the loop ended by
    // success or by the deadline.
    return done();
}

// Shared between the job and the test, so the flags can still be read after the job itself is
// gone. Atomic, so that either side may touch them from its own thread.
struct JobState
{
    std::atomic<bool> done{false};
    std::atomic<bool> cancelled{false};
    std::atomic<bool> deleted{false};
};

// Holds no state of its own beyond the shared flags. Its destructor sets `deleted`, which is how a
// test proves that the sender disposed of the job it was given.
class FakeJob : public ILedClusterJob
{
public:
    explicit FakeJob(std::shared_ptr<JobState> s) : m_s(std::move(s)) {}
    ~FakeJob() override { m_s->deleted = true; }
    bool IsDone() override { return m_s->done; }
    void Cancel() override
    {
        m_s->cancelled = true;
        m_s->done = true; // a cancelled command ends as failed
    }

private:
    std::shared_ptr<JobState> m_s;
};

// Records what the send thread asks for; every call must come on the interface thread.
struct RecordingCommands : ILedClusterCommands
{
    QList<int> ticked;
    bool finishAtOnce = true;
    QList<int> refused; // screens that get nothing (gone or refused)
    struct Start
    {
        int screenId, code, param;
    };
    QList<Start> starts;
    QList<std::shared_ptr<JobState>> jobs;
    int snapshots = 0;
    int busy = 0;
    bool wrongThread = false;

    void CheckThread()
    {
        // Only sets a flag, which the tests read at their end. It is never cleared, so one call on
        // a wrong thread is enough to fail them.
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            wrongThread = true;
    }
    QList<int> TickedScreenIds() override
    {
        CheckThread();
        ++snapshots;
        return ticked;
    }
    std::unique_ptr<ILedClusterJob> StartCommand(int screenId, int code, int param) override
    {
        CheckThread();
        // Refused before anything is recorded, so `starts` and `jobs` stay the same length and
        // index i means the same command in both.
        if (refused.contains(screenId))
            return nullptr;
        starts.append({screenId, code, param});
        auto s = std::make_shared<JobState>();
        // Read once, at the start of the command. Changing `finishAtOnce` later does not end a job
        // that already runs; the test has to set that job's `done`.
        s->done = finishAtOnce;
        jobs.append(s);
        return std::make_unique<FakeJob>(s);
    }
    void ReportBusy() override
    {
        CheckThread();
        ++busy;
    }
};

struct ClusterSend : ::testing::Test
{
    // Declared before `sender`, which keeps a pointer to it, so it is destroyed after the sender.
    RecordingCommands commands;
    CLedMultiSendThread sender{&commands};
    int passes = 0;
    void SetUp() override
    {
        QObject::connect(&sender, &CLedMultiSendThread::passFinished, [this] { ++passes; });
    }
    void Settings(int mode, int seconds)
    {
        // Both values are captured by copy, so the reader does not depend on this call's
        // arguments. The tests pass mode 0 for a single pass and mode 1 for repeating.
        sender.SetSettingsReader([mode, seconds] { return CLedMultiSendThread::Settings{mode, seconds}; });
    }
};

} // namespace

TEST_F(ClusterSend, NoTickedRowSendsNothingAndOnePassEnds)
{
    Settings(0, 2);
    ASSERT_TRUE(sender.SendCommand(0xA4, 0));
    ASSERT_TRUE(WaitFor([&] { return !sender.IsRunning(); }));
    // A pass with nothing to serve still counts as finished: one snapshot, no start, one
    // passFinished.
    EXPECT_EQ(passes, 1);
    EXPECT_EQ(commands.snapshots, 1);
    EXPECT_TRUE(commands.starts.isEmpty());
    EXPECT_FALSE(sender.PassUnderWay());
    EXPECT_FALSE(commands.wrongThread);
}

TEST_F(ClusterSend, OnePassServesTickedScreensInTurnAndDeletesItsCommands)
{
    Settings(0, 2);
    commands.ticked = {7, 3, 9, 4};
    commands.refused = {9}; // e.g. an empty program: the others are still served
    ASSERT_TRUE(sender.SendCommand(0xA2, 1));
    ASSERT_TRUE(WaitFor([&] { return !sender.IsRunning(); }));
    // Four ticked less the refused 9 leaves three starts, in ticked order and not sorted.
    ASSERT_EQ(commands.starts.size(), 3);
    const int order[] = {7, 3, 4};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(commands.starts[i].screenId, order[i]);
        EXPECT_EQ(commands.starts[i].code, 0xA2);
        EXPECT_EQ(commands.starts[i].param, 1);
    }
    for (const auto& j : commands.jobs)
        EXPECT_TRUE(j->deleted);
    EXPECT_EQ(passes, 1);
    EXPECT_FALSE(commands.wrongThread);
}

TEST_F(ClusterSend, RepeatModeTakesAFreshSnapshotEachPassUntilStopped)
{
    Settings(1, 0);
    commands.ticked = {1, 2};
    ASSERT_TRUE(sender.SendCommand(0xA8, 0));
    ASSERT_TRUE(WaitFor([&] { return passes >= 2; }));
    commands.ticked = {5}; // ticked between passes: the next pass sees it
    const int before = passes;
    // Two more passes, not one: the next pass may already have taken its snapshot of {1, 2} before
    // the list changed. The one after it must see {5}.
    ASSERT_TRUE(WaitFor([&] { return passes >= before + 2; }));
    EXPECT_TRUE(sender.IsRunning());
    sender.Stop();
    EXPECT_FALSE(sender.IsRunning());
    EXPECT_EQ(commands.starts.first().screenId, 1);
    EXPECT_EQ(commands.starts.last().screenId, 5);
    // At least two passes before the change and two after it, each with its own snapshot.
    EXPECT_GE(commands.snapshots, 4);
    for (const auto& j : commands.jobs)
        EXPECT_TRUE(j->deleted);
    EXPECT_FALSE(commands.wrongThread);
}

TEST_F(ClusterSend, StopInTheMiddleOfAPassCancelsTheRunningCommandAndJoins)
{
    Settings(0, 2);
    commands.ticked = {1, 2, 3};
    commands.finishAtOnce = false; // the first command runs until it is cancelled
    ASSERT_TRUE(sender.SendCommand(0xA8, 0));
    // Waits until the first command has started, so that the stop really falls inside the pass.
    ASSERT_TRUE(WaitFor([&] { return commands.starts.size() == 1; }));
    EXPECT_TRUE(sender.PassUnderWay());
    sender.Stop();
    EXPECT_FALSE(sender.IsRunning());
    EXPECT_FALSE(sender.PassUnderWay());
    ASSERT_EQ(commands.jobs.size(), 1);
    EXPECT_TRUE(commands.jobs[0]->cancelled);
    EXPECT_TRUE(commands.jobs[0]->deleted);
    // Nothing the thread had asked for before the stop runs afterwards.
    QCoreApplication::processEvents();
    EXPECT_EQ(commands.starts.size(), 1);
    // A stopped pass does not report passFinished.
    EXPECT_EQ(passes, 0);
    // A new send after the stop starts afresh.
    commands.finishAtOnce = true;
    ASSERT_TRUE(sender.SendCommand(0xA4, 0));
    ASSERT_TRUE(WaitFor([&] { return !sender.IsRunning(); }));
    // One start from the stopped pass plus three from the new one, which begins again at the first
    // screen.
    EXPECT_EQ(commands.starts.size(), 4);
    EXPECT_EQ(commands.starts.last().code, 0xA4);
}

TEST_F(ClusterSend, ASecondSendDuringAPassIsBusyAndChangesNothing)
{
    Settings(0, 2);
    commands.ticked = {1, 2};
    commands.finishAtOnce = false;
    ASSERT_TRUE(sender.SendCommand(0xA8, 0));
    ASSERT_TRUE(WaitFor([&] { return commands.starts.size() == 1; }));
    EXPECT_FALSE(sender.SendCommand(0xAC, 0));
    EXPECT_EQ(commands.busy, 1);
    EXPECT_EQ(sender.Command(), 0xA8);
    // Applies to the command for screen 2, which has not started yet. The one for screen 1 is
    // ended by the next line.
    commands.finishAtOnce = true;
    commands.jobs[0]->done = true;
    ASSERT_TRUE(WaitFor([&] { return !sender.IsRunning(); }));
    ASSERT_EQ(commands.starts.size(), 2);
    // The second screen gets the code the pass began with, not the one of the send that was turned
    // away.
    EXPECT_EQ(commands.starts[1].code, 0xA8);
    EXPECT_TRUE(sender.SendCommand(0xAC, 0)); // after the pass a new send is taken
    ASSERT_TRUE(WaitFor([&] { return !sender.IsRunning(); }));
    EXPECT_EQ(commands.starts.last().code, 0xAC);
}

TEST_F(ClusterSend, DestroyingTheSenderDuringAPassStopsIt)
{
    auto owned = std::make_unique<CLedMultiSendThread>(&commands);
    // Repeat mode with a long interval: the destructor has to end the thread itself, since the
    // work would not run out on its own.
    owned->SetSettingsReader([] { return CLedMultiSendThread::Settings{1, 3600}; });
    commands.ticked = {1};
    commands.finishAtOnce = false;
    ASSERT_TRUE(owned->SendCommand(0xA4, 0));
    ASSERT_TRUE(WaitFor([&] { return commands.starts.size() == 1; }));
    // The flags are read directly afterwards without running the event loop, so the cancel and the
    // deletion must be complete when the destructor returns.
    owned.reset();
    EXPECT_TRUE(commands.jobs[0]->cancelled);
    EXPECT_TRUE(commands.jobs[0]->deleted);
}
