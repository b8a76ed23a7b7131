// Tables. Each pair is timed in one benchmark, the two sides taking turns in every round, so
// that both see the same machine; the counter "ratio" is the measure the goal is set on:
// - pages (goal <= 1.3): a 1,000-row, 10-column table rendered into 480 x 64 pages, against
//   drawing the same boxes and texts with the renderer's own primitives (fills for the boxes,
//   each text measured once and drawn once); both hand each page on as it is drawn, as the
//   compile does, so neither holds more than a page (the counters "*_peak_mb" state how much
//   the peak resident memory grew while each ran once);
// - the editor's idle save of a 1,000 x 10 table (goal <= 1.2), against SaveGridFile alone;
// - importing a 10,000-cell .xlsx sheet into a table (goal <= 1.5), against unzipping its parts,
//   reading their XML and keeping the cells' texts as the reader keeps them (the shared
//   strings, then each cell's text by row and column into the used range);
// - pasting 10,000 and 100,000 cells (goal <= 2), against setting the same texts in the model
//   directly (cut from the same clipboard text); "paste_peak_mb" states how much the peak
//   resident memory grew while one paste ran (the grid's cells are there before);
// - loading table files of growing size.
#include "BenchClock.h"
#include "platform/GdiDraw.h"
#include "platform/ProcessStartUp.h"
#include "tableeditor/GridView.h"
#include "tableeditor/LedScreenGridEditDlg.h"
#include "tables/GridCtrl.h"
#include "tables/GridDecode.h"
#include "tables/GridEditing.h"
#include "tables/XlsxSheetReader.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QStringTokenizer>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <benchmark/benchmark.h>
#include <functional>
#include <malloc.h>
#include <map>
#include <memory>
#include <zip.h>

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

// Resident memory in kB by its key in /proc/self/status ("VmRSS:" now, "VmHWM:" the peak).
qint64 StatusKb(const char* key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qsizetype(qstrlen(key))).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// How much the peak resident memory grew (MB) while `work` ran a second time (the first run
// fills pools and caches): the peak is set back to the resident memory first.
double PeakGrowthMb(const std::function<void()>& work)
{
    work();
    malloc_trim(0); // what earlier rounds freed is given back, so that it is not reused unseen
    QFile reset(QStringLiteral("/proc/self/clear_refs"));
    if (reset.open(QIODevice::WriteOnly))
        reset.write("5");
    reset.close();
    const qint64 before = StatusKb("VmRSS:");
    work();
    return double(StatusKb("VmHWM:") - before) / 1024.0;
}

// Runs `measured` and `baseline` in turns, once each a round, and states both times and
// their ratio.
void Pair(benchmark::State& state, const char* name, const char* baseName,
          const std::function<void()>& measured, const std::function<void()>& baseline)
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
    state.counters[name] = a / n / 1e6;
    state.counters[baseName] = b / n / 1e6;
    state.counters["ratio"] = a / (b > 0 ? b : 1);
}

// ---- pages

void BM_TablePages(benchmark::State& state)
{
    const auto grid = MakeGrid(1000);
    const QFont font = grid->GetCell(0, 0)->GetFontObject();
    const int rowsPerPage = kArea.height() / kRowHeight;
    // Each page is handed on as soon as it is drawn and let go there.
    const auto render = [&] {
        CGridDecode decode;
        int pages = 0;
        decode.Decode(*grid, kArea, QImage::Format_RGB32, [&](QImage&& page) {
            benchmark::DoNotOptimize(page.constBits());
            ++pages;
        });
        benchmark::DoNotOptimize(pages);
    };
    // The baseline: the same pages drawn directly with the renderer's primitives: each cell's
    // box (lines and inside filled) and its text measured once and drawn once, centred.
    const auto direct = [&] {
        int pages = 0;
        for (int first = 0; first < 1000; first += rowsPerPage) {
            QImage page(kArea, QImage::Format_RGB32);
            page.fill(Qt::black);
            QPainter p(&page);
            p.setFont(font);
            p.setPen(Qt::black);
            const QFontMetrics fm(font, &page);
            for (int r = first; r < std::min(1000, first + rowsPerPage); ++r) {
                const int y = (r - first) * kRowHeight;
                for (int c = 0; c < kCols; ++c) {
                    const RECT cell{c * kColWidth, y, (c + 1) * kColWidth + 1, y + kRowHeight + 1};
                    Gdi::Rectangle(p, cell, RGB(255, 0, 0), RGB(255, 255, 255));
                    const QString text = grid->GetItemText(r, c);
                    const int w = fm.horizontalAdvance(text);
                    p.drawText(QPoint(cell.left + (kColWidth - w) / 2,
                                      y + (kRowHeight - fm.height()) / 2 + fm.ascent()),
                               text);
                }
            }
            p.end();
            benchmark::DoNotOptimize(page.constBits());
            ++pages;
        }
        benchmark::DoNotOptimize(pages);
    };
    Pair(state, "render_ms", "direct_ms", render, direct);
    state.counters["render_peak_mb"] = PeakGrowthMb(render);
    state.counters["direct_peak_mb"] = PeakGrowthMb(direct);
}

