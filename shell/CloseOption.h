#pragma once

#include <QString>

// What closing the main window does.
enum class CloseAction
{
    Ask,      // run the close-option dialog first, then decide again with its answer
    Exit,     // end the program (the project is saved)
    Hide,     // hide in the system tray
    Minimise, // no system tray: minimise instead of hiding
};

// What a close of the main window does, by the close option ("CLoseOption": StartUp 0 asks,
// CloseMode non-zero exits, 0 hides). The close box and the Exit items of the File menu and the
// tray menu are one close: with the option set to hide, Exit hides the window too.
CloseAction DecideClose(int startUp, int closeMode, bool trayAvailable);

// The close option as the profile keeps it ("CLoseOption"): StartUp 1 = do not ask again;
// CloseMode 0 = hide in the tray, anything else = exit.
struct CloseOptionValues
{
    int startUp = 0;
    int closeMode = 1;
};
CloseOptionValues ReadCloseOption(const QString& profilePath);
bool WriteCloseOption(const QString& profilePath, const CloseOptionValues& values, QString* error = nullptr);
