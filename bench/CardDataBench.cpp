// Compiling a large screen of text areas against drawing the same text into the same
// images: the compile (layout, drawing, packing, records) should cost at most 1.5 times
// the drawing alone.
#include "carddata/LedCardBuffer.h"
#include "carddata/LedScreenCardWriter.h"
#include "carddata/LedTextCardWriter.h"
#include "carddata/LedTxtToBmpMulti.h"
#include "carddata/LedTxtToBmpSingle.h"
#include "carddata/TextStyle.h"
#include "model/LedProgramObj.h"
#include "model/LedScreenObj.h"
#include "model/LedTextObj.h"
#include "platform/ProcessStartUp.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// One pass covers 8 x 8 areas of 2,000 characters, 128,000 in all. Both benchmarks build their
// screen from these numbers, so a change moves both sides alike.
constexpr int kPrograms = 8;
constexpr int kAreas = 8;
constexpr int kChars = 2000;

QString SampleText(int seed)
{
    // The line holds 52 UTF-16 units and the walk steps by 7, which shares no factor with 52, so
    // 52 steps visit each unit once: seed 0 picks indexes 0, 7, 14 and so on. Seeds 52 apart give
    // equal texts. Keep to characters of one unit, since at() would split a surrogate pair.
    const QString words = QString::fromUtf8("LED显示屏节目 Korvelantis 0123456789 文字滚动 scrolling text ");
    QString text;
    text.reserve(kChars);
    for (int i = 0; text.size() < kChars; ++i)
        text += words.at((i * 7 + seed) % words.size());
    return text.left(kChars);
}

// 1024 x 256, double colour, series 2 (no card limit below the payload buffer): eight
// programs of eight text areas of 2,000 characters in frame mode: 256 x 16 single lines
// and 256 x 128 pages.
std::unique_ptr<CLedScreenObj> MakeScreen()
{
    auto screen = std::make_unique<CLedScreenObj>(QStringLiteral("bench"), 1024, 256);
    // The model is set before the areas are made because their constructor is handed
    // m_nCardSeries.
    screen->SetCardModel(44);
    screen->m_nColorType = 1;
    for (int p = 0; p < kPrograms; ++p) {
        CLedProgramObj* program = screen->AddNewProgram();
        for (int a = 0; a < kAreas; ++a) {
            auto* area = new CLedTextObj(QStringLiteral("text%1").arg(a), screen->m_nCardSeries);
            area->m_strText = SampleText(p * kAreas + a);
            area->m_bMultiLine = a % 2;
            area->m_nEffect = 2;
            area->m_logFont.lf.lfHeight = -16;
            area->m_logFont.lf.SetFaceName(QStringLiteral("WenQuanYi Zen Hei Sharp"));
            area->m_nWidth = 256;
            area->m_nHeight = a % 2 ? 128 : 16;
            // Four columns of 256 and two rows of 128 keep the areas apart: area 5 lands at x =
            // 256, y = 128.
            area->m_nX = (a % 4) * 256;
            area->m_nY = (a / 4) * 128;
            program->m_areas.AddHead(area);
            area->m_pProgram = program;
        }
    }
    return screen;
}

void BM_CompileScreen(benchmark::State& state)
{
    const auto screen = MakeScreen();
    qsizetype bytes = 0;
    for (auto _ : state) {
        // New buffers in each pass keep the output from piling up. The four bytes put in by hand
        // count towards the size reported.
        CLedCardBuffer buf, buf2;
        buf.PutU8(1);
        buf.PutU8(0xA8);
        buf2.PutU8(1);
        buf2.PutU8(0xB8);
        const int status = screen->EncodePrograms(buf, buf2);
        if (status != 0)
            state.SkipWithError("compile failed");
        bytes = buf.Size() + buf2.Size();
        benchmark::DoNotOptimize(buf2.Data().constData());
    }
    state.counters["bytes"] = double(bytes);
}

void BM_DrawTextOnly(benchmark::State& state)
{
    const auto screen = MakeScreen();
    for (auto _ : state) {
        for (CLedProgramObj* program : screen->m_programs) {
            for (CLedAreaObj* area : program->m_areas) {
                // The cast is unchecked and holds because MakeScreen adds nothing but CLedTextObj.
                const auto* text = static_cast<const CLedTextObj*>(area);
                tagTextStyle style;
                style.m_clrText = CLedTextCardWriter::TextColor(text->m_nColorIndex);
                style.m_logFont = text->m_logFont.lf;
                style.m_nLineSpacing = text->m_nLineSpacing;
                const QRect inner(0, 0, text->m_nWidth, text->m_nHeight);
                QList<QImage> frames;
                // Follows the flag MakeScreen sets on odd areas, so a pass draws 32 areas as pages
                // and 32 as slices.
                if (text->m_bMultiLine) {
                    CLedTxtToBmpMulti multi;
                    frames = multi.TextToPages(text->m_strText, inner, style);
                } else {
                    CLedTxtToBmpSingle single;
                    frames = single.TextToSlices(text->m_strText, inner, style);
                }
                benchmark::DoNotOptimize(frames.constData());
            }
        }
    }
}

// The ratio is left to the reader: 30 ms here against 20 ms below would just meet the goal of 1.5.
BENCHMARK(BM_CompileScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawTextOnly)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    ProcessStartUp(); // first: the allocator settings the program runs with
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt chooses its platform plugin while this object is built, so the variable above has to be
    // set by then. Drawing text needs the object, so the benchmarks run after it.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
