// Auto-scan over the 16 modes of group 2 at interval 0 against its baseline: the same 16
// set-scan-mode commands (each made for its own group and mode) started and waited for back
// to back on one thread. Both run against the simulated packet card on a pseudo-terminal in
// the same run. Counters: both times and their ratio (auto-scan / back to back).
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
#include <benchmark/benchmark.h>
#include <chrono>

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

    double autoSeconds = 0, baseSeconds = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        for (int mode = 0; mode < 16; ++mode) {
            auto cmd = Make(&screen, 2, mode);
            cmd->Start();
            cmd->WaitForCompletion();
            if (cmd->GetResult() != 1)
                state.SkipWithError("a scan-mode command failed");
        }
        baseSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

        CLedAutoScan scan;
        QEventLoop loop;
        QObject::connect(&scan, &CLedAutoScan::Finished, &loop, &QEventLoop::quit);
        t0 = std::chrono::steady_clock::now();
        scan.Start(2, 16, 0, [&screen](int group, int mode) { return Make(&screen, group, mode); });
        if (scan.IsRunning())
            loop.exec();
        autoSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    const double n = double(state.iterations());
    state.counters["auto_scan_ms"] = autoSeconds / n * 1000;
    state.counters["back_to_back_ms"] = baseSeconds / n * 1000;
    state.counters["ratio"] = autoSeconds / (baseSeconds > 0 ? baseSeconds : 1);
    CScanModeFile::SetShippedPath(QString());
}
BENCHMARK(BM_AutoScanAgainstBackToBack)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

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
