#include "ScrivaneGuiApplication.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <mutex>

bool ScrivaneGuiApplication::ensure()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (QCoreApplication::instance())
            return;
        // Arguments must outlive the application object; the platform argument wins over the
        // environment, so no display is ever needed.
        static int argc = 3;
        static char arg0[] = "scrivane";
        static char arg1[] = "-platform";
        static char arg2[] = "offscreen";
        static char* argv[] = {arg0, arg1, arg2, nullptr};
        static QGuiApplication* application = new QGuiApplication(argc, argv); // kept for the process
        Q_UNUSED(application);
    });
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}
