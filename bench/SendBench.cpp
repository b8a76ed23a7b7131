// 1 MiB of program data through the packet protocol over UDP to the simulated card, with
// the default timing table (no shortened waits), against a plain UDP ping-pong of the same
// exchanges in the same run: two sockets on 127.0.0.1 pass datagrams of the sizes the card's
// transcript recorded, in its order (each side waits for the other's datagrams before it
// sends its own). The counters give both times and their ratio. Argument 0: to the card's
// address (network mode); 1: by broadcast to 127.255.255.255 (direct connection).
#include "ProgramDataCmd.h"
#include "comm/commands/LedCmdObj.h"
#include "comm/protocol/LedCommandCodes.h"
#include "comm/transport/LedTiming.h"
#include "model/LedScreenObj.h"
#include "platform/DataFolder.h"
#include "platform/IniFile.h"
#include "sim/SimCard.h"
#include "sim/SimUdpLink.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kBytes = 1 << 20;

// One datagram of an exchange: who sends it and how long it is.
struct Step
{
    bool fromCard;
    int size;
};

int LoopbackSocket()
{
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a);
    timeval limit{2, 0}; // a lost datagram ends the run instead of hanging it
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    return fd;
}

void Connect(int fd, int to)
{
    sockaddr_in a{};
    socklen_t len = sizeof a;
    getsockname(to, reinterpret_cast<sockaddr*>(&a), &len);
    connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a);
}

// Plays one side of the script: sends its own datagrams, receives the other's. False when
// a datagram did not come.
bool Play(int fd, const std::vector<Step>& script, bool card)
{
    std::vector<char> buf(65536, 'x');
    for (const Step& s : script) {
        if (s.fromCard == card) {
            if (send(fd, buf.data(), size_t(s.size), 0) != s.size)
                return false;
        } else if (recv(fd, buf.data(), buf.size(), 0) != s.size) {
            return false;
        }
    }
    return true;
}

// Seconds the script takes as a plain ping-pong between two loopback sockets (-1: failed).
double PingPong(const std::vector<Step>& script)
{
    const int pc = LoopbackSocket(), card = LoopbackSocket();
    Connect(pc, card);
    Connect(card, pc);
    bool cardOk = false;
    const auto t0 = std::chrono::steady_clock::now();
    std::thread other([&] { cardOk = Play(card, script, true); });
    const bool pcOk = Play(pc, script, false);
    other.join();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    close(pc);
    close(card);
    return pcOk && cardOk ? s : -1;
}

void BM_ProgramDataOverUdp(benchmark::State& state)
{
    const bool direct = state.range(0) == 1;
    QTemporaryDir home;
    qputenv("KORVELANTIS_HOME", home.path().toUtf8());
    SetLedTiming(CLedTiming{});

    SimCard card;
    SimUdpLink link(card);
    CLedScreenObj screen(QStringLiteral("bench"), 128, 32);
    screen.SetCardModel(60);
    screen.m_nColorType = 1;
    SimCardConfig config;
    config.cardTypeCode = screen.GetCardTypeCode();
    card.SetConfig(config);
    if (direct) {
        screen.m_nCommMode = COMM_MODE_UDP;
        const QString ini = DataPath(QStringLiteral("SysConfig.ini"));
        WritePrivateProfileString("Network", "BroadcastAddress", "127.255.255.255", ini);
        WritePrivateProfileString("Network", "DirectCardPort", QString::number(link.Port()), ini);
        WritePrivateProfileString("Network", "DirectLocalPort", "0", ini);
    } else {
        screen.m_nCommMode = COMM_MODE_NETWORK;
        screen.m_strIpAddress = QStringLiteral("127.0.0.1");
        screen.m_nPort = link.Port();
    }
    const QByteArray bytes = ProgramBytes(kBytes);

    double seconds = 0, pingPong = 0;
    for (auto _ : state) {
        card.ClearTranscript();
        const int datagramsBefore = link.Datagrams();
        const auto t0 = std::chrono::steady_clock::now();
        ProgramDataCmd cmd(&screen, &bytes);
        cmd.Start();
        cmd.WaitForCompletion();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (cmd.GetResult() != 1 || card.State().programData2.size() != kBytes)
            state.SkipWithError("the card did not store the data");
        std::vector<Step> script;
        int fromPc = 0;
        for (const SimFrame& f : card.Transcript()) {
            script.push_back({f.fromCard, int(f.bytes.size())});
            fromPc += f.fromCard ? 0 : 1;
        }
        // Each frame from the PC came as a datagram of its own, so the script is the exchange.
        if (fromPc != link.Datagrams() - datagramsBefore)
            state.SkipWithError("frames and datagrams differ");
        const double plain = PingPong(script);
        if (plain < 0)
            state.SkipWithError("the ping-pong lost a datagram");
        pingPong += plain;
        state.counters["datagrams"] = double(script.size());
    }
    const double n = double(state.iterations());
    state.counters["send_ms"] = seconds / n * 1000;
    state.counters["ping_pong_ms"] = pingPong / n * 1000;
    state.counters["ratio"] = seconds / (pingPong > 0 ? pingPong : 1);
    state.SetBytesProcessed(int64_t(state.iterations()) * kBytes);
}
BENCHMARK(BM_ProgramDataOverUdp)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
