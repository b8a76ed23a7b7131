// One entry-effect step at 480 x 64 against a plain full-frame scanline copy of the same size.
#include "designer/LedAreaScreenPreview.h"
#include "platform/ProcessStartUp.h"

#include <QImage>
#include <benchmark/benchmark.h>

#include <cstring>

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 64;
constexpr int kSteps = 200;

// The seed is also the blue value, so Pattern(1) and Pattern(2) differ in every pixel and an
// effect between them has no pixels that already match.
QImage Pattern(int seed)
{
    QImage img(kWidth, kHeight, QImage::Format_RGB32);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            img.setPixel(x, y, qRgb((x * 7 + seed) & 0xff, (y * 13 + seed) & 0xff, seed));
        }
    }
    return img;
}

void BM_FullFrameCopy(benchmark::State& state)
{
    const QImage src = Pattern(1);
    QImage dst(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        for (int y = 0; y < kHeight; ++y) {
            // Four bytes for each RGB32 pixel: 1,920 a row, 122,880 a frame.
            std::memcpy(dst.scanLine(y), src.constScanLine(y), size_t(kWidth) * 4);
        }
        benchmark::DoNotOptimize(dst.constBits());
    }
}

// Arguments: card series and effect number, one per routine.
void BM_EffectStep(benchmark::State& state)
{
    const QImage first = Pattern(1), second = Pattern(2);
    CLedAreaScreenPreview engine;
    engine.SetSeries(int(state.range(0)));
    const int effect = int(state.range(1));
    // Init hands over pointers to both images, so they are declared before the engine and outlive
    // it. Start follows with the effect and the step count.
    auto restart = [&] {
        engine.Init(&first, &second, kWidth, kHeight);
        engine.Start(effect, kSteps);
    };
    restart();
    for (auto _ : state) {
        // A finished effect is started again with the clock stopped, so the cost of Init and Start
        // stays out of the step time. The engine's own Steps() decides the end, not kSteps.
        if (engine.StepIndex() >= engine.Steps()) {
            state.PauseTiming();
            restart();
            state.ResumeTiming();
        }
        engine.Step();
        benchmark::DoNotOptimize(engine.Output().constBits());
    }
}

void EffectArgs(benchmark::internal::Benchmark* b)
{
    // 48 effects for series 1 (2 to 50 without 18) and 12 for series 0 make 60 runs.
    for (int effect = 2; effect <= 50; ++effect) {
        if (effect != 18) {
            b->Args({1, effect});
        }
    }
    for (int effect = 25; effect <= 36; ++effect) {
        b->Args({0, effect});
    }
}

} // namespace

BENCHMARK(BM_FullFrameCopy);
BENCHMARK(BM_EffectStep)->Apply(EffectArgs);

int main(int argc, char** argv)
{
    ProcessStartUp(); // first: the allocator settings the program runs with
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
