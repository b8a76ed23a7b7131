// The previews of every area kind on the design surface, each against a baseline measured in the same
// loop (counter "ratio" = preview time / baseline time):
// - sixteen areas of mixed kinds previewing, one 10 ms tick of every window, against sixteen bare
//   QImage blits of the same sizes (goal: ratio at most 1.5);
// - the per-second redraw of a 480 x 64 clock area, against drawing the same dial, text and hands
//   with QPainter alone (goal: ratio at most 2).
#include "designer/LedAreaScreen.h"
#include "designer/LedClockLikeScreen.h"
#include "designer/LedClockScreen.h"
#include "designer/LedPlayListScreen.h"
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
#include "platform/LogFont.h"
#include "platform/ProcessStartUp.h"

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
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
                t->m_nStayTime = 0;
                a = t;
                break;
            }
            case 1:
            case 5: {
                auto* p = new CLedPicObj(QStringLiteral("p%1").arg(i));
                auto* item = new CLedFileItem(png, nullptr, 2, 0);
                item->m_nEffect = 10 + i;
                item->m_nStayTime = 0;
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
                d->m_nStayTime = 0;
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

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from)
{
    return std::chrono::duration<double>(Clock::now() - from).count();
}

// One 10 ms tick of sixteen previewing areas of mixed kinds against sixteen bare blits of images of
// the windows' sizes, measured side by side in the same loop. Stays are 0, so the page-playing
// windows are nearly always in a transition; every hundredth tick also carries the once-a-second
// redraw of the clock-like windows, so the time is that of an average tick.
void BM_SixteenMixedAreasTick(benchmark::State& state)
{
    Mixed m;
    CLedScreen surface;
    surface.SetScreenSize(kAreaW * 4, kAreaH * 4);
    surface.SetProgram(m.program.get());
    surface.SetPreviewing(true);
    const QList<CLedAreaScreen*> windows = surface.AreaWindows();
    std::vector<QImage> sources, targets;
    for (CLedAreaScreen* w : windows) {
        const QSize size = w->Picture().size();
        sources.emplace_back(size, QImage::Format_RGB32);
        sources.back().fill(Qt::red);
        targets.emplace_back(size, QImage::Format_RGB32);
    }
    double ticks = 0, blits = 0;
    int round = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const bool second = ++round % 100 == 0;
        for (CLedAreaScreen* w : windows) {
            w->Tick();
            if (second) {
                if (auto* c = dynamic_cast<CLedClockLikeScreen*>(w))
                    c->SecondTick();
            }
            benchmark::DoNotOptimize(w->Picture().constBits());
        }
        ticks += Seconds(t0);
        const auto t1 = Clock::now();
        for (size_t i = 0; i < targets.size(); ++i) {
            QPainter p(&targets[i]);
            p.drawImage(0, 0, sources[i]);
            p.end();
            benchmark::DoNotOptimize(targets[i].constBits());
        }
        blits += Seconds(t1);
    }
    int frames = 0;
    for (CLedAreaScreen* w : windows) {
        if (auto* pl = dynamic_cast<CLedPlayListScreen*>(w))
            frames += pl->FramesPlayed();
    }
    const double n = double(state.iterations());
    state.counters["tick_us"] = ticks / n * 1e6;
    state.counters["blits_us"] = blits / n * 1e6;
    state.counters["ratio"] = ticks / (blits > 0 ? blits : 1);
    state.counters["frames_started"] = frames;
    surface.SetPreviewing(false);
    surface.SetProgram(nullptr);
}

constexpr int kClockW = 480;
constexpr int kClockH = 64;

// The same dial, background text and hands drawn with QPainter alone: the marks at the dial's radius
// with the clock's mark radii, the text in the clock's font where the dial put it, the four-point
// hour and minute hands, the second hand and the hub.
void PaintClockAlone(QImage& image, const CLedClockObj& clock, const QFont& font, int radius, int textX,
                     int textY, int second)
{
    image.fill(Qt::black);
    QPainter p(&image);
    p.setFont(font);
    p.setPen(Qt::red);
    p.setBrush(Qt::red);
    p.drawText(textX, textY, 200, 32, Qt::AlignLeft | Qt::AlignTop, clock.m_strBackText);
    const int cx = kClockW / 2, cy = kClockH / 2;
    for (int i = 0; i < 60; ++i) {
        const double a = i * 6.0 * M_PI / 180.0;
        const int x = cx + int(std::sin(a) * radius), y = cy - int(std::cos(a) * radius);
        const int k = i % 15 == 0  ? clock.m_nQuarterPointRadius
                      : i % 5 == 0 ? clock.m_nHourPointRadius
                                   : clock.m_nMinutePointRadius;
        if (k >= 2)
            p.drawEllipse(QRect(x - k, y - k, 2 * k, 2 * k));
        else if (k == 1)
            p.drawPoint(x, y);
    }
    const auto hand = [&](double degrees, int length, int tail, int width) {
        const double rad = degrees * M_PI / 180.0;
        const double c = std::cos(rad), s = std::sin(rad);
        p.drawPolygon(QPolygon({QPoint(cx + int(length * c), cy - int(length * s)),
                                QPoint(cx - int(width * s), cy - int(width * c)),
                                QPoint(cx - int(tail * c), cy + int(tail * s)),
                                QPoint(cx + int(width * s), cy + int(width * c))}));
    };
    hand(90 - 6.0 * 10 - second / 10.0, 5 * radius / 7, 5 * radius / 21, 2);
    hand(90 - 30.0 * 4 - 10 / 2.0, 4 * radius / 7, 2 * radius / 7, 3);
    const double sa = (90 - 6 * second) * M_PI / 180.0;
    p.drawLine(cx, cy, cx + int((radius - 4) * std::cos(sa)), cy - int((radius - 4) * std::sin(sa)));
    p.drawEllipse(QRect(cx - 3, cy - 3, 6, 6));
}

// The per-second redraw of a 480 x 64 clock area against drawing the same picture with QPainter
// alone, side by side in the same loop.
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
    w->SecondTick(); // the dial is drawn once when play starts
    QFont font = LogFontToQFont(clock->m_fontBackText.lf);
    font.setStyleStrategy(QFont::NoAntialias);
    QImage alone(kClockW, kClockH, QImage::Format_RGB32);
    const int radius = w->DialFace().radius;
    const int textX = w->DialFace().textX;
    const int textY = w->DialFace().textY;
    double area = 0, painter = 0;
    int second = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        w->SecondTick();
        benchmark::DoNotOptimize(w->Picture().constBits());
        area += Seconds(t0);
        const auto t1 = Clock::now();
        PaintClockAlone(alone, *clock, font, radius, textX, textY, second);
        benchmark::DoNotOptimize(alone.constBits());
        painter += Seconds(t1);
        second = (second + 1) % 60;
    }
    const double n = double(state.iterations());
    state.counters["area_us"] = area / n * 1e6;
    state.counters["painter_us"] = painter / n * 1e6;
    state.counters["ratio"] = area / (painter > 0 ? painter : 1);
    surface.SetPreviewing(false);
    surface.SetProgram(nullptr);
}

} // namespace

BENCHMARK(BM_SixteenMixedAreasTick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClockAreaSecond)->Unit(benchmark::kMicrosecond);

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