// ---- the idle save

void FillForSave(CGridCtrl& grid)
{
    CGridEditing::NewTable(grid, 480, 64);
    grid.SetRowCount(1000);
    grid.SetColumnCount(kCols);
    for (int r = 1; r < 1000; ++r)
        for (int c = 1; c < kCols; ++c)
            grid.SetItemText(r, c, QStringLiteral("%1-%2").arg(r).arg(c));
}

void BM_IdleSave(benchmark::State& state)
{
    QTemporaryDir dir;
    CLedScreenGridEditDlg dlg(nullptr, nullptr);
    dlg.SetFilePath(dir.filePath(QStringLiteral("t.grid")));
    FillForSave(dlg.Grid());
    CGridCtrl grid;
    FillForSave(grid);
    const QString alone = dir.filePath(QStringLiteral("alone.grid"));
    const auto save = [&] {
        dlg.Grid().SetModified(true, 5, 5);
        dlg.AutoSave();
        benchmark::DoNotOptimize(dlg.Grid().GetModified());
    };
    const auto saveFile = [&] { benchmark::DoNotOptimize(grid.SaveGridFile(alone)); };
    Pair(state, "editor_ms", "save_file_ms", save, saveFile);
}

// ---- the import

// A workbook of 1,000 rows x 10 columns: shared strings and numbers (some formatted).
QString WriteWorkbook(const QString& path)
{
    QByteArray sheet, strings;
    for (int s = 0; s < 5000; ++s)
        strings += "<si><t>text " + QByteArray::number(s) + "</t></si>";
    int next = 0;
    for (int r = 1; r <= 1000; ++r) {
        sheet += "<row r=\"" + QByteArray::number(r) + "\">";
        for (int c = 0; c < kCols; ++c) {
            const QByteArray ref = QByteArray(1, char('A' + c)) + QByteArray::number(r);
            if (c % 2 == 0)
                sheet += "<c r=\"" + ref + "\" t=\"s\"><v>" + QByteArray::number(next++) + "</v></c>";
            else
                sheet += "<c r=\"" + ref + "\" s=\"" + QByteArray::number(c % 3) + "\"><v>" +
                         QByteArray::number(r * 10.25 + c) + "</v></c>";
        }
        sheet += "</row>";
    }
    const QByteArray ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
    const QByteArray rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    const std::pair<const char*, QByteArray> parts[] = {
        {"_rels/.rels",
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"r1\" Type=\"" +
             rel +
             "officeDocument\" Target=\"xl/workbook.xml\"/>"
             "</Relationships>"},
        {"xl/workbook.xml",
         "<workbook " + ns + " xmlns:r=\"" + rel.chopped(1) +
             "\"><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"r1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"r1\" Type=\"" +
             rel +
             "worksheet\" Target=\"worksheets/sheet1.xml\"/>"
             "<Relationship Id=\"r2\" Type=\"" +
             rel +
             "sharedStrings\" Target=\"sharedStrings.xml\"/>"
             "<Relationship Id=\"r3\" Type=\"" +
             rel + "styles\" Target=\"styles.xml\"/></Relationships>"},
        {"xl/worksheets/sheet1.xml",
         "<worksheet " + ns + "><sheetData>" + sheet + "</sheetData></worksheet>"},
        {"xl/sharedStrings.xml", "<sst " + ns + ">" + strings + "</sst>"},
        {"xl/styles.xml", "<styleSheet " + ns +
                              "><cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"4\"/>"
                              "<xf numFmtId=\"10\"/></cellXfs></styleSheet>"},
    };
    int err = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    for (const auto& [name, bytes] : parts) {
        void* copy = malloc(size_t(bytes.size()));
        memcpy(copy, bytes.constData(), size_t(bytes.size()));
        zip_file_add(za, name, zip_source_buffer(za, copy, zip_uint64_t(bytes.size()), 1), 0);
    }
    zip_close(za);
    return path;
}

