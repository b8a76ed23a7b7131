/*
 * Supplies its own payload for the command and ends the worker before the BuildPayload override
 * goes away in destruction.
 */
#pragma once

#include "comm/LedCmdObj.h"

// Resets the card.
class CLedResetCmdObj : public CLedCmdObj
{
public:
    CLedResetCmdObj(CLedScreenObj* screen, int code, int sendingTextId, int okTextId, int failTextId)
        : CLedCmdObj(screen, code, sendingTextId, okTextId, failTextId)
    {}
    ~CLedResetCmdObj() override { StopThread(); }

    int BuildPayload() override;
};
