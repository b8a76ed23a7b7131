#pragma once

#include "comm/commands/LedCmdObj.h"

// Sends the screen's power timetable (the enabled groups of m_powerTimers).
class CLedPowerOnOffTimingCmdObj : public CLedCmdObj
{
public:
    CLedPowerOnOffTimingCmdObj(CLedScreenObj* screen, int code, int sendingTextId, int okTextId,
                               int failTextId)
        : CLedCmdObj(screen, code, sendingTextId, okTextId, failTextId)
    {}
    ~CLedPowerOnOffTimingCmdObj() override { StopThread(); }

    int BuildPayload() override;
};