void BM_ImportXlsx(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = WriteWorkbook(dir.filePath(QStringLiteral("w.xlsx")));
    double reading = 0; // the reader's share of the import
    const auto import = [&] {
        const double t0 = benchclock::ProcessCpuSeconds();
        CSheetData sheet;
        QString error;
        CXlsxSheetReader().Read(path, sheet, &error);
        reading += benchclock::ProcessCpuSeconds() - t0;
        CGridCtrl grid;
        CGridEditing::FillFromSheet(grid, sheet, RGB(255, 0, 0));
        benchmark::DoNotOptimize(grid.GetRowCount());
    };
    // The baseline: the file read, the package opened from memory, every part read and its
    // XML parsed token by token; the shared strings kept, and each cell's text (its shared
    // string, or the value as written) kept with its row and column, then laid out row by row
    // in the used range as the reader's sheet data hold them.
    const auto parse = [&] {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        const QByteArray bytes = f.readAll();
        zip_source_t* src =
            zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, nullptr);
        zip_t* za = zip_open_from_source(src, ZIP_RDONLY, nullptr);
        std::map<std::string, QByteArray> parts;
        for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) {
            zip_stat_t st;
            zip_stat_index(za, zip_uint64_t(i), 0, &st);
            QByteArray part(qsizetype(st.size), '\0');
            zip_file_t* zf = zip_fopen_index(za, zip_uint64_t(i), 0);
            zip_fread(zf, part.data(), st.size);
            zip_fclose(zf);
            parts[st.name] = std::move(part);
        }
        zip_discard(za);
        qint64 tokens = 0;
        for (const auto& [name, part] : parts) {
            if (name == "xl/sharedStrings.xml" || name == "xl/worksheets/sheet1.xml")
                continue;
            QXmlStreamReader x(part);
            while (x.readNext() != QXmlStreamReader::EndDocument && !x.hasError())
                ++tokens;
        }
        std::vector<QString> strings;
        {
            QXmlStreamReader x(parts["xl/sharedStrings.xml"]);
            while (x.readNext() != QXmlStreamReader::EndDocument && !x.hasError())
                if (x.isStartElement() && x.name() == u"t")
                    strings.push_back(x.readElementText());
        }
        struct Cell
        {
            int row, col;
            QString text;
        };
        std::vector<Cell> cells;
        int rows = 0, cols = 0;
        {
            QXmlStreamReader x(parts["xl/worksheets/sheet1.xml"]);
            int row = 0, col = 0;
            bool shared = false;
            while (x.readNext() != QXmlStreamReader::EndDocument && !x.hasError()) {
                if (!x.isStartElement())
                    continue;
                if (x.name() == u"c") {
                    const QXmlStreamAttributes a = x.attributes();
                    const QStringView ref = a.value(QLatin1String("r"));
                    col = ref[0].unicode() - u'A';
                    row = ref.mid(1).toInt() - 1;
                    shared = a.value(QLatin1String("t")) == u"s";
                } else if (x.name() == u"v") {
                    const QString v = x.readElementText();
                    cells.push_back({row, col, shared ? strings[size_t(v.toInt())] : v});
                    rows = std::max(rows, row + 1);
                    cols = std::max(cols, col + 1);
                }
            }
        }
        std::vector<QString> texts(size_t(rows) * size_t(cols));
        for (Cell& c : cells)
            texts[size_t(c.row) * size_t(cols) + size_t(c.col)] = std::move(c.text);
        benchmark::DoNotOptimize(tokens);
        benchmark::DoNotOptimize(texts.data());
    };
    // Both in turns, in processor time (single-threaded work).
    double a = 0, b = 0;
    for (auto _ : state) {
        double t0 = benchclock::ProcessCpuSeconds();
        parse();
        b += benchclock::ProcessCpuSeconds() - t0;
        t0 = benchclock::ProcessCpuSeconds();
        import();
        a += benchclock::ProcessCpuSeconds() - t0;
    }
    const double n = double(state.iterations());
    state.counters["import_ms"] = a / n * 1e3;
    state.counters["unzip_parse_keep_ms"] = b / n * 1e3;
    state.counters["read_ms"] = reading / n * 1e3;
    state.counters["ratio"] = a / (b > 0 ? b : 1);
}

