#pragma once

#include <QList>
#include <QObject>
#include <QTimer>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// One started card command of a cluster pass, seen from the interface thread.
class ILedClusterJob
{
public:
    virtual ~ILedClusterJob() = default; // deleting a running command stops it
    virtual bool IsDone() = 0;
    virtual void Cancel() = 0;
};

// What the send thread asks of the interface thread. Every call runs there.
class ILedClusterCommands
{
public:
    virtual ~ILedClusterCommands() = default;
    // The ids of the ticked screens, in row order.
    virtual QList<int> TickedScreenIds() = 0;
    // Makes and starts the command for the screen; null when nothing goes to it (the
    // screen is gone, or it was refused after its message was raised).
    virtual std::unique_ptr<ILedClusterJob> StartCommand(int screenId, int code, int param) = 0;
    // A send was asked for while a pass is under way.
    virtual void ReportBusy() = 0;
};

// The cluster send thread: a command goes to every ticked screen in turn, once, or pass
// after pass in repeat mode. The thread only sequences: it never touches a widget or a
// document object. The interface thread takes the snapshot of ticked screen ids when a
// pass starts, makes and starts each command and deletes the pass's commands; the thread
// waits for them on its own condition, which a stop request wakes. Stopping cancels the
// running command and joins the thread; nothing is terminated.
class CLedMultiSendThread : public QObject
{
    Q_OBJECT
public:
    struct Settings
    {
        int sendMode = 0; // 0 one pass, 1 repeat
        int sendTimeSec = 2;
    };

    explicit CLedMultiSendThread(ILedClusterCommands* commands, QObject* parent = nullptr);
    ~CLedMultiSendThread() override;

    // Read when a send starts ("SysConfig.ini" [Send] by default).
    void SetSettingsReader(std::function<Settings()> reader) { m_readSettings = std::move(reader); }
    static Settings ReadSendSettings();

    // Starts sending `code` with `param`: false (and busy reported) while a pass is under way.
    bool SendCommand(int code, int param);
    // Cancels the running command, joins the thread and deletes the pass's commands.
    void Stop();

    bool IsRunning() const;
    bool PassUnderWay() const { return m_bPassActive; }
    int Command() const { return m_nCommand; }
    int CommandParam() const { return m_nCommandParam; }

signals:
    void passFinished();

private:
    void Run(Settings settings, int code, int param, unsigned generation);
    // Runs `work` on the interface thread and waits for it; false when stopped first.
    bool CallOnUi(unsigned generation, std::function<void()> work);
    // Waits until the current command is done; false when stopped first.
    bool WaitCurrentDone();
    void PollCurrent();

    ILedClusterCommands* m_pCommands;
    std::function<Settings()> m_readSettings;
    int m_nCommand = 0xA4;
    int m_nCommandParam = 0;

    // Interface thread only.
    std::vector<std::unique_ptr<ILedClusterJob>> m_listCmd;
    ILedClusterJob* m_pCurrent = nullptr;
    bool m_bPassActive = false;
    QTimer m_poll;

    // Shared with the thread, under m_mutex.
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_bStopSend = false;
    bool m_bRunning = false;
    unsigned m_generation = 0;
    unsigned m_requestDone = 0; // sequence number of the last finished interface-thread call
    unsigned m_requestSeq = 0;
    bool m_bCurrentDone = false;
    bool m_bStarted = false; // result of the last start request
    QList<int> m_snapshot;   // result of the last snapshot request

    std::thread m_thread;
};
