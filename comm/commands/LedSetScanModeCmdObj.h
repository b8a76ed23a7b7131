#pragma once

#include "comm/commands/LedCmdObj.h"
#include "model/LedScreenObj.h"

#include <functional>

// Sends the screen's scan settings to a packet card. Values the card cannot take (outside
// the byte each is sent in) are refused with their key, on the creator's thread.
class CLedSetScanModeCmdObj : public CLedCmdObj
{
public:
    CLedSetScanModeCmdObj(CLedScreenObj* screen, int code, int sendingTextId, int okTextId, int failTextId);
    // Sends mode `mode` of group `group` with that mode's own values, rule, data flow and mode
    // byte (read from the scan-mode file here, on the creator's thread), and the screen's
    // other scan settings; the screen's own group and mode play no part.
    CLedSetScanModeCmdObj(CLedScreenObj* screen, int group, int mode, int code, int sendingTextId,
                          int okTextId, int failTextId);
    ~CLedSetScanModeCmdObj() override { StopThread(); }

    int BuildPayload() override;

    // Called on the owner's thread once the command has ended, with its result.
    void SetFinishedCallback(std::function<void(int result)> callback) { m_onFinished = std::move(callback); }

protected:
    void OnFinished(int result) override;

private:
    bool m_bExplicit = false;
    int m_nGroup = 0;
    int m_nMode = 0;
    int m_nDataFlow = 0;
    tagScanInfo m_scanInfo;
    // Why the card cannot take the values (one outside a byte, with its key); nothing is sent.
    QString m_strRefusal;
    std::function<void(int)> m_onFinished;
};
