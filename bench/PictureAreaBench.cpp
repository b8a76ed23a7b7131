// A picture area whose play list holds one GIF of 100 frames at 480 x 64: the compile of the
// area against decoding the same frames and packing them alone. BM_CompileAgainstDecodeAndPack
// takes turns between the two in every round and states the ratio of their processor times
// (the goal's measure) and the page faults of a compile; the other two time each side alone.
#include "BenchClock.h"
#include "carddata/LedCardBuffer.h"
#include "carddata/LedPixelPacker.h"
#include "model/LedFileItem.h"
#include "model/LedPicObj.h"
#include "model/LedProgramObj.h"
#include "model/LedScreenObj.h"
#include "platform/ProcessStartUp.h"

#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <gif_lib.h>
#include <memory>

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 64;
constexpr int kFrames = 100;

// A 100-frame GIF: a red bar that moves right by 4 pixels a frame over black.
QString WriteGif(const QString& path)
{
    int error = 0;
    GifFileType* gif = EGifOpenFileName(path.toLocal8Bit().constData(), false, &error);
    if (!gif)
        return {};
    GifColorType colors[2] = {{0, 0, 0}, {255, 0, 0}};
    ColorMapObject* map = GifMakeMapObject(2, colors);
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, kWidth, kHeight, 1, 0, map);
    std::vector<GifPixelType> row(kWidth);
    for (int f = 0; f < kFrames; ++f) {
        unsigned char gce[4] = {0, 10, 0, 0}; // 1/10 s a frame
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, gce);
        EGifPutImageDesc(gif, 0, 0, kWidth, kHeight, false, nullptr);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x)
                row[size_t(x)] = (x >= f * 4 && x < f * 4 + 40) ? 1 : 0;
            EGifPutLine(gif, row.data(), kWidth);
        }
    }
    GifFreeMapObject(map);
    EGifCloseFile(gif, &error);
    return path;
}

struct Fixture
{
    Fixture()
    {
        path = WriteGif(dir.filePath(QStringLiteral("bar.gif")));
        screen = std::make_unique<CLedScreenObj>(QStringLiteral("屏1"), kWidth, kHeight);
        screen->SetCardModel(16);
        CLedProgramObj* program = screen->AddNewProgram();
        area = new CLedPicObj(QStringLiteral("图文1"));
        program->m_areas.AddHead(area);
        area->m_pProgram = program;
        area->m_nWidth = kWidth;
        area->m_nHeight = kHeight;
        auto* item = new CLedFileItem(path, nullptr, area->GetCardSeries(), 0);
        item->m_nEffect = 1;
        area->m_fileList.AddHead(item);
    }
    QTemporaryDir dir;
    QString path;
    std::unique_ptr<CLedScreenObj> screen;
    CLedPicObj* area = nullptr;
};

void BM_CompileGifArea(benchmark::State& state)
{
    Fixture f;
    qsizetype bytes = 0;
    const long faults = benchclock::MinorFaults();
    for (auto _ : state) {
        CLedCardBuffer buf;
        f.area->BuildCardData(buf, 1, 0, 16);
        if (buf.Failed())
            state.SkipWithError("compile failed");
        bytes = buf.Size();
    }
    state.counters["bytes"] = double(bytes);
    state.counters["faults_per_compile"] =
        double(benchclock::MinorFaults() - faults) / double(state.iterations());
}

// The baseline: the same frames decoded and packed, nothing else.
void BM_DecodeAndPackOnly(benchmark::State& state)
{
    Fixture f;
    qsizetype bytes = 0;
    for (auto _ : state) {
        CLedCardBuffer buf;
        QImageReader reader(f.path);
        QImage frame;
        while (reader.read(&frame)) {
            const QImage rgb = frame.convertToFormat(QImage::Format_RGB32);
            CLedPixelPacker::Pack(CLedPixelPacker::SourceBitmap, rgb, buf, 0, kWidth, kHeight, 1, 0, 16, 1);
        }
        bytes = buf.Size();
    }
    state.counters["bytes"] = double(bytes);
}

// Both sides in turns, once each a round, on the same machine state.
void BM_CompileAgainstDecodeAndPack(benchmark::State& state)
{
    using namespace benchclock;
    Fixture f;
    double compile = 0, base = 0;
    long faults = 0;
    for (auto _ : state) {
        double t0 = ProcessCpuSeconds();
        {
            CLedCardBuffer buf;
            QImageReader reader(f.path);
            QImage frame;
            while (reader.read(&frame)) {
                const QImage rgb = frame.convertToFormat(QImage::Format_RGB32);
                CLedPixelPacker::Pack(CLedPixelPacker::SourceBitmap, rgb, buf, 0, kWidth, kHeight, 1, 0, 16,
                                      1);
            }
            benchmark::DoNotOptimize(buf.Size());
        }
        base += ProcessCpuSeconds() - t0;
        const long f0 = MinorFaults();
        t0 = ProcessCpuSeconds();
        {
            CLedCardBuffer buf;
            f.area->BuildCardData(buf, 1, 0, 16);
            if (buf.Failed())
                state.SkipWithError("compile failed");
        }
        compile += ProcessCpuSeconds() - t0;
        faults += MinorFaults() - f0;
    }
    const double n = double(state.iterations());
    state.counters["compile_ms"] = compile / n * 1e3;
    state.counters["decode_pack_ms"] = base / n * 1e3;
    state.counters["ratio"] = compile / (base > 0 ? base : 1);
    state.counters["faults_per_compile"] = double(faults) / n;
}

BENCHMARK(BM_CompileGifArea)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeAndPackOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompileAgainstDecodeAndPack)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2)
    ->Apply(benchclock::MinMax);

} // namespace

int main(int argc, char** argv)
{
    ProcessStartUp(); // first: the allocator settings the program runs with
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
