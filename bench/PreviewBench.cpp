// The previews of every area kind on the design surface:
// - sixteen areas of mixed kinds previewing, one 10 ms tick of every window, against sixteen bare
//   QImage blits of the same sizes (BM_SixteenBlits);
// - the per-second redraw of a 480 x 64 clock area, against drawing the same dial, text and hands
//   with QPainter alone (BM_ClockDrawnByPainter).
#include "designer/LedAreaScreen.h"
#include "designer/LedClockScreen.h"
#include "designer/LedScreen.h"
#include "model/LedClockObj.h"
#include "model/LedDateObj.h"
#include "model/LedDymanicObj.h"
#include "model/LedFileItem.h"
#include "model/LedPicObj.h"
#include "model/LedProgramObj.h"
#include "model/LedScreenObj.h"
#include "model/LedTemperObj.h"
#include "model/LedTextObj.h"
#include "model/LedTimeObj.h"
#include "model/LedVideoObj.h"

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

constexpr int kAreaW = 120;
constexpr int kAreaH = 32;
constexpr int kAreas = 16;

// Sixteen areas on a 480 x 128 screen, four of each row: text, picture, animation and dynamic text
// areas play frames; a clock, a date, a count-down and a temperature area redraw once a second.
struct Mixed
{
    QTemporaryDir dir;
    CLedScreenObj screen{QStringLiteral("s"), kAreaW * 4, kAreaH * 4};
    std::unique_ptr<CLedProgramObj> program = std::make_unique<CLedProgramObj>(QStringLiteral("p"));

    Mixed()
    {
        screen.SetCardModel(40);
        program->SetScreen(&screen);
        QImage img(kAreaW, kAreaH, QImage::Format_RGB32);
        img.fill(Qt::green);
        QPainter(&img).fillRect(10, 4, 60, 20, Qt::red);
        const QString png = dir.filePath(QStringLiteral("p.png"));
        img.save(png);
        for (int i = 0; i < kAreas; ++i) {
            CLedAreaObj* a = nullptr;
            switch (i % 8) {
            case 0:
            case 4: {
                auto* t = new CLedTextObj(QStringLiteral("t%1").arg(i), 2);
                t->m_strText = QStringLiteral("Area %1 scrolls its text page after page").arg(i);
                t->m_nEffect = 2 + i;
                a = t;
                break;
            }
            case 1:
            case 5: {
                auto* p = new CLedPicObj(QStringLiteral("p%1").arg(i));
                auto* item = new CLedFileItem(png, nullptr, 2, 0);
                item->m_nEffect = 10 + i;
                p->m_fileList.AddHead(item);
                a = p;
                break;
            }
            case 2: {
                auto* v = new CLedVideoObj(QStringLiteral("v%1").arg(i));
                auto* item = new CLedFileItem(png, nullptr, 2, 0);
                item->m_nSpeed = 1;
                v->m_fileList.AddHead(item);
                a = v;
                break;
            }
            case 6: {
                auto* d = new CLedDymanicObj(QStringLiteral("d%1").arg(i));
                d->m_strText = QStringLiteral("Dynamic text of area %1 in pages").arg(i);
                d->m_nEffect = 3;
                a = d;
                break;
            }
            case 3:
                a = i < 8 ? static_cast<CLedAreaObj*>(new CLedClockObj(QStringLiteral("c")))
                          : new CLedDateObj(QStringLiteral("date"));
                break;
            default:
                a = i < 8 ? static_cast<CLedAreaObj*>(new CLedTimeObj(QStringLiteral("cd")))
                          : new CLedTemperObj(QStringLiteral("temp"));
                break;
            }
            a->m_nX = (i % 4) * kAreaW;
            a->m_nY = (i / 4) * kAreaH;
            a->m_nWidth = kAreaW;
            a->m_nHeight = kAreaH;
            program->m_areas.AddHead(a);
            a->SetProgram(program.get());
        }
    }
};

