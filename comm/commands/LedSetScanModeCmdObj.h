#pragma once

#include "comm/commands/LedCmdObj.h"

// Sends the screen's scan settings to a packet card.
class CLedSetScanModeCmdObj : public CLedCmdObj
{
public:
    CLedSetScanModeCmdObj(CLedScreenObj* screen, int code, int sendingTextId, int okTextId, int failTextId)
        : CLedCmdObj(screen, code, sendingTextId, okTextId, failTextId)
    {}
    ~CLedSetScanModeCmdObj() override { StopThread(); }

    int BuildPayload() override;
};
