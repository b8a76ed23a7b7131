// Saving and loading a large project: screens of 32 programs of 16 areas each. And the first
// open of the 16,384-area project (32 screens) in a new process against the second open of the
// same file in that process, with the resident memory after the open and while every screen is
// compiled one at a time (the bench's own executable runs as that process, so it starts as the
// program does; a second child runs with the C library's allocator defaults for comparison).
#include "BenchClock.h"
#include "carddata/LedCardBuffer.h"
#include "model/KorvelantisDoc.h"
#include "model/LedClockObj.h"
#include "model/LedDateObj.h"
#include "model/LedPicObj.h"
#include "model/LedProgramObj.h"
#include "model/LedScreenObj.h"
#include "model/LedTemperObj.h"
#include "model/LedTextObj.h"
#include "model/LedTimeObj.h"
#include "platform/Archive.h"
#include "platform/ProcessStartUp.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kPrograms = 32;
constexpr int kAreas = 16;

void FillProject(CKorvelantisDoc& doc, int screens)
{
    doc.m_listScreens.DeleteAll();
    for (int s = 0; s < screens; ++s) {
        auto* screen = new CLedScreenObj(QStringLiteral("屏%1").arg(s), 480, 64);
        screen->SetCardModel(s % 3 == 0 ? 5 : s % 3 == 1 ? 19 : 44);
        doc.m_listScreens.AddTail(screen);
        for (int p = 0; p < kPrograms; ++p) {
            CLedProgramObj* program = screen->AddNewProgram();
            for (int a = 0; a < kAreas; ++a) {
                CLedAreaObj* area = nullptr;
                switch (a % 6) {
                case 0: area = new CLedTextObj(QStringLiteral("文本%1").arg(a), 1); break;
                case 1: area = new CLedClockObj("clock"); break;
                case 2: area = new CLedDateObj("date"); break;
                case 3: area = new CLedTimeObj("countdown"); break;
                case 4: area = new CLedTemperObj("temperature"); break;
                default: {
                    auto* pic = new CLedPicObj("pictures");
                    pic->AddFileItem(QStringLiteral("/nonexistent/%1.bmp").arg(a), nullptr, 0);
                    area = pic;
                }
                }
                program->m_areas.AddHead(area);
            }
        }
    }
}

QByteArray Save(CKorvelantisDoc& doc)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    CArchive ar(&buffer, CArchive::store);
    doc.Serialize(ar);
    ar.Flush();
    return bytes;
}

void BM_SaveProject(benchmark::State& state)
{
    CKorvelantisDoc doc;
    FillProject(doc, int(state.range(0)));
    qint64 bytes = 0;
    for (auto _ : state) {
        const QByteArray data = Save(doc);
        bytes += data.size();
        benchmark::DoNotOptimize(data.constData());
    }
    state.SetBytesProcessed(bytes);
    state.SetComplexityN(state.range(0) * kPrograms * kAreas);
}

void BM_LoadProject(benchmark::State& state)
{
    QByteArray data;
    {
        CKorvelantisDoc doc;
        FillProject(doc, int(state.range(0)));
        data = Save(doc);
    }
    CKorvelantisDoc doc;
    for (auto _ : state) {
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        CArchive ar(&buffer, CArchive::load);
        doc.Serialize(ar);
        benchmark::DoNotOptimize(doc.m_listScreens.GetCount());
    }
    state.SetBytesProcessed(qint64(state.iterations()) * data.size());
    state.SetComplexityN(state.range(0) * kPrograms * kAreas);
}

// ---- the first open in a new process against the second

constexpr char kOpenTwice[] = "--open-twice";
// Set for the comparison child: it keeps the C library's allocator defaults.
constexpr char kLibraryDefaults[] = "KORV_BENCH_ALLOCATOR_DEFAULTS";

// A figure of /proc/self/status in KiB ("VmRSS", "VmHWM").
long StatusKib(const char* key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key) && line.size() > qsizetype(strlen(key)) &&
            line[qsizetype(strlen(key))] == ':')
            return line.mid(qsizetype(strlen(key)) + 1).trimmed().split(' ').value(0).toLong();
    return -1;
}

