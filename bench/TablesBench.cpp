// Table pages: a 1,000-row, 10-column table rendered into 480 x 64 pages against drawing the
// same cell texts and grid lines with QPainter alone; and loading table files of growing size.
#include "tables/GridCtrl.h"
#include "tables/GridDecode.h"

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <deque>
#include <memory>

namespace {

constexpr int kCols = 10;
constexpr int kColWidth = 48;
constexpr int kRowHeight = 16;
constexpr QSize kArea(480, 64);

std::unique_ptr<CGridCtrl> MakeGrid(int rows)
{
    auto grid = std::make_unique<CGridCtrl>(rows, kCols);
    for (int c = 0; c < kCols; ++c)
        grid->SetColumnWidth(c, kColWidth);
    for (int r = 0; r < rows; ++r) {
        grid->SetRowHeight(r, kRowHeight);
        for (int c = 0; c < kCols; ++c)
            grid->SetItemText(r, c, QStringLiteral("%1-%2").arg(r).arg(c));
    }
    return grid;
}

void BM_RenderTablePages(benchmark::State& state)
{
    const auto grid = MakeGrid(1000);
    for (auto _ : state) {
        CGridDecode decode;
        std::deque<QImage> pages;
        decode.Decode(*grid, kArea, pages);
        benchmark::DoNotOptimize(pages.size());
    }
}

// The baseline: the same pages drawn directly: each cell's box (white inside, a one-pixel
// outline) and its text wrapped and centred in it.
void BM_PainterOnly(benchmark::State& state)
{
    const auto grid = MakeGrid(1000);
    QFont font(QStringLiteral("WenQuanYi Zen Hei Sharp"));
    font.setPixelSize(12);
    font.setStyleStrategy(QFont::NoAntialias);
    const int rowsPerPage = kArea.height() / kRowHeight;
    for (auto _ : state) {
        std::deque<QImage> pages;
        for (int first = 0; first < 1000; first += rowsPerPage) {
            QImage page(kArea, QImage::Format_RGB32);
            page.fill(Qt::black);
            QPainter p(&page);
            p.setFont(font);
            for (int r = first; r < std::min(1000, first + rowsPerPage); ++r) {
                const int y = (r - first) * kRowHeight;
                for (int c = 0; c < kCols; ++c) {
                    const QRect cell(c * kColWidth, y, kColWidth, kRowHeight);
                    p.setPen(Qt::gray);
                    p.setBrush(Qt::white);
                    p.drawRect(cell);
                    p.setPen(Qt::black);
                    p.drawText(cell, Qt::AlignCenter | Qt::TextWordWrap, grid->GetItemText(r, c));
                }
            }
            p.end();
            pages.push_front(page);
        }
        benchmark::DoNotOptimize(pages.size());
    }
}

// Loading grows with the file: rows from 250 to 4,000.
void BM_LoadGridFile(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.grid"));
    MakeGrid(int(state.range(0)))->SaveGridFile(path);
    for (auto _ : state) {
        CGridCtrl grid;
        benchmark::DoNotOptimize(grid.LoadGridFile(path));
    }
    state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_RenderTablePages)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PainterOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadGridFile)->RangeMultiplier(2)->Range(250, 4000)->Complexity(benchmark::oN);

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
