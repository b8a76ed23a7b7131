#pragma once

#include "comm/commands/LedCmdObj.h"

// Asks the card for its memory size. The reply is kept in the command and stored in the
// screen's m_nMemorySize on the owner's thread when the command succeeded; a failed
// query leaves the screen as it was.
class CLedGetSDInfoCmdObj : public CLedCmdObj
{
public:
    CLedGetSDInfoCmdObj(CLedScreenObj* screen, int code, int sendingTextId, int okTextId, int failTextId)
        : CLedCmdObj(screen, code, sendingTextId, okTextId, failTextId)
    {}
    ~CLedGetSDInfoCmdObj() override { StopThread(); }

    int BuildPayload() override;
    int ReadReply(CLedSendMedia* media) override;

    // The memory size the card reported (0 until a reply came).
    int m_nReplyMemorySize = 0;

protected:
    void OnFinished(int result) override;
};
