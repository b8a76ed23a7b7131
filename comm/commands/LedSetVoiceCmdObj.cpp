#include "comm/commands/LedSetVoiceCmdObj.h"

#include "platform/DataFolder.h"
#include "platform/IniFile.h"

int CLedSetVoiceCmdObj::BuildPayload()
{
    CLedCmdObj::BuildPayload();
    const CIniFile ini(DataPath(QStringLiteral("VOICE.ini")));
    for (const char* key : {"VoiceType", "VoiceSpeed", "VoiceLance", "VoicePower"})
        m_pData1.PutU8(ini.GetInt(QStringLiteral("VOICE"), QString::fromLatin1(key), 1));
    AppendChecksum();
    return 1;
}
