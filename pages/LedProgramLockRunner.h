#pragma once

#include "comm/commands/LedCmdObjList.h"

#include <QObject>
#include <functional>

class CLedProgramObj;
class CLedScreenObj;

// Sends the lock (or unlock) command of a program without blocking the interface: the command
// runs on its own thread, the program's lock buttons are disabled meanwhile, and the wait is
// bounded (a command still running after the limit is stopped and counts as failed). The
// result is applied on the interface thread to the program, when its screen and the program
// still exist; then both editors load the program again.
class CLedProgramLockRunner : public QObject
{
    Q_OBJECT
public:
    explicit CLedProgramLockRunner(QObject* parent = nullptr);
    ~CLedProgramLockRunner() override; // running commands are stopped

    // Starts the command for the program; false without a screen. A program whose command
    // still runs is not sent again (true).
    bool Start(CLedProgramObj* program);
    bool IsRunning(const CLedProgramObj* program) const;
    // Stops and deletes every command (before the document deletes its screens).
    void StopAll();

    // The longest wait for a command, in milliseconds.
    void SetWaitLimit(int msec) { m_nWaitLimit = msec; }
    static constexpr int kDefaultWaitLimit = 20000;
    // How a finished command finds its screen again by id (the document's screens by default).
    using ScreenFinder = std::function<CLedScreenObj*(int screenId)>;
    void SetScreenFinder(ScreenFinder finder) { m_finder = std::move(finder); }

signals:
    void started(CLedProgramObj* program);
    // `program` is null when it or its screen went while the command ran.
    void finished(CLedProgramObj* program, int result);

private:
    struct Job
    {
        CLedCmdObj* cmd = nullptr; // owned by m_listCmd
        int screenId = 0;
        CLedProgramObj* program = nullptr;
        int wasLocked = 0;
        bool done = false;
        quint64 serial = 0;
    };
    void OnDone(CLedCmdObj* cmd, int result);
    void Purge();
    Job* FindJob(const CLedCmdObj* cmd);
    static void SetButtonEnabled(CLedProgramObj* program, bool enabled);

    CLedCmdObjList m_listCmd; // the commands this owner started, newest at the head
    std::vector<Job> m_jobs;
    int m_nWaitLimit = kDefaultWaitLimit;
    quint64 m_nSerial = 0;
    ScreenFinder m_finder;
};
