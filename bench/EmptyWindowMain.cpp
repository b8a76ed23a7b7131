// The start-up baseline: an empty Qt main window, shown, and the program ends as soon as
// its event loop runs, saying so on its standard output first (as the real program does when
// asked to end once shown).
#include <QApplication>
#include <QMainWindow>
#include <QTextStream>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(1024, 700);
    window.showMaximized();
    QTimer::singleShot(0, &app, [] {
        QTextStream(stdout) << "shown" << Qt::endl;
        QCoreApplication::exit(0);
    });
    return app.exec();
}
