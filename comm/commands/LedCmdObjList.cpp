/*
 * Polls each command thread's atomic done flag without blocking; an empty list counts as finished.
 */
#include "comm/commands/LedCmdObjList.h"

#include "comm/commands/LedSendCmdThread.h"

int CLedCmdObjList::IsAllFinished() const
{
    for (CLedCmdObj* cmd : *this) {
        if (!cmd->m_pThread || !cmd->m_pThread->m_bDone.load())
            return 0;
    }
    return 1;
}
