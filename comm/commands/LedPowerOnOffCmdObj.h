/*
 * Carries the on/off value from construction until the payload is built.
 */
#pragma once

#include "comm/commands/LedCmdObj.h"

// Switches the screen on (1) or off (0).
class CLedPowerOnOffCmdObj : public CLedCmdObj
{
public:
    CLedPowerOnOffCmdObj(CLedScreenObj* screen, int code, int sendingTextId, int okTextId, int failTextId,
                         int on)
        : CLedCmdObj(screen, code, sendingTextId, okTextId, failTextId), m_bOn(on)
    {}
    // Stops the thread while m_bOn and this class's BuildPayload can still be used.
    ~CLedPowerOnOffCmdObj() override { StopThread(); }

    int BuildPayload() override;

    int m_bOn;
};
