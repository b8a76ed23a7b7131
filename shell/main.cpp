// Starts the program.
#include <QApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Korvelantis"));
    QTextStream(stderr) << "Korvelantis: the main window is not built yet.\n";
    return 0;
}
