#pragma once

#include "comm/commands/LedCmdObj.h"

#include <array>

// Sends the voice settings of VOICE.ini in the data folder: type, speed, volume and power,
// read when the command is made (on the creator's thread), so the worker reads no file.
class CLedSetVoiceCmdObj : public CLedCmdObj
{
public:
    CLedSetVoiceCmdObj(CLedScreenObj* screen, int code, int sendingTextId, int okTextId, int failTextId);
    ~CLedSetVoiceCmdObj() override { StopThread(); }

    int BuildPayload() override;

    // The values as read from VOICE.ini (1 for a missing key).
    static std::array<int, 4> ReadVoiceSettings();

private:
    const std::array<int, 4> m_values;
};
