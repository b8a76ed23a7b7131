// The command-owning dialog base: every close path (OK, Cancel, Escape, the close box) is
// refused while an owned command runs or the dialog is working, and works again afterwards;
// the list owns its commands and drops those of one screen.
#include "forms/LedCommandDialog.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A command that runs until told it is done; it counts its starts and notes its deletion.
class FakeCommand : public ILedOwnedCommand
{
public:
    FakeCommand(int screenId, int* deleted) : screenId(screenId), deleted(deleted) {}
    ~FakeCommand() override
    {
        if (deleted)
            ++*deleted;
    }
    int Start() override
    {
        ++starts;
        running = true;
        return 1;
    }
    bool IsDone() const override { return !running; }
    int GetScreenId() const override { return screenId; }

    int screenId;
    int* deleted;
    int starts = 0;
    bool running = false;
};

class TestDialog : public CLedCommandDialog
{
public:
    using CLedCommandDialog::DeleteCommandsOf;
    using CLedCommandDialog::Own;
    using CLedCommandDialog::SetWorking;
    using CLedCommandDialog::StartCommand;

    int refusals = 0;

protected:
    void OnCloseRefused() override { ++refusals; }
};

struct ClosePath
{
    const char* name;
    std::function<void(TestDialog&)> close;
};

const ClosePath kPaths[] = {
    {"OK", [](TestDialog& d) { d.accept(); }},
    {"Cancel", [](TestDialog& d) { d.reject(); }},
    {"Escape", [](TestDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
    {"close box", [](TestDialog& d) { d.close(); }},
};

} // namespace

TEST(CommandDialog, EveryClosePathWaitsForCommandsAndWork)
{
    for (const ClosePath& path : kPaths) {
        SCOPED_TRACE(path.name);
        TestDialog dlg;
        dlg.show();
        FakeCommand* cmd = dlg.StartCommand(std::make_unique<FakeCommand>(7, nullptr));
        ASSERT_NE(cmd, nullptr);
        EXPECT_EQ(cmd->starts, 1);
        EXPECT_TRUE(dlg.IsBusy());
        path.close(dlg);
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(dlg.refusals, 1);

        // Work of another kind holds the dialog as well.
        cmd->running = false;
        dlg.SetWorking(true);
        EXPECT_FALSE(dlg.CanClose());
        path.close(dlg);
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(dlg.refusals, 2);

        dlg.SetWorking(false);
        EXPECT_TRUE(dlg.CanClose());
        path.close(dlg);
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(dlg.refusals, 2);
    }
}

TEST(CommandDialog, OwnsItsCommandsAndDropsThoseOfAScreen)
{
    int deleted = 0;
    {
        TestDialog dlg;
        // Owned but not started: it has not run, so the dialog is not busy.
        FakeCommand* waiting = dlg.Own(std::make_unique<FakeCommand>(1, &deleted));
        EXPECT_EQ(waiting->starts, 0);
        EXPECT_FALSE(dlg.IsBusy());
        EXPECT_EQ(dlg.Own(std::unique_ptr<FakeCommand>()), nullptr);
        dlg.StartCommand(std::make_unique<FakeCommand>(2, &deleted));
        dlg.StartCommand(std::make_unique<FakeCommand>(1, &deleted));
        ASSERT_EQ(dlg.Commands().GetCount(), 3);
        EXPECT_EQ(dlg.Commands().GetHead()->GetScreenId(), 1); // the newest at the head

        dlg.DeleteCommandsOf(1);
        EXPECT_EQ(deleted, 2);
        ASSERT_EQ(dlg.Commands().GetCount(), 1);
        EXPECT_EQ(dlg.Commands().GetHead()->GetScreenId(), 2);
    }
    EXPECT_EQ(deleted, 3); // the rest go with the dialog
}
