#include "comm/commands/LedSendCmdThread.h"

#include "comm/commands/LedCmdObj.h"
#include "comm/commands/LedMediaTable.h"
#include "comm/transport/LedSendMedia.h"
#include "model/LedScreenObj.h"

#include <QString>
#include <exception>

#include <memory>
#include <system_error>

CLedSendCmdThread::~CLedSendCmdThread()
{
    Stop();
}

bool CLedSendCmdThread::Start()
{
    try {
        m_thread = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void CLedSendCmdThread::Stop()
{
    m_token.Cancel();
    if (m_thread.joinable())
        m_thread.join();
    MarkDone();
}

void CLedSendCmdThread::MarkDone()
{
    {
        std::lock_guard<std::mutex> lock(m_doneMutex);
        m_bDone = 1;
    }
    m_doneSignal.notify_all();
}

void CLedSendCmdThread::WaitDone()
{
    std::unique_lock<std::mutex> lock(m_doneMutex);
    m_doneSignal.wait(lock, [this] { return m_bDone.load() != 0; });
}

int CLedSendCmdThread::Exchange()
{
    std::unique_ptr<CLedSendMedia> media(CLedMediaTable::Make(m_pCmd));
    if (!media) {
        // No transport for the link: the command fails visibly.
        m_pCmd->PostStatus(m_pCmd->WasStopped() ? m_pCmd->m_strStopped : m_pCmd->m_strFail, 1);
        m_pCmd->SetSendState(SEND_STATE_FAILED);
        return 0;
    }
    m_pMedia = media.get();
    media->Execute();
    const int result = media->m_bSuccess;
    m_pMedia = nullptr;
    media.reset(); // closes the channel and releases the port
    return result;
}

int CLedSendCmdThread::Run()
{
    if (!m_pCmd)
        return 0;
    QString error;
    try {
        m_nResult = Exchange();
    } catch (const std::exception& e) {
        error = QString::fromLocal8Bit(e.what());
    } catch (...) {
        error = QStringLiteral("?");
    }
    if (!error.isNull()) {
        // The transport (and its channel and port) is gone with the unwinding.
        m_pMedia = nullptr;
        m_nResult = 0;
        m_pCmd->FreeBuffers();
        m_pCmd->PostStatus(error, 1);
        m_pCmd->PostStatus(m_pCmd->WasStopped() ? m_pCmd->m_strStopped : m_pCmd->m_strFail, 1);
        m_pCmd->SetSendState(SEND_STATE_FAILED);
    }
    // Done first: a queued completion that runs at once on the owner's thread must find it set.
    MarkDone();
    m_pCmd->QueueFinished();
    return 0;
}
