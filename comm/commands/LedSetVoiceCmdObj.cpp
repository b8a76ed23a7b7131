#include "comm/commands/LedSetVoiceCmdObj.h"

#include "platform/DataFolder.h"
#include "platform/IniFile.h"

CLedSetVoiceCmdObj::CLedSetVoiceCmdObj(CLedScreenObj* screen, int code, int sendingTextId, int okTextId,
                                       int failTextId)
    : CLedCmdObj(screen, code, sendingTextId, okTextId, failTextId), m_values(ReadVoiceSettings())
{}

std::array<int, 4> CLedSetVoiceCmdObj::ReadVoiceSettings()
{
    const CIniFile ini(DataPath(QStringLiteral("VOICE.ini")));
    std::array<int, 4> values{};
    int i = 0;
    for (const char* key : {"VoiceType", "VoiceSpeed", "VoiceLance", "VoicePower"})
        values[size_t(i++)] = ini.GetInt(QStringLiteral("VOICE"), QString::fromLatin1(key), 1);
    return values;
}

int CLedSetVoiceCmdObj::BuildPayload()
{
    CLedCmdObj::BuildPayload();
    for (int v : m_values)
        m_pData1.PutU8(v);
    AppendChecksum();
    return 1;
}
