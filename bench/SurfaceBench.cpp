// Sixteen text areas previewing at once: one 10 ms tick of every window (engine frame shown, play state
// advanced) against sixteen plain scanline copies of the same area size.
#include "designer/LedScreen.h"
#include "designer/LedTextScreen.h"
#include "model/LedProgramObj.h"
#include "model/LedScreenObj.h"
#include "model/LedTextObj.h"
#include "platform/ProcessStartUp.h"

#include <QApplication>
#include <QImage>
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

namespace {

constexpr int kAreaW = 128;
constexpr int kAreaH = 32;
constexpr int kAreas = 16;

void BM_SixteenAreaCopies(benchmark::State& state)
{
    QImage src(kAreaW, kAreaH, QImage::Format_RGB32);
    src.fill(Qt::red);
    std::vector<QImage> dst(kAreas, QImage(kAreaW, kAreaH, QImage::Format_RGB32));
    for (auto _ : state) {
        for (QImage& d : dst) {
            for (int y = 0; y < kAreaH; ++y)
                std::memcpy(d.scanLine(y), src.constScanLine(y), size_t(kAreaW) * 4);
            benchmark::DoNotOptimize(d.constBits());
        }
    }
}

void BM_SixteenTextAreasTick(benchmark::State& state)
{
    CLedScreenObj screen(QStringLiteral("s"), kAreaW * 4, kAreaH * 4);
    screen.m_nCardSeries = 1;
    auto program = std::make_unique<CLedProgramObj>(QStringLiteral("p"));
    program->SetScreen(&screen);
    for (int i = 0; i < kAreas; ++i) {
        auto* t = new CLedTextObj(QStringLiteral("t%1").arg(i), 1);
        t->m_nX = (i % 4) * kAreaW;
        t->m_nY = (i / 4) * kAreaH;
        t->m_nWidth = kAreaW;
        t->m_nHeight = kAreaH;
        t->m_strText = QStringLiteral("Area %1 scrolls its text page after page").arg(i);
        t->m_nEffect = 2 + i; // a spread of routines
        t->m_nStayTime = 0;
        program->m_areas.AddHead(t);
        t->SetProgram(program.get());
    }
    const bool paint = state.range(0) != 0;
    CLedScreen surface;
    surface.SetScreenSize(kAreaW * 4, kAreaH * 4);
    surface.SetZoom(2);
    surface.SetProgram(program.get());
    if (paint) {
        surface.show();
        QApplication::processEvents(); // exposed, so repaint draws
    }
    surface.SetPreviewing(true);
    const QList<CLedAreaScreen*> windows = surface.AreaWindows();
    for (auto _ : state) {
        for (CLedAreaScreen* w : windows) {
            w->Tick();
            if (paint)
                w->repaint(); // the widget shows the frame at zoom 2
        }
    }
    surface.SetPreviewing(false);
    surface.SetProgram(nullptr);
}

} // namespace

BENCHMARK(BM_SixteenAreaCopies);
// Argument 1: every window also repaints itself, as the 10 ms tick makes it do on screen.
BENCHMARK(BM_SixteenTextAreasTick)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    ProcessStartUp(); // first: the allocator settings the program runs with
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
