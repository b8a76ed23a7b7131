#pragma once

#include "comm/commands/LedCmdObj.h"

// Sets the card's clock to the PC's local time (read when the payload is built).
class CLedTimingCmdObj : public CLedCmdObj
{
public:
    CLedTimingCmdObj(CLedScreenObj* screen, int code, int sendingTextId, int okTextId, int failTextId)
        : CLedCmdObj(screen, code, sendingTextId, okTextId, failTextId)
    {}
    ~CLedTimingCmdObj() override { StopThread(); }

    int BuildPayload() override;
};
