// 64 KiB of program data through each serial protocol (classic and packet) to the simulated
// card over a relay that carries bytes at 115200 baud with 11 bits a byte (start, 8 data,
// parity, stop), as a real line does. The baseline is the wire limit: the time every byte
// the exchange put on the line, both directions added (the protocol waits for each answer
// before it goes on), needs at 11 bits a byte. Default timing table. Counters: the measured
// time, the wire limit, their ratio, and the payload's own wire time for comparison.
#include "PacedPtyRelay.h"
#include "ProgramDataCmd.h"
#include "comm/commands/LedCmdObj.h"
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
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

constexpr int kBytes = 64 * 1024;
constexpr int kBaud = 115200;
constexpr int kBitsPerByte = 11;

double WireSeconds(int64_t bytes)
{
    return double(bytes) * kBitsPerByte / kBaud;
}

// Argument 0: a classic card (model 5); 1: a packet card (model 16).
void BM_ProgramDataAt115200(benchmark::State& state)
{
    const bool packet = state.range(0) == 1;
    QTemporaryDir home;
    qputenv("KORVELANTIS_HOME", home.path().toUtf8());
    SetLedTiming(CLedTiming{});

    SimCard card;
    SimPtyLink link(card, packet ? SimProtocol::Packet : SimProtocol::Classic);
    PacedPtyRelay relay(link.DevicePath(), kBaud, kBitsPerByte);
    WritePrivateProfileString("Serial", "ExtraPorts", relay.PcPath(), DataPath("SysConfig.ini"));
    CLedScreenObj screen(QStringLiteral("bench"), 128, 32);
    screen.SetCardModel(packet ? 16 : 5);
    screen.m_nColorType = 1;
    screen.m_nScreenNo = 1;
    screen.m_nBaudIndex = 3; // 115200
    screen.m_nComPort = int(CLedSerialPortList::Ports().indexOf(relay.PcPath()));
    SimCardConfig config;
    config.cardTypeCode = screen.GetCardTypeCode();
    card.SetConfig(config);
    const QByteArray bytes = ProgramBytes(kBytes);

    double seconds = 0, wire = 0;
    for (auto _ : state) {
        const int64_t before = relay.BytesToFar() + relay.BytesToPc();
        const int accepted = card.AcceptedCount();
        const auto t0 = std::chrono::steady_clock::now();
        ProgramDataCmd cmd(&screen, &bytes);
        cmd.Start();
        cmd.WaitForCompletion();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        wire += WireSeconds(relay.BytesToFar() + relay.BytesToPc() - before);
        if (cmd.GetResult() != 1 || card.AcceptedCount() == accepted)
            state.SkipWithError("the card did not accept the data");
    }
    const double n = double(state.iterations());
    state.counters["protocol_ms"] = seconds / n * 1000;
    state.counters["wire_limit_ms"] = wire / n * 1000;
    state.counters["ratio"] = seconds / (wire > 0 ? wire : 1);
    state.counters["payload_wire_ms"] = WireSeconds(kBytes) * 1000;
    state.counters["payload_ratio"] = seconds / n / WireSeconds(kBytes);
    state.SetBytesProcessed(int64_t(state.iterations()) * kBytes);
}
BENCHMARK(BM_ProgramDataAt115200)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    ProcessStartUp(); // first: the allocator settings the program runs with
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
