// Starts the program.
#include "platform/ProcessStartUp.h"
#include "shell/KorvelantisApp.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    ProcessStartUp(); // before anything allocates
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Korvelantis"));
    QApplication::setApplicationVersion(QStringLiteral(PROJECT_VERSION_TEXT));
    QApplication::setDesktopFileName(QStringLiteral("korvelantis"));
    QApplication::setQuitOnLastWindowClosed(false); // the window may hide in the tray

    // Declared after app, so it is destroyed while the QApplication still exists.
    CKorvelantisApp korvelantis;
    int exitCode = 0;
    // A false result ends the program before the event loop, with the code left in exitCode and
    // without ExitInstance.
    if (!korvelantis.InitInstance(QApplication::arguments(), &exitCode))
        return exitCode;
    const int result = app.exec();
    korvelantis.ExitInstance();
    return result;
}
