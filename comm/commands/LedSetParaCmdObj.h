#pragma once

#include "comm/commands/LedCmdObj.h"

// Sends the screen parameters (size, colour, scan and polarity settings). The card then
// erases its programs and returns to full brightness; after success the screen's fixed
// brightness becomes 15 on the owner's thread and the document is marked modified.
class CLedSetParaCmdObj : public CLedCmdObj
{
public:
    CLedSetParaCmdObj(CLedScreenObj* screen, int code, int sendingTextId, int okTextId, int failTextId)
        : CLedCmdObj(screen, code, sendingTextId, okTextId, failTextId)
    {}
    ~CLedSetParaCmdObj() override { StopThread(); }

    int BuildPayload() override;

protected:
    void OnFinished(int result) override;
};
