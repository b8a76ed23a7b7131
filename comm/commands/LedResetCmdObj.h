/*
 * Defines a command that adds no data of its own.
 */
#pragma once

#include "comm/commands/LedCmdObj.h"

// Resets the card.
class CLedResetCmdObj : public CLedCmdObj
{
public:
    CLedResetCmdObj(CLedScreenObj* screen, int code, int sendingTextId, int okTextId, int failTextId)
        : CLedCmdObj(screen, code, sendingTextId, okTextId, failTextId)
    {}
    // The base destructor would be too late: virtual calls no longer reach this class by then.
    ~CLedResetCmdObj() override { StopThread(); }

    int BuildPayload() override;
};
