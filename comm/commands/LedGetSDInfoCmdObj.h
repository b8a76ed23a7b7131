#pragma once

#include "comm/commands/LedCmdObj.h"

// Asks the card for its memory size; stores it in the screen's m_nMemorySize (0 when no
// answer came).
class CLedGetSDInfoCmdObj : public CLedCmdObj
{
public:
    CLedGetSDInfoCmdObj(CLedScreenObj* screen, int code, int sendingTextId, int okTextId, int failTextId)
        : CLedCmdObj(screen, code, sendingTextId, okTextId, failTextId)
    {}
    ~CLedGetSDInfoCmdObj() override { StopThread(); }

    int BuildPayload() override;
    int ReadReply(CLedSendMedia* media) override;
};
