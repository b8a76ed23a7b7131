/*
 * Decides what closing the main window does and keeps the two values behind that decision in a
 * profile file.
 */
#include "shell/CloseOption.h"

#include "platform/IniFile.h"

// StartUp is tested first, so closeMode has no effect while it is 0. With (1, 0, false) the result
// is Minimise, since there is no tray to hide in.
CloseAction DecideClose(int startUp, int closeMode, bool trayAvailable)
{
    if (startUp == 0)
        return CloseAction::Ask;
    if (closeMode != 0)
        return CloseAction::Exit;
    return trayAvailable ? CloseAction::Hide : CloseAction::Minimise;
}

CloseOptionValues ReadCloseOption(const QString& profilePath)
{
    CloseOptionValues v;
    // Missing entries read as 0 and 1, so a fresh profile asks.
    v.startUp =
        GetPrivateProfileInt(QStringLiteral("CLoseOption"), QStringLiteral("StartUp"), 0, profilePath);
    v.closeMode =
        GetPrivateProfileInt(QStringLiteral("CLoseOption"), QStringLiteral("CloseMode"), 1, profilePath);
    return v;
}

bool WriteCloseOption(const QString& profilePath, const CloseOptionValues& values, QString* error)
{
    CIniFile ini(profilePath);
    ini.SetInt(QStringLiteral("CLoseOption"), QStringLiteral("StartUp"), values.startUp);
    ini.SetInt(QStringLiteral("CLoseOption"), QStringLiteral("CloseMode"), values.closeMode);
    if (ini.Save())
        return true;
    if (error)
        *error = ini.ErrorString();
    return false;
}
