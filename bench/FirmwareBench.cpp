// A firmware update, from the file read and checked in memory to the card's last answer, to
// the simulated packet card (model 16) over a relay that carries bytes at 115200 baud with 10
// bits a byte (start, 8 data, no parity, stop), as the packet cards' line runs. The baseline
// is the wire limit of the firmware bytes alone: bytes * 10 / 115200 seconds. The arguments
// are the image size and whether the relay and the simulated card, which stand for hardware
// that does not share the PC's processor, run at real-time priority where the system allows
// it (harness_realtime says whether they did; 0 runs them as ordinary threads). The full 7 MB
// buffer (about eleven minutes on this line) runs with --benchmark_filter=Full and is left out
// of the default run. Counters: the measured time,
// the firmware's wire limit, their ratio, and the ratio against every byte the exchange put on
// the line, both directions added (the protocol's floor: 520 bytes on the line for every 505 of
// the image, 1.030). Where the rest goes, in milliseconds a packet: pc_turn_ms, the program's
// turnaround (from the card's last answer byte reaching the PC end until the relay reads the
// next packet: the program's work and its thread's wake-up, and the relay's wake-up on input);
// card_turn_ms, the simulated card's (the harness); late_ms, the relay's lateness delivering the
// last byte of each burst (the harness); other_ms, the rest (opening, the file, closing).
// program_ratio: the time less the harness's two shares, against the firmware's wire limit.
// cpu_ms: the processor time of every thread (program, relay and card) a packet: what the
// turnarounds spend working rather than waiting to be woken.
#include "BenchClock.h"
#include "PacedPtyRelay.h"
#include "RealTimeHarness.h"
#include "comm/commands/LedFirmwareFile.h"
#include "comm/commands/LedUpdateFirewareCmdObj.h"
#include "comm/protocol/LedCommandCodes.h"
#include "comm/transport/LedSerialPortList.h"
#include "comm/transport/LedTiming.h"
#include "model/LedScreenObj.h"
#include "platform/DataFolder.h"
#include "platform/IniFile.h"
#include "platform/ProcessStartUp.h"
#include "sim/SimCard.h"
#include "sim/SimLink.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

constexpr int kBaud = 115200;
constexpr int kBitsPerByte = 10;

double WireSeconds(int64_t bytes)
{
    return double(bytes) * kBitsPerByte / kBaud;
}

