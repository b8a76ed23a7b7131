#pragma once

#include "comm/commands/LedCmdObjList.h"

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

class CLedSetScanModeCmdObj;

// Steps through the modes of one scan group on the interface thread, without a worker: each
// step sends one set-scan-mode command made for an explicit (group, mode), waits for it to
// end, then waits the interval before the next. Never two commands at once. Stop ends the run
// at once (a command already under way finishes on its own). The commands stay in the run's
// own list until the next run, so a window can wait for them before it closes.
class CLedAutoScan : public QObject
{
    Q_OBJECT
public:
    using CommandFactory = std::function<std::unique_ptr<CLedSetScanModeCmdObj>(int group, int mode)>;

    explicit CLedAutoScan(QObject* parent = nullptr);
    ~CLedAutoScan() override;

    // Runs modes 0 .. count - 1 of `group`; false when a run is under way or count < 1.
    bool Start(int group, int count, int intervalMs, CommandFactory make);
    void Stop();
    bool IsRunning() const { return m_bRunning; }
    // Whether a command of a run has not ended yet.
    bool IsCommandRunning() const { return !m_commands.IsAllFinished(); }
    // The last mode sent (-1 before the first).
    int LastSent() const { return m_nLastSent; }
    // Stops and deletes the commands for a screen (it is going away).
    void DropScreen(int screenId);

signals:
    void ModeSent(int mode);
    void Finished(int lastMode);

private:
    void SendNext();
    void OnCommandFinished();
    void Finish();

    CommandFactory m_make;
    CLedCmdObjList m_commands;
    QTimer m_interval;
    int m_nGroup = 0;
    int m_nCount = 0;
    int m_nNext = 0;
    int m_nLastSent = -1;
    bool m_bRunning = false;
    bool m_bWaitingCommand = false;
    std::shared_ptr<int> m_run; // one per run: a completion of an earlier run is ignored
};
