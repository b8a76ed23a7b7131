#pragma once

#include "comm/transport/LedCancelToken.h"

#include <atomic>
#include <thread>

class CLedCmdObj;
class CLedSendMedia;

// The worker of one command: makes the transport for the command's screen, lets it run
// the exchange, keeps the result and marks the command done.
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

    std::atomic<int> m_bDone{0};
    std::atomic<int> m_nResult{0};
    std::atomic<CLedSendMedia*> m_pMedia{nullptr};
    CLedCmdObj* m_pCmd;
    CLedCancelToken m_token;

private:
    std::thread m_thread;
};
