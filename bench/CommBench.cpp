// 1 MiB of program data through the packet protocol to the simulated card over a
// pseudo-terminal, against writing the same bytes to the same pseudo-terminal without
// a protocol. Pauses are 0; the counters give both times and their ratio.
#include "ProgramDataCmd.h"
#include "comm/commands/LedCmdObj.h"
#include "comm/protocol/LedCommandCodes.h"
#include "comm/transport/LedSerialPort.h"
#include "comm/transport/LedSerialPortList.h"
#include "comm/transport/LedTiming.h"
#include "model/LedScreenObj.h"
#include "platform/DataFolder.h"
#include "platform/IniFile.h"
#include "sim/SimCard.h"
#include "sim/SimLink.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

constexpr int kBytes = 1 << 20;

double Seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

void BM_PacketProtocolVersusBareWrite(benchmark::State& state)
{
    QTemporaryDir home;
    qputenv("KORVELANTIS_HOME", home.path().toUtf8());
    CLedTiming timing;
    timing.classicAckPollMs = 0;
    timing.tcpSendPauseMs = 0;
    timing.tcpClosePauseMs = 0;
    SetLedTiming(timing);

    SimCard card;
    SimPtyLink link(card, SimProtocol::Packet);
    WritePrivateProfileString("Serial", "ExtraPorts", link.DevicePath(), DataPath("SysConfig.ini"));
    CLedScreenObj screen(QStringLiteral("bench"), 128, 32);
    screen.SetCardModel(16);
    screen.m_nColorType = 1;
    screen.m_nScreenNo = 1;
    screen.m_nBaudIndex = 3;
    screen.m_nComPort = int(CLedSerialPortList::Ports().indexOf(link.DevicePath()));
    const QByteArray bytes = ProgramBytes(kBytes);

    double bare = 0, protocol = 0;
    for (auto _ : state) {
        // Bare: the same bytes written to the same line, until the card side has them all.
        link.ClearSink();
        link.SetSink(true);
        {
            CLedSerialPort port;
            port.Open(link.DevicePath(), 115200, ISerialLine::ParityNone, 8, 0, 0);
            const auto t0 = std::chrono::steady_clock::now();
            port.Write(reinterpret_cast<const uint8_t*>(bytes.constData()), kBytes);
            link.WaitSinkBytes(kBytes, 60000);
            bare += Seconds(std::chrono::steady_clock::now() - t0);
        }
        link.SetSink(false);

        // Protocol: the whole command, handshake to final answer.
        const auto t0 = std::chrono::steady_clock::now();
        ProgramDataCmd cmd(&screen, &bytes);
        cmd.Start();
        cmd.WaitForCompletion();
        protocol += Seconds(std::chrono::steady_clock::now() - t0);
        if (cmd.GetResult() != 1)
            state.SkipWithError("the card did not accept the data");
    }
    const double n = double(state.iterations());
    state.counters["bare_ms"] = bare / n * 1000;
    state.counters["protocol_ms"] = protocol / n * 1000;
    state.counters["ratio"] = protocol / (bare > 0 ? bare : 1);
    state.SetBytesProcessed(int64_t(state.iterations()) * kBytes);
    SetLedTiming(CLedTiming{});
}
BENCHMARK(BM_PacketProtocolVersusBareWrite)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
