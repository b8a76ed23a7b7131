#pragma once

#include "comm/transport/LedCancelToken.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

class CLedCmdObj;
class CLedSendMedia;

// The worker of one command: makes the transport for the command's link, lets it run
// the exchange, keeps the result and marks the command done. An exception anywhere in
// the run (a compile, a transport) ends the command as failed, with the exception's
// text in the status and the send log.
class CLedSendCmdThread
{
public:
    explicit CLedSendCmdThread(CLedCmdObj* cmd) : m_pCmd(cmd) {}
    ~CLedSendCmdThread();
    CLedSendCmdThread(const CLedSendCmdThread&) = delete;
    CLedSendCmdThread& operator=(const CLedSendCmdThread&) = delete;

    // Starts the thread; false when it could not be created.
    bool Start();
    // The thread's whole body; returns 0.
    int Run();
    // Asks the thread to stop and waits until it has ended.
    void Stop();
    // Sleeps until the thread has marked the command done.
    void WaitDone();

    std::atomic<int> m_bDone{0};
    std::atomic<int> m_nResult{0};
    std::atomic<CLedSendMedia*> m_pMedia{nullptr};
    CLedCmdObj* m_pCmd;
    CLedCancelToken m_token;

private:
    void MarkDone();
    // Runs the transport; the result.
    int Exchange();

    std::mutex m_doneMutex;
    std::condition_variable m_doneSignal;
    std::thread m_thread;
};
