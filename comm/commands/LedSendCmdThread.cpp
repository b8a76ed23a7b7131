#include "comm/commands/LedSendCmdThread.h"

#include "comm/commands/LedCmdObj.h"
#include "comm/transport/LedMediaTable.h"
#include "comm/transport/LedSendMedia.h"
#include "model/LedScreenObj.h"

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
    m_bDone = 1;
}

int CLedSendCmdThread::Run()
{
    if (!m_pCmd)
        return 0;
    std::unique_ptr<CLedSendMedia> media(CLedMediaTable::Make(m_pCmd));
    if (media) {
        m_pMedia = media.get();
        media->Execute();
        m_nResult = media->m_bSuccess;
        m_pMedia = nullptr;
        media.reset(); // closes the channel and releases the port
    } else {
        // No transport for the screen's settings: the command fails visibly.
        m_nResult = 0;
        m_pCmd->PostStatus(m_pCmd->m_strFail, 1);
        m_pCmd->m_pScreen->SetSendState(SEND_STATE_FAILED);
    }
    // Done first: a queued completion that runs at once on the owner's thread must find it set.
    m_bDone = 1;
    m_pCmd->QueueFinished();
    return 0;
}
