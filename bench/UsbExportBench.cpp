// The USB-drive export as the export dialog's worker runs it (the data command made from the
// screen, then SaveToUsbDisk: snapshot, compile, check, write under a temporary name, sync,
// rename, sync the folder) against the same work done plainly in the same round: the snapshot
// compiled into both buffers, then the file's bytes written and synced the same way (open,
// write, fsync, rename, fsync the folder), on the same disk. The two take turns, the order
// swapping every round. Counters: both times per export, the compile's share of the baseline,
// and the ratio export / (compile + write + sync), the goal's measure (wall time: the syncs wait
// for the disk).
#include "BenchClock.h"
#include "carddata/LedCardBuffer.h"
#include "comm/commands/LedDataCmdObj.h"
#include "comm/protocol/LedCommandCodes.h"
#include "comm/transport/LedTiming.h"
#include "model/LedProgramObj.h"
#include "model/LedScreenObj.h"
#include "model/LedTextObj.h"
#include "platform/OleDateTime.h"
#include "platform/ProcessStartUp.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point t0)
{
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// 1024 x 256, double colour, series 2: eight programs of one full-screen text area paged in
// frames, so most of the file is packed pixels.
std::unique_ptr<CLedScreenObj> MakeScreen()
{
    auto screen = std::make_unique<CLedScreenObj>(QStringLiteral("bench"), 1024, 256);
    screen->SetCardModel(44);
    screen->m_nColorType = 1;
    for (int p = 0; p < 8; ++p) {
        CLedProgramObj* program = screen->AddNewProgram();
        auto* area = new CLedTextObj(QStringLiteral("text"), screen->m_nCardSeries);
        QString text;
        for (int page = 0; page < 6; ++page)
            text += QStringLiteral("第%1页 LED 显示屏 %2\n").arg(page).arg(p).repeated(8);
        area->m_strText = text;
        area->m_bMultiLine = 1;
        area->m_nEffect = 2;
        area->m_logFont.lf.lfHeight = -16;
        area->m_logFont.lf.SetFaceName(QStringLiteral("WenQuanYi Zen Hei Sharp"));
        area->m_nWidth = 1024;
        area->m_nHeight = 256;
        program->m_areas.AddHead(area);
        area->m_pProgram = program;
    }
    return screen;
}

// The baseline: the bytes to a temporary file, synced, renamed over the target, folder synced.
bool WriteAndSync(const QString& folder, const QByteArray& bytes)
{
    const QByteArray target = QFile::encodeName(QDir(folder).filePath(QStringLiteral("QV-K6DATA")));
    const QByteArray temp = target + ".tmp";
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    bool ok = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.constData(), target.constData()) == 0;
    const int dir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ok = ok && dir >= 0 && ::fsync(dir) == 0;
    if (dir >= 0)
        ::close(dir);
    return ok;
}

void BM_UsbExport(benchmark::State& state)
{
    SetLedTiming(CLedTiming{}); // the program's own timing: a file on a drive takes no pause
    // On the disk of the working folder, not a memory file system: syncing must cost what it costs.
    QTemporaryDir exportDir(QDir::currentPath() + QStringLiteral("/usb-bench-XXXXXX"));
    QTemporaryDir plainDir(QDir::currentPath() + QStringLiteral("/usb-bench-XXXXXX"));
    auto screen = MakeScreen();
    const COleDateTime t(2024, 3, 17, 10, 5, 9);
    QByteArray bytes;
    {
        CLedDataCmdObj first(screen.get(), CMD_DATA, 65008, 65009, 65010);
        QFile f(QDir(exportDir.path()).filePath(QStringLiteral("QV-K6DATA")));
        if (first.SaveToUsbDisk(exportDir.path(), t, 1, 1) != 1 || !f.open(QIODevice::ReadOnly)) {
            state.SkipWithError("the export failed");
            return;
        }
        bytes = f.readAll();
    }
    const auto exportOnce = [&] {
        CLedDataCmdObj cmd(screen.get(), CMD_DATA, 65008, 65009, 65010);
        return cmd.SaveToUsbDisk(exportDir.path(), t, 1, 1) == 1;
    };
    double compileSeconds = 0;
    const auto plainOnce = [&] {
        const auto t0 = Clock::now();
        CLedCardBuffer d1, d2;
        d1.PutU8(1);
        d1.PutU8(CMD_DATA);
        d2.PutU8(1);
        d2.PutU8(CMD_DATA_PASS2);
        if (screen->CloneForCompile()->EncodePrograms(d1, d2) != 0)
            return false;
        compileSeconds += Since(t0);
        return WriteAndSync(plainDir.path(), bytes);
    };
    double exportSeconds = 0, plainSeconds = 0;
    int round = 0;
    for (auto _ : state) {
        for (int side = 0; side < 2; ++side) {
            const bool exporting = (side + round) % 2 == 0;
            const auto t0 = Clock::now();
            if (!(exporting ? exportOnce() : plainOnce())) {
                state.SkipWithError(exporting ? "the export failed" : "the plain compile or write failed");
                return;
            }
            (exporting ? exportSeconds : plainSeconds) += Since(t0);
        }
        ++round;
    }
    const double n = double(state.iterations());
    state.counters["export_ms"] = 1000 * exportSeconds / n;
    state.counters["compile_write_sync_ms"] = 1000 * plainSeconds / n;
    state.counters["compile_ms"] = 1000 * compileSeconds / n;
    state.counters["ratio"] = plainSeconds > 0 ? exportSeconds / plainSeconds : 0;
    state.counters["file_kib"] = double(bytes.size()) / 1024;
}

BENCHMARK(BM_UsbExport)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->UseRealTime()
    ->Apply(benchclock::MinMax);

} // namespace

int main(int argc, char** argv)
{
    ProcessStartUp(); // first: the allocator settings the program runs with
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("KORVELANTIS_HOME", QFile::encodeName(home.path()));
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
