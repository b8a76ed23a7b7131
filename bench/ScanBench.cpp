// Auto-scan over the 16 modes of group 2 at interval 0 against its baseline: the same 16
// set-scan-mode commands (each made for its own group and mode) started and waited for back
// to back on one thread. Both run against the simulated packet card on a pseudo-terminal in
// the same run, 20 rounds a run, the order of the two swapping every round. Counters: both
// times and their ratio (auto-scan / back to back), and the median of the rounds' ratios.
// Each side is a few tens of milliseconds of thread starts, port opens and wake-ups, so
// run it pinned (taskset -c N) and with --benchmark_repetitions for min, median and max.
#include "BenchClock.h"
#include "cardsettings/LedAutoScan.h"
#include "comm/commands/LedSetScanModeCmdObj.h"
#include "comm/protocol/LedCommandCodes.h"
#include "model/LedScreenObj.h"
#include "model/ScanModeFile.h"
#include "platform/DataFolder.h"
#include "platform/IniFile.h"
#include "platform/ProcessStartUp.h"
#include "sim/SimCard.h"
#include "sim/SimLink.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

namespace {

std::unique_ptr<CLedSetScanModeCmdObj> Make(CLedScreenObj* screen, int group, int mode)
{
    return std::make_unique<CLedSetScanModeCmdObj>(screen, group, mode, CMD_SET_SCAN_MODE, 28, 29, 30);
}

void BM_AutoScanAgainstBackToBack(benchmark::State& state)
{
    QTemporaryDir home;
    qputenv("KORVELANTIS_HOME", home.path().toUtf8());
    CScanModeFile::SetShippedPath(QStringLiteral(KORV_SOURCE_DIR "/resources/ScanMode.ini"));
    SimCard card;
    SimPtyLink link(card, SimProtocol::Packet);
    WritePrivateProfileString("Serial", "ExtraPorts", link.DevicePath(), DataPath("SysConfig.ini"));
    WritePrivateProfileString("Serial", "SystemPorts", "0", DataPath("SysConfig.ini"));
    CLedScreenObj screen(QStringLiteral("bench"), 128, 32);
    screen.SetCardModel(16);
    screen.m_nColorType = 1;
    screen.m_nScreenNo = 1;
    screen.m_nBaudIndex = 3;
    screen.m_nComPort = 0;
    SimCardConfig config;
    config.cardTypeCode = screen.GetCardTypeCode();
    card.SetConfig(config);

    const auto backToBack = [&] {
        for (int mode = 0; mode < 16; ++mode) {
            auto cmd = Make(&screen, 2, mode);
            cmd->Start();
            cmd->WaitForCompletion();
            if (cmd->GetResult() != 1)
                state.SkipWithError("a scan-mode command failed");
        }
    };
    const auto autoScan = [&] {
        CLedAutoScan scan;
        QEventLoop loop;
        QObject::connect(&scan, &CLedAutoScan::Finished, &loop, &QEventLoop::quit);
        scan.Start(2, 16, 0, [&screen](int group, int mode) { return Make(&screen, group, mode); });
        if (scan.IsRunning())
            loop.exec();
    };
    // Once each before timing: the first opens of the port and the first threads.
    backToBack();
    autoScan();
    double autoSeconds = 0, baseSeconds = 0;
    std::vector<double> ratios;
    int round = 0;
    for (auto _ : state) {
        double sides[2] = {};
        for (int k = 0; k < 2; ++k) {
            const int side = (k + round) % 2;
            const auto t0 = std::chrono::steady_clock::now();
            side == 0 ? autoScan() : backToBack();
            sides[side] = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        }
        ++round;
        autoSeconds += sides[0];
        baseSeconds += sides[1];
        ratios.push_back(sides[0] / (sides[1] > 0 ? sides[1] : 1));
    }
    std::sort(ratios.begin(), ratios.end());
    const double n = double(state.iterations());
    state.counters["auto_scan_ms"] = autoSeconds / n * 1000;
    state.counters["back_to_back_ms"] = baseSeconds / n * 1000;
    state.counters["ratio"] = autoSeconds / (baseSeconds > 0 ? baseSeconds : 1);
    state.counters["round_ratio_median"] = ratios.empty() ? 0 : ratios[ratios.size() / 2];
    CScanModeFile::SetShippedPath(QString());
}
BENCHMARK(BM_AutoScanAgainstBackToBack)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20)
    ->Apply(benchclock::MinMax);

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
