/*
 * Runs lock and unlock commands on their own threads and brings each result back to the program.
 * Start records a Job, gives the command to m_listCmd and arms a timer that cancels it at the wait
 * limit. The completion arrives in OnDone, which finds the job by its command, looks the screen up
 * again by id and updates the program. Finished commands are deleted later by Purge, while StopAll
 * drops the jobs before it deletes the commands.
 */
#include "pages/LedProgramLockRunner.h"

#include "comm/commands/LedLockProgramCmdObj.h"
#include "comm/protocol/LedCommandCodes.h"
#include "model/IMainFrame.h"
#include "model/KorvelantisDoc.h"
#include "model/LedProgramObj.h"
#include "model/LedScreenObj.h"
#include "model/ObjectChange.h"
#include "model/PropertyGridItem.h"
#include "platform/TextIds.h"

#include <QTimer>
#include <algorithm>

namespace {

// The lock command, telling its owner when it has ended (on the owner's thread).
class CLockCommand : public CLedLockProgramCmdObj
{
public:
    // The third argument passed to the base is the wanted state, the reverse of the present one: a
    // locked program sends 0, an unlocked one 1. The texts follow the same choice.
    CLockCommand(CLedScreenObj* screen, int index, int wasLocked, std::function<void(CLedCmdObj*, int)> done)
        : CLedLockProgramCmdObj(screen, index, wasLocked ? 0 : 1, CMD_LOCK_PROGRAM,
                                wasLocked ? TextId::kUnlockProgramSending : TextId::kLockProgramSending,
                                wasLocked ? TextId::kUnlockProgramDone : TextId::kLockProgramDone,
                                wasLocked ? TextId::kUnlockProgramFailed : TextId::kLockProgramFailed),
          m_done(std::move(done))
    {}
    // The thread is stopped here, while m_done and this class's OnFinished still exist, and not
    // later in the base destructor.
    ~CLockCommand() override { StopThread(); }

protected:
    void OnFinished(int result) override
    {
        CLedLockProgramCmdObj::OnFinished(result);
        if (m_done)
            m_done(this, result);
    }

private:
    std::function<void(CLedCmdObj*, int)> m_done;
};

} // namespace

CLedProgramLockRunner::CLedProgramLockRunner(QObject* parent) : QObject(parent)
{
    // The document is looked up at the time of the call, so the finder works with whichever
    // document is active when a command ends.
    m_finder = [](int screenId) -> CLedScreenObj* {
        IMainFrame* frame = GetMainFrame();
        CKorvelantisDoc* doc = frame ? frame->GetActiveDocument() : nullptr;
        return doc ? doc->FindScreenById(screenId) : nullptr;
    };
}

CLedProgramLockRunner::~CLedProgramLockRunner()
{
    StopAll();
}

CLedProgramLockRunner::Job* CLedProgramLockRunner::FindJob(const CLedCmdObj* cmd)
{
    for (Job& job : m_jobs)
        if (job.cmd == cmd)
            return &job;
    return nullptr;
}

bool CLedProgramLockRunner::IsRunning(const CLedProgramObj* program) const
{
    return std::any_of(m_jobs.begin(), m_jobs.end(),
                       [program](const Job& job) { return !job.done && job.program == program; });
}

void CLedProgramLockRunner::SetButtonEnabled(CLedProgramObj* program, bool enabled)
{
    if (std::shared_ptr<CPropertyGridItem> button = program->m_pLockButton.lock())
        button->SetReadOnly(!enabled);
}

bool CLedProgramLockRunner::Start(CLedProgramObj* program)
{
    if (!program || !program->m_pScreen)
        return false;
    if (IsRunning(program))
        return true;
    Purge();
    CLedScreenObj* screen = program->m_pScreen;
    Job job;
    job.screenId = screen->GetScreenId();
    job.program = program;
    job.wasLocked = program->m_bLocked;
    // Made on this thread: the command captures how the card is reached now.
    auto* cmd = new CLockCommand(screen, screen->GetProgramIndex(program), job.wasLocked,
                                 [this](CLedCmdObj* self, int result) { OnDone(self, result); });
    job.cmd = cmd;
    // The timer below finds its job by this number. A command's address could be used again by a
    // later command once the first is deleted.
    job.serial = ++m_nSerial;
    m_jobs.push_back(job);
    m_listCmd.AddHead(cmd);
    SetButtonEnabled(program, false);
    cmd->Start();
    // A bounded wait: a command still running then is stopped and ends as failed.
    QTimer::singleShot(m_nWaitLimit, this, [this, serial = job.serial] {
        for (Job& running : m_jobs)
            if (running.serial == serial && !running.done)
                running.cmd->Cancel();
    });
    emit started(program);
    return true;
}

void CLedProgramLockRunner::OnDone(CLedCmdObj* cmd, int result)
{
    Job* job = FindJob(cmd);
    if (!job || job->done)
        return;
    job->done = true;
    CLedProgramObj* program = nullptr;
    if (CLedScreenObj* screen = m_finder ? m_finder(job->screenId) : nullptr) {
        // The stored program pointer is compared with the screen's present programs before it is
        // used, because the program may have been deleted meanwhile.
        if (screen->m_programs.Contains(job->program))
            program = job->program;
    }
    if (program) {
        program->FinishLock(job->wasLocked, result);
        SetButtonEnabled(program, true);
        NotifyObjectChanged(program, ObjectChange::Values);
    }
    // The command is deleted once its completion has returned.
    QTimer::singleShot(0, this, [this] { Purge(); });
    emit finished(program, result);
}

void CLedProgramLockRunner::Purge()
{
    for (auto it = m_jobs.begin(); it != m_jobs.end();) {
        // Both conditions are needed: the result has been applied and the command itself has
        // ended. A command still winding down stays in the list until a later Purge, at the latest
        // from the next Start that sends a command.
        if (it->done && it->cmd->IsDone()) {
            m_listCmd.Delete(it->cmd);
            it = m_jobs.erase(it);
        } else {
            ++it;
        }
    }
}

void CLedProgramLockRunner::StopAll()
{
    // Deleting a running command stops it; its completion is dropped with it.
    m_jobs.clear();
    m_listCmd.DeleteAll();
}
