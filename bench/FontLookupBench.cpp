// Many small text areas, where turning each area's font record into a font is most of the
// compile: the compile with the font resolutions kept, against the same compile asking the
// font database for every conversion (the kept answers forgotten before each area and each
// frame); and one conversion, kept and asked afresh, against making a plain QFont.
// Each benchmark times its pair in the same run; the counter "ratio" is the measure.
#include "carddata/LedCardBuffer.h"
#include "model/LedProgramObj.h"
#include "model/LedScreenObj.h"
#include "model/LedTextObj.h"
#include "platform/LogFont.h"
#include "platform/ProcessStartUp.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kPrograms = 32;
constexpr int kAreas = 16;
const char16_t* const kFaces[] = {u"WenQuanYi Zen Hei Sharp", u"宋体", u"Arial", u"DejaVu Sans"};

// 480 x 64, series 1: 32 programs of 16 text areas of 30 x 16, each a few characters in
// one of four faces (one a Windows face that resolves to its substitute).
std::unique_ptr<CLedScreenObj> MakeScreen()
{
    auto screen = std::make_unique<CLedScreenObj>(QStringLiteral("bench"), 480, 64);
    screen->SetCardModel(16);
    for (int p = 0; p < kPrograms; ++p) {
        CLedProgramObj* program = screen->AddNewProgram();
        for (int a = 0; a < kAreas; ++a) {
            auto* area = new CLedTextObj(QStringLiteral("text%1").arg(a), screen->m_nCardSeries);
            area->m_strText = QStringLiteral("%1:%2").arg(p).arg(a);
            area->m_nEffect = 1;
            area->m_logFont.lf.lfHeight = -16;
            area->m_logFont.lf.SetFaceName(QString::fromUtf16(kFaces[a % 4]));
            area->m_nWidth = 30;
            area->m_nHeight = 16;
            area->m_nX = (a % 16) * 30;
            program->m_areas.AddHead(area);
            area->m_pProgram = program;
        }
    }
    return screen;
}

struct Compiled
{
    CLedCardBuffer buf, buf2;
    int status = -1;
};

void BM_CompileSmallTextAreas(benchmark::State& state)
{
    const std::unique_ptr<CLedScreenObj> screen = MakeScreen();
    double kept = 0, asked = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        Compiled warm;
        t.start();
        warm.status = screen->EncodePrograms(warm.buf, warm.buf2);
        kept += t.nsecsElapsed() / 1e9;

        // The compile asks its stop check before every area and every frame: forgetting the
        // answers there makes every conversion ask the font database, as before they were kept.
        Compiled cold;
        for (CLedCardBuffer* b : {&cold.buf, &cold.buf2}) {
            b->SetCancelCheck([] {
                ClearFontResolutionCache();
                return false;
            });
        }
        t.start();
        cold.status = screen->EncodePrograms(cold.buf, cold.buf2);
        asked += t.nsecsElapsed() / 1e9;
        if (warm.status != 0 || cold.status != 0 || warm.buf.Data() != cold.buf.Data() ||
            warm.buf2.Data() != cold.buf2.Data()) {
            state.SkipWithError("the compiles differ");
            return;
        }
    }
    const double n = double(state.iterations());
    state.counters["kept_ms"] = kept / n * 1e3;
    state.counters["asked_ms"] = asked / n * 1e3;
    state.counters["ratio"] = asked / (kept > 0 ? kept : 1);
}

void BM_FontRecordConversion(benchmark::State& state)
{
    LOGFONTW lf;
    lf.lfHeight = -16;
    lf.SetFaceName(QStringLiteral("宋体"));
    constexpr int kCalls = 100;
    double kept = 0, asked = 0, plain = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        for (int i = 0; i < kCalls; ++i)
            benchmark::DoNotOptimize(LogFontToQFont(lf));
        kept += t.nsecsElapsed() / 1e9;
        t.start();
        for (int i = 0; i < kCalls; ++i) {
            ClearFontResolutionCache();
            benchmark::DoNotOptimize(LogFontToQFont(lf));
        }
        asked += t.nsecsElapsed() / 1e9;
        t.start();
        for (int i = 0; i < kCalls; ++i) {
            QFont font(QStringLiteral("WenQuanYi Zen Hei Sharp"));
            font.setPixelSize(16);
            benchmark::DoNotOptimize(font);
        }
        plain += t.nsecsElapsed() / 1e9;
    }
    const double calls = double(state.iterations()) * kCalls;
    state.counters["kept_us"] = kept / calls * 1e6;
    state.counters["asked_us"] = asked / calls * 1e6;
    state.counters["plain_us"] = plain / calls * 1e6;
    state.counters["ratio"] = kept / (plain > 0 ? plain : 1); // kept conversion against a plain QFont
}

} // namespace

BENCHMARK(BM_CompileSmallTextAreas)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FontRecordConversion)->Unit(benchmark::kMillisecond);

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