// The child: opens the project twice, then compiles every screen one at a time as a send of
// each screen does (a snapshot, both buffers, all dropped before the next), and prints the
// processor times of both opens and the resident figures.
int OpenTwice(const QString& path)
{
    using benchclock::ProcessCpuSeconds;
    CKorvelantisDoc doc;
    long faults = benchclock::MinorFaults();
    double t0 = ProcessCpuSeconds();
    if (!doc.OnOpenDocument(path))
        return 2;
    const double first = ProcessCpuSeconds() - t0;
    const long firstFaults = benchclock::MinorFaults() - faults;
    faults = benchclock::MinorFaults();
    t0 = ProcessCpuSeconds();
    if (!doc.OnOpenDocument(path))
        return 2;
    const double second = ProcessCpuSeconds() - t0;
    const long secondFaults = benchclock::MinorFaults() - faults;
    const long rssOpen = StatusKib("VmRSS");
    // The peak from here on: writing 5 to clear_refs resets VmHWM to the present figure.
    if (FILE* f = fopen("/proc/self/clear_refs", "w")) {
        fputs("5", f);
        fclose(f);
    }
    t0 = ProcessCpuSeconds();
    int failed = 0;
    qint64 bytes = 0;
    for (CLedScreenObj* screen : doc.m_listScreens) {
        CLedCardBuffer d1, d2;
        failed += screen->CloneForCompile()->EncodePrograms(d1, d2) != 0;
        bytes += d1.Size() + d2.Size();
    }
    const double compile = ProcessCpuSeconds() - t0;
    if (failed > 0 || bytes == 0)
        return 3;
    printf("open first_ms=%.3f second_ms=%.3f rss_open_kib=%ld compile_ms=%.3f compile_peak_kib=%ld "
           "rss_after_kib=%ld first_faults=%ld second_faults=%ld\n",
           first * 1e3, second * 1e3, rssOpen, compile * 1e3, StatusKib("VmHWM"), StatusKib("VmRSS"),
           firstFaults, secondFaults);
    return 0;
}

struct OpenFigures
{
    double first = 0, second = 0, compile = 0, rssOpen = 0, peak = 0, rssAfter = 0, firstFaults = 0,
           secondFaults = 0;
};

bool RunOpenTwice(const QString& path, bool libraryDefaults, OpenFigures& out)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (libraryDefaults)
        env.insert(QString::fromLatin1(kLibraryDefaults), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.setStandardErrorFile(QProcess::nullDevice());
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kOpenTwice), path});
    if (!child.waitForFinished(600000) || child.exitCode() != 0)
        return false;
    const QByteArray line = child.readAllStandardOutput().trimmed();
    if (!line.startsWith("open "))
        return false;
    double* fields[] = {&out.first, &out.second,   &out.rssOpen,     &out.compile,
                        &out.peak,  &out.rssAfter, &out.firstFaults, &out.secondFaults};
    const QList<QByteArray> parts = line.mid(5).split(' ');
    if (parts.size() != qsizetype(std::size(fields)))
        return false;
    for (size_t i = 0; i < std::size(fields); ++i)
        *fields[i] = parts[qsizetype(i)].mid(parts[qsizetype(i)].indexOf('=') + 1).toDouble();
    return true;
}

// Counters: the program's settings' figures (first and second open in milliseconds of
// processor time, their ratio, the resident KiB after the open, the peak while compiling and
// after) and, prefixed "lib_", the same with the C library's defaults.
void BM_FirstAndSecondOpen(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.kvp"));
    {
        CKorvelantisDoc doc;
        FillProject(doc, 32);
        if (!doc.OnSaveDocument(path)) {
            state.SkipWithError("project not saved");
            return;
        }
    }
    OpenFigures ours, lib;
    for (auto _ : state) {
        OpenFigures a, b;
        if (!RunOpenTwice(path, false, a) || !RunOpenTwice(path, true, b)) {
            state.SkipWithError("the child failed");
            return;
        }
        for (auto [sum, one] : {std::pair{&ours, &a}, std::pair{&lib, &b}}) {
            sum->first += one->first, sum->second += one->second, sum->compile += one->compile;
            sum->firstFaults += one->firstFaults, sum->secondFaults += one->secondFaults;
            sum->rssOpen = std::max(sum->rssOpen, one->rssOpen);
            sum->peak = std::max(sum->peak, one->peak);
            sum->rssAfter = std::max(sum->rssAfter, one->rssAfter);
        }
    }
    const double n = double(state.iterations());
    for (auto [prefix, f] : {std::pair{"", &ours}, std::pair{"lib_", &lib}}) {
        const std::string p = prefix;
        state.counters[p + "first_ms"] = f->first / n;
        state.counters[p + "second_ms"] = f->second / n;
        state.counters[p + "open_ratio"] = f->first / (f->second > 0 ? f->second : 1);
        state.counters[p + "compile_ms"] = f->compile / n;
        state.counters[p + "first_faults"] = f->firstFaults / n;
        state.counters[p + "second_faults"] = f->secondFaults / n;
        state.counters[p + "rss_open_kib"] = f->rssOpen;
        state.counters[p + "compile_peak_kib"] = f->peak;
        state.counters[p + "rss_after_kib"] = f->rssAfter;
    }
    state.counters["file_kib"] = double(QFileInfo(path).size()) / 1024;
}

} // namespace

BENCHMARK(BM_SaveProject)->RangeMultiplier(2)->Range(8, 32)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_LoadProject)->RangeMultiplier(2)->Range(8, 32)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_FirstAndSecondOpen)->Unit(benchmark::kMillisecond)->Iterations(3)->Apply(benchclock::MinMax);

int main(int argc, char** argv)
{
    if (!getenv(kLibraryDefaults))
        ProcessStartUp(); // first: the allocator settings the program runs with
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc == 3 && strcmp(argv[1], kOpenTwice) == 0)
        return OpenTwice(QString::fromLocal8Bit(argv[2]));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