void BM_FirmwareUpdateAt115200(benchmark::State& state)
{
    const int imageBytes = int(state.range(0));
    QTemporaryDir home;
    qputenv("KORVELANTIS_HOME", home.path().toUtf8());
    SetLedTiming(CLedTiming{});

    const QSet<int> programThreads = benchclock::ThreadIds();
    SimCard card;
    SimPtyLink link(card, SimProtocol::Packet);
    PacedPtyRelay relay(link.DevicePath(), kBaud, kBitsPerByte);
    const bool realTime = state.range(1) != 0 && benchclock::MakeNewThreadsRealTime(programThreads);
    WritePrivateProfileString("Serial", "ExtraPorts", relay.PcPath(), DataPath("SysConfig.ini"));
    CLedScreenObj screen(QStringLiteral("bench"), 128, 32);
    screen.SetCardModel(16);
    screen.m_nColorType = 1; // as the card
    screen.m_nScreenNo = 1;
    screen.m_nBaudIndex = 3; // 115200
    screen.m_nComPort = int(CLedSerialPortList::Ports().indexOf(relay.PcPath()));
    SimCardConfig config;
    config.cardTypeCode = screen.GetCardTypeCode();
    card.SetConfig(config);

    // A firmware file as the dialog reads it: the 7-byte header, then the image.
    QByteArray file("QVK5", 4);
    file.append(char(screen.GetCardTypeCode()));
    file.append(char(config.hardMajor));
    file.append(char(config.hardMinor));
    for (int i = 0; i < imageBytes; ++i)
        file.append(char((i * 131 + 17) & 0xFF));
    const QString path = home.filePath(QStringLiteral("fw.bin"));
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(file) != file.size()) {
        state.SkipWithError("cannot write the firmware file");
        return;
    }
    out.close();

    double seconds = 0, lineWire = 0, pcTurn = 0, cardTurn = 0, late = 0, cpu = 0;
    int64_t packets = 0;
    for (auto _ : state) {
        const int64_t before = relay.BytesToFar() + relay.BytesToPc();
        const double pc0 = relay.PcTurnaroundSeconds(), card0 = relay.FarTurnaroundSeconds();
        const double late0 = relay.LateSeconds();
        const int64_t turns0 = relay.FarTurns();
        const double cpu0 = benchclock::ProcessCpuSeconds();
        const auto t0 = std::chrono::steady_clock::now();
        CLedFirmwareFile firmware;
        if (firmware.Load(path, screen.m_nCardSeries) != CLedFirmwareFile::Ok ||
            firmware.CheckHeader(screen.m_nCardSeries, screen.GetCardTypeCode(), config.hardMajor,
                                 config.hardMinor) != CLedFirmwareFile::Ok) {
            state.SkipWithError("the firmware file was refused");
            break;
        }
        CLedUpdateFirewareCmdObj cmd(&screen, CMD_UPDATE_FIRMWARE, 4487, 4488, 4489, firmware);
        cmd.Start();
        cmd.WaitForCompletion();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        lineWire += WireSeconds(relay.BytesToFar() + relay.BytesToPc() - before);
        pcTurn += relay.PcTurnaroundSeconds() - pc0;
        cardTurn += relay.FarTurnaroundSeconds() - card0;
        late += relay.LateSeconds() - late0;
        packets += relay.FarTurns() - turns0;
        cpu += benchclock::ProcessCpuSeconds() - cpu0;
        if (cmd.GetResult() != 1 || card.State().firmware.size() != imageBytes) {
            const std::string why = "the card did not take the firmware (result " +
                                    std::to_string(cmd.GetResult()) + ", " +
                                    std::to_string(card.State().firmware.size()) + " bytes)";
            state.SkipWithError(why.c_str());
        }
    }
    const double n = double(state.iterations());
    state.counters["update_s"] = seconds / n;
    state.counters["wire_limit_s"] = WireSeconds(imageBytes);
    state.counters["ratio"] = seconds / n / WireSeconds(imageBytes);
    state.counters["line_ratio"] = seconds / (lineWire > 0 ? lineWire : 1);
    const double perPacket = packets > 0 ? 1e3 / double(packets) : 0;
    state.counters["packets"] = double(packets) / n;
    state.counters["pc_turn_ms"] = pcTurn * perPacket;
    state.counters["card_turn_ms"] = cardTurn * perPacket;
    state.counters["late_ms"] = late * perPacket;
    state.counters["other_ms"] = (seconds - lineWire - pcTurn - cardTurn - late) * perPacket;
    state.counters["cpu_ms"] = cpu * perPacket;
    state.counters["program_ratio"] = (seconds - cardTurn - late) / n / WireSeconds(imageBytes);
    state.counters["harness_realtime"] = realTime ? 1 : 0;
    state.SetBytesProcessed(int64_t(state.iterations()) * imageBytes);
}
BENCHMARK(BM_FirmwareUpdateAt115200)
    ->ArgsProduct({{256 * 1024, 1024 * 1024}, {1, 0}})
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);
// The whole payload buffer less the header: run on its own (see above).
BENCHMARK(BM_FirmwareUpdateAt115200)
    ->Name("BM_FirmwareUpdateAt115200_Full")
    ->Args({7340032 - 7, 1})
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    ProcessStartUp(); // first: the allocator settings the program runs with
    QCoreApplication app(argc, argv);
    // The full-size run takes about eleven minutes: only when asked for by name.
    bool filtered = false;
    for (int i = 1; i < argc; ++i)
        filtered = filtered || QByteArray(argv[i]).startsWith("--benchmark_filter");
    benchmark::Initialize(&argc, argv);
    if (!filtered)
        benchmark::SetBenchmarkFilter("BM_FirmwareUpdateAt115200/");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
