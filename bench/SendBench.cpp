// 1 MiB of program data through the packet protocol over UDP to the simulated card, with
// the default timing table (no shortened waits). The protocol's UDP receive looks for an
// answer every 10 ms, so each answer the exchange awaits is worth one 10 ms pause; their
// sum is the time the protocol itself prescribes for the transfer. The counters give the
// measured time, that sum and their ratio. Argument 0: to the card's address (network
// mode); 1: by broadcast to 127.255.255.255 (direct connection).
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
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

constexpr int kBytes = 1 << 20;
constexpr double kAnswerPollSeconds = 0.010; // the UDP receive's spacing between looks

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

    double seconds = 0, prescribed = 0;
    for (auto _ : state) {
        card.ClearTranscript();
        const auto t0 = std::chrono::steady_clock::now();
        ProgramDataCmd cmd(&screen, &bytes);
        cmd.Start();
        cmd.WaitForCompletion();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (cmd.GetResult() != 1 || card.State().programData2.size() != kBytes)
            state.SkipWithError("the card did not store the data");
        int answers = 0;
        for (const SimFrame& f : card.Transcript())
            answers += f.fromCard ? 1 : 0;
        prescribed += answers * kAnswerPollSeconds;
    }
    const double n = double(state.iterations());
    state.counters["send_ms"] = seconds / n * 1000;
    state.counters["prescribed_pause_ms"] = prescribed / n * 1000;
    state.counters["ratio"] = seconds / (prescribed > 0 ? prescribed : 1);
    state.SetBytesProcessed(int64_t(state.iterations()) * kBytes);
}
BENCHMARK(BM_ProgramDataOverUdp)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
