// Compiling one clock, date, count-down, temperature, humidity and noise area against
// drawing their glyphs and dial alone: the compile should cost at most 1.5 times the drawing.
#include "carddata/LedCardBuffer.h"
#include "carddata/LedClockCardWriter.h"
#include "carddata/LedDateCardWriter.h"
#include "carddata/LedFontMetric.h"
#include "carddata/LedPartCardWriter.h"
#include "carddata/LedSensorCardWriter.h"
#include "carddata/LedTimeCardWriter.h"
#include "model/LedClockObj.h"
#include "model/LedDateObj.h"
#include "model/LedHumidityObj.h"
#include "model/LedNoiseObj.h"
#include "model/LedProgramObj.h"
#include "model/LedScreenObj.h"
#include "model/LedTemperObj.h"
#include "model/LedTimeObj.h"
#include "platform/ProcessStartUp.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Links area and program both ways, then sets the rectangle. Returning T* instead of a base
// pointer lets Screen keep each area under its own type, which the baseline needs to reach the
// fonts and GetCardParams.
template <class T>
T* Place(CLedProgramObj* program, T* area, int x, int y, int width, int height)
{
    program->m_areas.AddHead(area);
    area->m_pProgram = program;
    area->m_nX = x;
    area->m_nY = y;
    area->m_nWidth = width;
    area->m_nHeight = height;
    return area;
}

// The clock fills the left 64 x 64; date and count-down sit at y = 0 and 16, from x = 64 to 212;
// the three sensor areas share y = 32 and end at 64 + 3 * 64 = 256, the screen's width. The raw
// pointers are not deleted here; use them only while the Screen lives.
struct Screen
{
    Screen() : screen(std::make_unique<CLedScreenObj>(QStringLiteral("屏1"), 256, 64))
    {
        screen->SetCardModel(16);
        CLedProgramObj* program = screen->AddNewProgram();
        clock = Place(program, new CLedClockObj(QStringLiteral("时钟1")), 0, 0, 64, 64);
        date = Place(program, new CLedDateObj(QStringLiteral("日期1")), 64, 0, 148, 16);
        time = Place(program, new CLedTimeObj(QStringLiteral("倒计时1")), 64, 16, 148, 16);
        temper = Place(program, new CLedTemperObj(QStringLiteral("温度1")), 64, 32, 64, 16);
        humidity = Place(program, new CLedHumidityObj(QStringLiteral("湿度1")), 128, 32, 64, 16);
        noise = Place(program, new CLedNoiseObj(QStringLiteral("噪音1")), 192, 32, 64, 16);
    }
    std::unique_ptr<CLedScreenObj> screen;
    CLedClockObj* clock;
    CLedDateObj* date;
    CLedTimeObj* time;
    CLedTemperObj* temper;
    CLedHumidityObj* humidity;
    CLedNoiseObj* noise;
};

void BM_CompileSixAreas(benchmark::State& state)
{
    Screen s;
    for (auto _ : state) {
        // One buffer serves all six areas and is new in each pass, so a pass does not start with
        // the bytes of the last.
        CLedCardBuffer buf;
        for (CLedAreaObj* area :
             std::initializer_list<CLedAreaObj*>{s.clock, s.date, s.time, s.temper, s.humidity, s.noise})
            area->BuildCardData(buf, 1, 0, 16);
        benchmark::DoNotOptimize(buf.Size());
    }
}

void DrawGlyphs(const QList<CLedPartCardWriter::Glyph>& glyphs)
{
    for (const auto& g : glyphs) {
        // Passed without starting values and dropped afterwards: only the drawing matters to the
        // baseline.
        int cx, p, cy;
        benchmark::DoNotOptimize(CLedPartCardWriter::RenderGlyph(g, 16, &cx, &p, &cy));
    }
}

void BM_DrawGlyphsAndDialAlone(benchmark::State& state)
{
    Screen s;
    for (auto _ : state) {
        // The metrics are built anew in each pass, so their cost counts as drawing. They are named
        // locals because the calls below take their addresses.
        const CLedFontMetric back(s.clock->m_fontBackText.lf), points(s.clock->m_fontPoints.lf);
        // The arguments 1, 0, 16 are those BM_CompileSixAreas gives BuildCardData, which keeps the
        // two sides comparable.
        benchmark::DoNotOptimize(
            CLedClockCardWriter::RenderDial(s.clock->GetCardParams(1, 0, 16), {&back, &points}));
        const CLedFontMetric dFixed(s.date->m_lfFixedText.lf), dDate(s.date->m_lfDate.lf);
        DrawGlyphs(
            CLedDateCardWriter::Glyphs(s.date->GetCardParams(16), {&dFixed, &dDate, nullptr, nullptr}));
        const CLedFontMetric tFixed(s.time->m_lfFixedText.lf), tValue(s.time->m_lfValue.lf);
        // The clock is read again in each pass, so the count-down's glyphs can differ from one
        // pass to the next.
        DrawGlyphs(CLedTimeCardWriter::Glyphs(s.time->GetCardParams(16, COleDateTime::GetCurrentTime()),
                                              {&tFixed, &tValue}));
        for (CLedSensorCardWriter::Kind kind :
             {CLedSensorCardWriter::Temperature, CLedSensorCardWriter::Humidity,
              CLedSensorCardWriter::Noise}) {
            // All three kinds are drawn with the temperature area's value font in both places, and
            // only the kind is set in the parameters.
            const CLedFontMetric value(s.temper->m_lfValue.lf);
            CLedSensorCardWriter::Params p;
            p.kind = kind;
            DrawGlyphs(CLedSensorCardWriter::Glyphs(p, {&value, &value}));
        }
    }
}

} // namespace

BENCHMARK(BM_CompileSixAreas)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawGlyphsAndDialAlone)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    ProcessStartUp(); // first: the allocator settings the program runs with
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Initialize has taken out the flags it knows, and the application object Qt's own, so
    // whatever is left beside the program name is a mistake: a mistyped flag ends the run with 1
    // before anything is timed.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