void BM_SixteenBlits(benchmark::State& state)
{
    QImage src(kAreaW, kAreaH, QImage::Format_RGB32);
    src.fill(Qt::red);
    std::vector<QImage> dst(kAreas, QImage(kAreaW, kAreaH, QImage::Format_RGB32));
    for (auto _ : state) {
        for (QImage& d : dst) {
            QPainter p(&d);
            p.drawImage(0, 0, src);
            p.end();
            benchmark::DoNotOptimize(d.constBits());
        }
    }
}

void BM_SixteenMixedAreasTick(benchmark::State& state)
{
    Mixed m;
    CLedScreen surface;
    surface.SetScreenSize(kAreaW * 4, kAreaH * 4);
    surface.SetProgram(m.program.get());
    surface.SetPreviewing(true);
    const QList<CLedAreaScreen*> windows = surface.AreaWindows();
    for (auto _ : state) {
        for (CLedAreaScreen* w : windows)
            w->Tick();
    }
    surface.SetPreviewing(false);
    surface.SetProgram(nullptr);
}

constexpr int kClockW = 480;
constexpr int kClockH = 64;

void BM_ClockDrawnByPainter(benchmark::State& state)
{
    QImage image(kClockW, kClockH, QImage::Format_RGB32);
    QFont font(QStringLiteral("WenQuanYi Zen Hei Sharp"));
    font.setPixelSize(16);
    font.setStyleStrategy(QFont::NoAntialias);
    const int cx = kClockW / 2, cy = kClockH / 2, r = 30;
    int second = 0;
    for (auto _ : state) {
        image.fill(Qt::black);
        QPainter p(&image);
        p.setFont(font);
        p.setPen(Qt::red);
        p.drawText(cx - 12, 4, 24, 16, Qt::AlignCenter, QStringLiteral("时钟"));
        p.setBrush(Qt::red);
        for (int i = 0; i < 60; ++i) {
            const double a = i * 6.0 * M_PI / 180.0;
            const int x = cx + int(std::sin(a) * r), y = cy - int(std::cos(a) * r);
            if (i % 5 == 0)
                p.drawEllipse(QRect(x - 2, y - 2, 4, 4));
            else
                p.drawPoint(x, y);
        }
        const double sa = (90 - 6 * second) * M_PI / 180.0;
        p.drawPolygon(QPolygon({QPoint(cx + int(20 * std::cos(sa)), cy - int(20 * std::sin(sa))),
                                QPoint(cx - 2, cy), QPoint(cx, cy + 5), QPoint(cx + 2, cy)}));
        p.drawPolygon(
            QPolygon({QPoint(cx + 10, cy - 10), QPoint(cx - 3, cy), QPoint(cx, cy + 8), QPoint(cx + 3, cy)}));
        p.drawLine(cx, cy, cx + int(26 * std::cos(sa)), cy - int(26 * std::sin(sa)));
        p.drawEllipse(QRect(cx - 3, cy - 3, 6, 6));
        p.end();
        second = (second + 1) % 60;
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_ClockAreaSecond(benchmark::State& state)
{
    CLedScreenObj screen(QStringLiteral("s"), kClockW, kClockH);
    screen.SetCardModel(40);
    auto program = std::make_unique<CLedProgramObj>(QStringLiteral("p"));
    program->SetScreen(&screen);
    auto* clock = new CLedClockObj(QStringLiteral("c"));
    clock->m_nWidth = kClockW;
    clock->m_nHeight = kClockH;
    program->m_areas.AddHead(clock);
    clock->SetProgram(program.get());
    CLedScreen surface;
    surface.SetScreenSize(kClockW, kClockH);
    surface.SetProgram(program.get());
    surface.SetPreviewing(true);
    auto* w = dynamic_cast<CLedClockScreen*>(surface.WindowOf(clock));
    for (auto _ : state) {
        w->SecondTick();
        benchmark::DoNotOptimize(w->Picture().constBits());
    }
    surface.SetPreviewing(false);
    surface.SetProgram(nullptr);
}

} // namespace

BENCHMARK(BM_SixteenBlits);
BENCHMARK(BM_SixteenMixedAreasTick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClockDrawnByPainter)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClockAreaSecond)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
