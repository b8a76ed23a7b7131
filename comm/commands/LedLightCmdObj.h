#pragma once

#include "comm/commands/LedCmdObj.h"

// Sends the screen's brightness: a fixed level, or the points of its timetable.
class CLedLightCmdObj : public CLedCmdObj
{
public:
    CLedLightCmdObj(CLedScreenObj* screen, int code, int sendingTextId, int okTextId, int failTextId)
        : CLedCmdObj(screen, code, sendingTextId, okTextId, failTextId)
    {}
    ~CLedLightCmdObj() override { StopThread(); }

    int BuildPayload() override;
};
