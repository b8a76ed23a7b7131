#pragma once

#include "comm/commands/LedCmdObj.h"

// Sends the settings of the card's voice module: the values given when the command is made
// (the voice dialog takes them from its controls), so a later change of VOICE.ini or of the
// dialog does not change what this command sends.
class CLedSetVoiceCmdObj : public CLedCmdObj
{
public:
    CLedSetVoiceCmdObj(CLedScreenObj* screen, int code, int sendingTextId, int okTextId, int failTextId,
                       int voiceType, int voiceSpeed, int voicePower, int voiceLance)
        : CLedCmdObj(screen, code, sendingTextId, okTextId, failTextId), m_nVoiceType(voiceType),
          m_nVoiceSpeed(voiceSpeed), m_nVoicePower(voicePower), m_nVoiceLance(voiceLance)
    {}
    ~CLedSetVoiceCmdObj() override { StopThread(); }

    // [A, C] type, speed, volume, tone, XOR; each value as its low byte.
    int BuildPayload() override;

    const int m_nVoiceType;
    const int m_nVoiceSpeed;
    const int m_nVoicePower; // tone
    const int m_nVoiceLance; // volume
};
