#pragma once

#include "comm/commands/LedCmdObj.h"

// Sends the screen's deadline date, after which the card blanks the screen.
class CLedTimeLimitCmdObj : public CLedCmdObj
{
public:
    CLedTimeLimitCmdObj(CLedScreenObj* screen, int code, int sendingTextId, int okTextId, int failTextId)
        : CLedCmdObj(screen, code, sendingTextId, okTextId, failTextId)
    {}
    ~CLedTimeLimitCmdObj() override { StopThread(); }

    int BuildPayload() override;
};
