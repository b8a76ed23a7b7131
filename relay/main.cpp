// The GPRS relay: korvelantis-relay [--config FILE]. Reads relay.ini in the data folder
// unless a file is given, listens for the program's data-centre clients and for the modems,
// and runs until stopped.
#include "platform/DataFolder.h"
#include "relay/LedRelayServer.h"

#include <QCoreApplication>
#include <QStringList>
#include <csignal>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString config = DataPath(QStringLiteral("relay.ini"));
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--config") && i + 1 < args.size()) {
            config = args[++i];
        } else {
            std::fprintf(stderr, "usage: korvelantis-relay [--config FILE]\n");
            return 2;
        }
    }
    std::signal(SIGPIPE, SIG_IGN);
    CLedRelayServer relay(CLedRelaySettings::FromIni(config));
    if (!relay.Start())
        return 1;
    std::printf("relay: clients on port %d%s, modems on port %d\n", relay.ClientPort(),
                relay.UsesTls() ? " (TLS)" : "", relay.ModemPort());
    std::fflush(stdout);
    return app.exec();
}
