/*
 * Looks up the code of a dialog, compares an entry with it and keeps the count of wrong entries
 * that sets the next wait. The count is one variable for all kinds and is not stored, so it starts
 * at 0 in each run. The caller records each result and asks for the delay itself; Check does
 * neither.
 */
#include "cardsettings/LedAccessCodes.h"

#include "platform/IniFile.h"

#include <algorithm>

namespace {
int g_wrongEntries = 0; // interface thread only

const char* KeyOf(CLedAccessCodes::Kind kind)
{
    switch (kind) {
    case CLedAccessCodes::ScreenPara: return "ScreenParameter";
    case CLedAccessCodes::Advanced: return "Advanced";
    case CLedAccessCodes::CommPara: return "CommParameter";
    }
    return "";
}
} // namespace

QString CLedAccessCodes::DefaultCode(Kind kind)
{
    switch (kind) {
    case ScreenPara: return QStringLiteral("403");
    case Advanced: return QStringLiteral("736");
    case CommPara: return QStringLiteral("tormiq");
    }
    return QString();
}

QString CLedAccessCodes::Code(Kind kind, const QString& profilePath)
{
    const QString code = GetPrivateProfileString(
        QStringLiteral("AccessCodes"), QString::fromLatin1(KeyOf(kind)), DefaultCode(kind), profilePath);
    // An empty setting would let an empty entry in: the default stands for it.
    return code.isEmpty() ? DefaultCode(kind) : code;
}

bool CLedAccessCodes::Equal(const QString& typed, const QString& code)
{
    const qsizetype n = std::max(typed.size(), code.size());
    // A length difference counts by itself, so a text that only adds zero characters does not
    // match.
    unsigned diff = typed.size() == code.size() ? 0u : 1u;
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned a = i < typed.size() ? typed.at(i).unicode() : 0u;
        const unsigned b = i < code.size() ? code.at(i).unicode() : 0u;
        diff |= a ^ b;
    }
    return diff == 0 && !code.isEmpty();
}

CLedAccessCodes::Match CLedAccessCodes::Check(const QString& typed, const QString& code1,
                                              const QString& code2)
{
    const bool first = Equal(typed, code1);
    const bool second = Equal(typed, code2);
    return {first || second, second && !first};
}

int CLedAccessCodes::DelayMs(int wrongEntries)
{
    if (wrongEntries <= 0)
        return 0;
    if (wrongEntries >= 6)
        return 30000;
    // 3 wrong entries give 1000 << 2 = 4000 ms and 5 give 16000. The test above keeps the shift
    // small, so it cannot overflow.
    return std::min(30000, 1000 << (wrongEntries - 1));
}

int CLedAccessCodes::WrongEntries()
{
    return g_wrongEntries;
}

void CLedAccessCodes::RecordWrongEntry()
{
    // The cap prevents overflow and changes no delay, which is constant from 6 on.
    if (g_wrongEntries < 1000)
        ++g_wrongEntries;
}

void CLedAccessCodes::RecordRightEntry()
{
    g_wrongEntries = 0;
}
