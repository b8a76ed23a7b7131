#pragma once

#include "comm/commands/LedCmdObj.h"

// Sends the voice settings of VOICE.ini in the data folder.
class CLedSetVoiceCmdObj : public CLedCmdObj
{
public:
    CLedSetVoiceCmdObj(CLedScreenObj* screen, int code, int sendingTextId, int okTextId, int failTextId)
        : CLedCmdObj(screen, code, sendingTextId, okTextId, failTextId)
    {}
    ~CLedSetVoiceCmdObj() override { StopThread(); }

    int BuildPayload() override;
};
