// The decoder process. Third-party decoders of untrusted files (libwmf, libfreexl) run in a
// limited process of their own; what that costs per file is measured here against the same
// decoding in the program's own process, as it was done before: the decoder's code called
// directly, its answer read by the same checks. Each pair is timed in one benchmark, the two
// sides taking turns in every round; the counter "added_ms" is the measure the goal is set on
// (goal: <= 20 ms added per file), "ratio" the time through the process over the time in it.
// - a WMF picture: a small vector drawing, and one holding a 640 x 480 bitmap;
// - an .xls import: the sample sheet of eight cells, and a sheet of 3,000 numbers.
#include "common/WmfBytes.h"
#include "richtext/MetafileDecoder.h"
#include "tables/WorkbookFixtures.h"
#include "tables/XlsSheetReader.h"

#include "WmfToSvg.h"
#include "XlsToCells.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <functional>

namespace {

// Runs `measured` and `baseline` in turns, once each a round, and states both times, the time
// added and their ratio.
void Pair(benchmark::State& state, const std::function<void()>& measured,
          const std::function<void()>& baseline)
{
    double a = 0, b = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        baseline();
        b += double(t.nsecsElapsed());
        t.start();
        measured();
        a += double(t.nsecsElapsed());
    }
    const double n = double(state.iterations());
    state.counters["process_ms"] = a / n / 1e6;
    state.counters["in_process_ms"] = b / n / 1e6;
    state.counters["added_ms"] = (a - b) / n / 1e6;
    state.counters["ratio"] = a / (b > 0 ? b : 1);
}

QByteArray Picture(int kind)
{
    if (kind == 0)
        return TwoColourWmf(true);
    // 640 x 480 in lines of alternating colours, two runs of 255 and one of 130 for each line.
    QByteArray runs;
    for (int y = 0; y < 480; ++y) {
        const char colour = char(y % 2);
        for (int run : {255, 255, 130})
            runs += QByteArray{char(run), colour};
        runs += QByteArray("\0\0", 2);
    }
    runs += QByteArray("\0\1", 2);
    return RleBitmapWmf(640, 480, runs);
}

void BM_WmfPicture(benchmark::State& state)
{
    const QByteArray wmf = Picture(int(state.range(0)));
    const MetafileDecoder::Limits limits;
    const auto process = [&] {
        QSizeF natural;
        QString error;
        const QByteArray svg = MetafileDecoder::WmfToSvg(wmf, &natural, &error, {}, limits);
        if (svg.isEmpty())
            state.SkipWithError(qPrintable(error));
        benchmark::DoNotOptimize(svg.size());
    };
    const auto inProcess = [&] {
        MetafileWire::Request request;
        request.maxSvgBytes = quint64(limits.maxSvgBytes);
        request.maxSide = quint32(limits.maxSide);
        request.wmf = std::string_view(wmf.constData(), size_t(wmf.size()));
        const WmfPlayed played = PlayWmf(request);
        QByteArray reply = QByteArray::fromStdString(played.head);
        for (const std::string& piece : played.pieces)
            reply += QByteArray::fromStdString(piece);
        QSizeF natural;
        QString error;
        const QByteArray svg = MetafileDecoder::SvgFromReply(reply, &natural, &error, limits);
        benchmark::DoNotOptimize(svg.size());
    };
    Pair(state, process, inProcess);
}

void BM_XlsImport(benchmark::State& state)
{
    std::vector<fixtures::XlsCell> cells = fixtures::SampleXlsCells();
    if (state.range(0) > 0) {
        cells.clear();
        for (int r = 0; r < 300; ++r)
            for (int c = 0; c < 10; ++c)
                cells.push_back({r, c, 0, r * 10.0 + c + 0.5, {}});
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sheet.xls"));
    fixtures::WriteFile(path, fixtures::CompoundFile(fixtures::XlsWorkbookStream(cells)));
    CXlsSheetReader reader;
    const CSheetReader::Limits& limits = reader.GetLimits();
    const QByteArray local = QFile::encodeName(path);
    const auto process = [&] {
        CSheetData sheet;
        QString error;
        if (!reader.Read(path, sheet, &error))
            state.SkipWithError(qPrintable(error));
        benchmark::DoNotOptimize(sheet.texts.size());
    };
    const auto inProcess = [&] {
        XlsWire::Request request;
        request.scanCells = quint64(limits.scanCells);
        request.importRows = quint32(limits.importRows);
        request.importCols = quint32(limits.importCols);
        request.importCells = quint64(limits.importCells);
        request.maxReplyBytes = quint64(limits.decoderReplyBytes);
        request.path = std::string_view(local.constData(), size_t(local.size()));
        const std::string reply = ReadXlsCells(request);
        CSheetData sheet;
        QString error;
        reader.TakeReply(QByteArray::fromStdString(reply), sheet, &error);
        benchmark::DoNotOptimize(sheet.texts.size());
    };
    Pair(state, process, inProcess);
}

BENCHMARK(BM_WmfPicture)->ArgName("bitmap")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XlsImport)->ArgName("cells3000")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
