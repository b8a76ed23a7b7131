// The GPRS relay: korvelantis-relay [--config FILE]. Reads relay.ini in the data folder
// unless a file is given, listens for the program's data-centre clients and for the modems,
// and runs until stopped; SIGTERM and SIGINT stop it cleanly (its virtual-port links go).
#include "platform/DataFolder.h"
#include "relay/LedRelayServer.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QStringList>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

int g_signalPipe[2] = {-1, -1};

void OnSignal(int)
{
    const char b = 1;
    [[maybe_unused]] ssize_t n = write(g_signalPipe[1], &b, 1);
}

} // namespace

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
    // SIGTERM and SIGINT end the event loop through a pipe, so the relay is destroyed in
    // order and removes its links.
    if (pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        std::fprintf(stderr, "relay: no signal pipe\n");
        return 1;
    }
    struct sigaction sa = {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    QSocketNotifier stop(g_signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&stop, &QSocketNotifier::activated, &app, [] {
        char b[16];
        while (read(g_signalPipe[0], b, sizeof b) > 0) {
        }
        QCoreApplication::quit();
    });

    int code = 0;
    {
        CLedRelayServer relay(CLedRelaySettings::FromIni(config));
        if (!relay.Start())
            return 1;
        std::printf("relay: clients on port %d%s, modems on port %d\n", relay.ClientPort(),
                    relay.UsesTls() ? " (TLS)" : "", relay.ModemPort());
        std::fflush(stdout);
        code = app.exec();
    }
    std::printf("relay: stopped\n");
    std::fflush(stdout);
    return code;
}
