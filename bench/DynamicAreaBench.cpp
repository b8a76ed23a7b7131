// Dynamic areas, each against a baseline measured in the same run:
// - 50 dynamic areas watched and idle (shortest check interval, sources unchanged): the
//   process's processor time per second of wall time while the owner's event loop runs,
//   against the same loop without watchers. Goal: the watchers' share under 1% of one core.
// - A changed source file reaching the simulated card over TCP from
//   the write to the card's acknowledgement, against sending the same header and data alone
//   through the same transport. Goal: ratio under 2. The blocks go without the socket's pause
//   (the card takes the data's end from a silence).
#include "comm/commands/LedDyCheckFileThread.h"
#include "comm/commands/LedDynamicUpdate.h"
#include "comm/protocol/LedCommandCodes.h"
#include "comm/transport/LedDymanicNet.h"
#include "comm/transport/LedTiming.h"
#include "model/LedDymanicObj.h"
#include "model/LedProgramObj.h"
#include "model/LedScreenObj.h"
#include "sim/SimCard.h"
#include "sim/SimLink.h"

#include "carddata/LedCardBuffer.h"
#include "platform/ProcessStartUp.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <sys/resource.h>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

double CpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Runs the event loop for ms milliseconds; the processor seconds used meanwhile.
double LoopCpu(int ms)
{
    const double c0 = CpuSeconds();
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < end) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return CpuSeconds() - c0;
}

bool PumpUntil(const std::function<bool()>& done, int timeoutMs)
{
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (Clock::now() > end)
            return false;
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

void Write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
}

std::unique_ptr<CLedScreenObj> Screen(int areas, const QTemporaryDir& dir, int port)
{
    auto screen = std::make_unique<CLedScreenObj>(QStringLiteral("bench"), 128, 32);
    screen->SetCardModel(12);
    screen->m_nColorType = 1;
    screen->m_nCommMode = COMM_MODE_NETWORK;
    screen->m_strIpAddress = QStringLiteral("127.0.0.1");
    screen->m_nPort = port;
    CLedProgramObj* program = screen->AddNewProgram();
    for (int i = 0; i < areas; ++i) {
        auto* area = new CLedDymanicObj(QStringLiteral("d%1").arg(i));
        program->m_areas.AddHead(area);
        area->m_pProgram = program;
        area->m_nWidth = 128;
        area->m_nHeight = 16;
        area->m_bCardFont = 1;
        area->m_nCheckInterval = 2;
        area->m_strSourcePath = dir.filePath(QStringLiteral("s%1.txt").arg(i));
        Write(area->m_strSourcePath, QByteArray(500, 'a'));
        area->m_strText = QString(500, QLatin1Char('a'));
        // Loaded as saved: the file has not changed since.
        area->m_tmFile = CTime(QFileInfo(area->m_strSourcePath).lastModified().toSecsSinceEpoch());
    }
    return screen;
}

void BM_IdleWatchers(benchmark::State& state)
{
    QTemporaryDir home;
    qputenv("KORVELANTIS_HOME", home.path().toUtf8());
    CLedDyCheckFileThread::Install();
    constexpr int kAreas = 50;
    const int ms = int(state.range(0));
    double watched = 0, plain = 0, wall = 0;
    for (auto _ : state) {
        plain += LoopCpu(ms);
        QTemporaryDir dir;
        auto screen = Screen(kAreas, dir, 1);
        for (CLedAreaObj* a : screen->m_programs.GetHead()->m_areas)
            static_cast<CLedDymanicObj*>(a)->EnableAutoUpdate(1);
        LoopCpu(200); // the first checks
        watched += LoopCpu(ms);
        wall += ms / 1000.0;
        for (CLedAreaObj* a : screen->m_programs.GetHead()->m_areas) {
            if (static_cast<CLedDymanicObj*>(a)->IsUpdatePending())
                state.SkipWithError("an idle area found a change");
        }
    }
    state.counters["loop_core_pct"] = plain / wall * 100;
    state.counters["watched_core_pct"] = watched / wall * 100;
    state.counters["watchers_core_pct"] = (watched - plain) / wall * 100;
    CLedDymanicObj::SetWatcherFactory(nullptr);
}
BENCHMARK(BM_IdleWatchers)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_ChangeReachesCard(benchmark::State& state)
{

    QTemporaryDir home;
    qputenv("KORVELANTIS_HOME", home.path().toUtf8());
    // The simulated card takes a partial update's end from a silence, so the blocks go
    // without the socket's pause after each send (which both ways would pay alike).
    CLedTiming timing;
    timing.tcpSendPauseMs = 0;
    timing.tcpClosePauseMs = 0;
    SetLedTiming(timing);
    CLedDyCheckFileThread::Install();
    SimCard card;
    SimTcpLink link(card, SimProtocol::Classic);
    QTemporaryDir dir;
    auto screen = Screen(1, dir, link.Port());
    SimCardConfig config;
    config.cardTypeCode = screen->GetCardTypeCode();
    card.SetConfig(config);
    auto* area = static_cast<CLedDymanicObj*>(screen->m_programs.GetHead()->m_areas.GetHead());
    area->EnableAutoUpdate(1);

    double viaWatcher = 0, alone = 0;
    int round = 0;
    for (auto _ : state) {
        const int before = card.State().accepted.value(CMD_DYNAMIC_AREA);
        const auto t0 = Clock::now();
        Write(area->m_strSourcePath, QByteArray(500, char('b' + round++ % 20)));
        if (!PumpUntil(
                [&] {
                    return card.State().accepted.value(CMD_DYNAMIC_AREA) > before && !area->IsUpdatePending();
                },
                20000))
            state.SkipWithError("the change did not reach the card");
        viaWatcher += std::chrono::duration<double>(Clock::now() - t0).count();

        auto update = CLedDynamicUpdate::Make(*area);
        CLedCardBuffer data;
        update->BuildData(data);
        const auto t1 = Clock::now();
        CLedDymanicNet net(update->Link(), nullptr);
        if (net.Send(update->Header(), data.Data()) != CLedDymanicMedia::Outcome::Done)
            state.SkipWithError("the bytes alone did not reach the card");
        alone += std::chrono::duration<double>(Clock::now() - t1).count();
        state.counters["bytes"] = double(data.Size());
    }
    const double n = double(state.iterations());
    state.counters["watcher_ms"] = viaWatcher / n * 1000;
    state.counters["alone_ms"] = alone / n * 1000;
    state.counters["ratio"] = viaWatcher / (alone > 0 ? alone : 1);
    screen.reset();
    CLedDymanicObj::SetWatcherFactory(nullptr);
}
BENCHMARK(BM_ChangeReachesCard)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    ProcessStartUp(); // first: the allocator settings the program runs with
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv); // the fonts of the compile
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