// ---- paste

// Two sets of texts; the rounds alternate between them so every cell changes each time.
QString Text(int set, int r, int c)
{
    return set ? QStringLiteral("%1:%2").arg(r).arg(c) : QStringLiteral("%1-%2").arg(r).arg(c);
}

// The baseline cuts the same clipboard text at its line feeds and tabs and sets each piece
// as a cell's text directly: the least any paste does (every text is a new string). The
// counter "prebuilt_ratio" states paste against setting texts built before the round. The
// argument is the rows pasted (10 cells each): 10,000 and 100,000 cells.
void BM_PasteCells(benchmark::State& state)
{
    const int rows = int(state.range(0));
    CGridCtrl pasted(rows + 1, kCols + 1, 1, 1);
    CGridView view(&pasted);
    CGridCtrl direct(rows + 1, kCols + 1, 1, 1);
    QMimeData data[2];
    std::vector<QString> texts[2];
    for (int set = 0; set < 2; ++set) {
        QString text;
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < kCols; ++c) {
                text += (c ? QStringLiteral("\t") : QString()) + Text(set, r, c);
                texts[set].push_back(Text(set, r, c));
            }
            text += u'\n';
        }
        data[set].setText(text);
    }
    int pasteRound = 0, setRound = 0, prebuiltRound = 0;
    const auto paste = [&] {
        view.PasteTextAt(1, 1, &data[pasteRound++ & 1]);
        benchmark::DoNotOptimize(pasted.GetItemText(rows, kCols));
    };
    const auto cut = [&] {
        const QString text = data[setRound++ & 1].text();
        int r = 1;
        for (const QStringView line : qTokenize(text, u'\n')) {
            int c = 1;
            for (const QStringView field : qTokenize(line, u'\t'))
                direct.SetItemText(r, c++, field.toString());
            ++r;
        }
        benchmark::DoNotOptimize(direct.GetItemText(rows, kCols));
    };
    const auto prebuilt = [&] {
        const std::vector<QString>& from = texts[prebuiltRound++ & 1];
        size_t i = 0;
        for (int r = 1; r <= rows; ++r)
            for (int c = 1; c <= kCols; ++c)
                direct.SetItemText(r, c, from[i++]);
        benchmark::DoNotOptimize(direct.GetItemText(rows, kCols));
    };
    double a = 0, b = 0, p = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        cut();
        b += double(t.nsecsElapsed());
        t.start();
        prebuilt();
        p += double(t.nsecsElapsed());
        t.start();
        paste();
        a += double(t.nsecsElapsed());
    }
    const double n = double(state.iterations());
    state.counters["paste_ms"] = a / n / 1e6;
    state.counters["cut_and_set_ms"] = b / n / 1e6;
    state.counters["prebuilt_ms"] = p / n / 1e6;
    state.counters["ratio"] = a / (b > 0 ? b : 1);
    state.counters["prebuilt_ratio"] = a / (p > 0 ? p : 1);
    state.counters["paste_peak_mb"] = PeakGrowthMb(paste);
}

// ---- loading grows with the file: rows from 250 to 4,000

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

BENCHMARK(BM_TablePages)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportXlsx)->Unit(benchmark::kMillisecond)->Apply(benchclock::MinMax);
BENCHMARK(BM_PasteCells)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadGridFile)->RangeMultiplier(2)->Range(250, 4000)->Complexity(benchmark::oN);

} // namespace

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
