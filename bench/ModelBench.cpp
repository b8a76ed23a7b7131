// Saving and loading a large project: screens of 32 programs of 16 areas each.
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
#include <QGuiApplication>
#include <benchmark/benchmark.h>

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

} // namespace

BENCHMARK(BM_SaveProject)->RangeMultiplier(2)->Range(8, 32)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_LoadProject)->RangeMultiplier(2)->Range(8, 32)->Unit(benchmark::kMillisecond)->Complexity();

int main(int argc, char** argv)
{
    ProcessStartUp(); // first: the allocator settings the program runs with
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
