// Renders a 20-page RTF document into 256 x 64 pages through RtfToBitmaps, and, as the
// baseline, draws the same document with QTextDocument::drawContents into the same page
// images. Both read the RTF with the library's reader, so the difference is the library's
// pagination and page rendering. Goal: at most 1.5 times the baseline.
#include "platform/ProcessStartUp.h"
#include "richtext/RtfReader.h"
#include "richtext/Scrivane.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>
#include <QTextDocument>

#include <benchmark/benchmark.h>

namespace {

// Both benchmarks take their RTF from document() and produce pages of this size. One hands the
// whole job to RtfToBitmaps in its timed loop; the other gets the number of pages from pageCount()
// before timing, then reads, lays out and paints the text itself. main() has Qt and the font ready
// before either runs.
constexpr int kWidth = 256;
constexpr int kHeight = 64;

QByteArray document()
{
    static const QByteArray rtf = [] {
        QByteArray s = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss DejaVu Sans;}}"
                       "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green160\\blue0;}\\pard\\f0\\fs24 ";
        for (int i = 0; i < 20; ++i) {
            // After a control word the first space only ends it, so the doubled spaces after \b0,
            // \cf1, \i0 and \cf0 leave one in the text.
            s += "Paragraph " + QByteArray::number(i) +
                 ": the quick \\b brown\\b0  fox \\cf1 jumps\\cf0  over " +
                 "the \\i lazy\\i0  dog and \\cf2 runs\\cf0  home again\\par ";
        }
        return s + "}";
    }();
    return rtf;
}

// Runs one full conversion and returns its result as the page count, freeing the bitmaps unused.
int pageCount()
{
    QBuffer buffer;
    buffer.setData(document());
    buffer.open(QIODevice::ReadOnly);
    tagRtfSource source{RTF_SRC_STREAM, &buffer, RTF_VALIGN_CENTER, 0};
    const tagRtfSize size{kWidth, kHeight};
    RTF_HBITMAP* pages = nullptr;
    int32_t count = 0;
    const int result = RtfToBitmaps(&source, &size, nullptr, &pages, &count, 0);
    for (int i = 0; i < count; ++i)
        delete pages[i];
    RTF_FreePtr(pages);
    return result;
}

void BM_RtfToBitmaps(benchmark::State& state)
{
    const QByteArray rtf = document();
    const tagRtfSize size{kWidth, kHeight};
    int pages = 0;
    for (auto _ : state) {
        // A new buffer per round, so that each conversion reads from position 0.
        QBuffer buffer;
        buffer.setData(rtf);
        buffer.open(QIODevice::ReadOnly);
        tagRtfSource source{RTF_SRC_STREAM, &buffer, RTF_VALIGN_CENTER, 0};
        RTF_HBITMAP* array = nullptr;
        int32_t count = 0;
        pages = RtfToBitmaps(&source, &size, nullptr, &array, &count, 0);
        // Freed in two steps, the bitmaps first and then the array that holds their pointers; this
        // is part of the measured time.
        for (int i = 0; i < count; ++i)
            delete array[i];
        RTF_FreePtr(array);
    }
    state.counters["pages"] = pages;
}

void BM_DrawContentsBaseline(benchmark::State& state)
{
    const QByteArray rtf = document();
    const int pages = pageCount();
    QImage device(1, 1, QImage::Format_RGB32);
    // 3780 dots per metre is 96 dpi (3780 * 0.0254 = 96.01), so the 12-point text (\fs24 counts
    // half-points) is 16 pixels.
    device.setDotsPerMeterX(3780);
    device.setDotsPerMeterY(3780);
    for (auto _ : state) {
        QTextDocument doc;
        RtfReader().read(rtf, &doc);
        // Qt's default margin would shift the text and narrow its lines.
        doc.setDocumentMargin(0);
        doc.documentLayout()->setPaintDevice(&device);
        doc.setTextWidth(kWidth);
        std::vector<QImage> images;
        images.reserve(size_t(pages));
        for (int p = 0; p < pages; ++p) {
            images.emplace_back(kWidth, kHeight, QImage::Format_RGB32);
            images.back().fill(Qt::black);
            QPainter painter(&images.back());
            // Moves page p's strip to the image's top: for p = 2, document rows 128 to 191 land on
            // rows 0 to 63.
            painter.translate(0, -p * kHeight);
            doc.drawContents(&painter, QRectF(0, p * kHeight, kWidth, kHeight));
        }
        benchmark::DoNotOptimize(images.data());
    }
    state.counters["pages"] = pages;
}

BENCHMARK(BM_RtfToBitmaps)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawContentsBaseline)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    ProcessStartUp(); // first: the allocator settings the program runs with
    // Must precede QGuiApplication, whose constructor picks the platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QFontDatabase::addApplicationFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
