// The rich-text editor. A keystroke in the editor (the character inserted, the area's preview
// rendering the editor's text page by page, the page count shown) against the rich-text library
// rendering the same text from its RTF alone; goal: ratio at most 1.5.
//
// A keystroke in a long text (27 and 100 pages), at its end and in its middle, against the
// library rendering the same document from the typed page on alone (RtfToBitmapsFrom at the
// position the editor reports: the same layout and the pages from the one the key can alter);
// the two take turns in every round and the counter "ratio" states the keystroke against it.
// Goal: ratio at most 1.3 at 100 pages.
#include "designer/LedPicScreen.h"
#include "designer/LedScreen.h"
#include "editors/LedScreenRichEditDlg.h"
#include "model/LedPicObj.h"
#include "model/LedProgramObj.h"
#include "model/LedScreenObj.h"
#include "model/ModelClasses.h"
#include "platform/ProcessStartUp.h"
#include "richtext/Scrivane.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <benchmark/benchmark.h>

namespace {

constexpr int kWidth = 192;
constexpr int kHeight = 64;

// Paragraphs of mixed text in two sizes and colours; four give a few pages at 192 x 64, each
// about 1.75 pages.
QByteArray SampleRtf(int paragraphs = 4)
{
    QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}{\\colortbl;\\red255\\green0\\blue0;"
                     "\\red0\\green255\\blue0;}\\f0\\fs24\\cf1 ";
    for (int i = 0; i < paragraphs; ++i)
        rtf += "Welcome to the show \\cf2\\fs32 page after page\\cf1\\fs24  of text that wraps at the "
               "width of the sign and runs over several lines.\\par ";
    return rtf + "}";
}

struct Scene
{
    CLedScreenObj screen{QStringLiteral("s"), 480, 64};
    CLedProgramObj* program = nullptr;
    CLedPicObj* area = nullptr;
    CLedScreen surface;
    QTemporaryDir dir;

    explicit Scene(int paragraphs = 4)
    {
        RegisterModelClasses();
        screen.SetCardModel(16);
        program = screen.AddNewProgram();
        area = new CLedPicObj(QStringLiteral("pic"));
        area->m_nWidth = kWidth;
        area->m_nHeight = kHeight;
        program->m_areas.AddHead(area);
        area->SetProgram(program);
        surface.SetScreenSize(480, 64);
        surface.SetProgram(program);
        QFile f(dir.filePath(QStringLiteral("text.rtf")));
        if (f.open(QIODevice::WriteOnly))
            f.write(SampleRtf(paragraphs));
    }
    ~Scene() { surface.SetProgram(nullptr); }
};

void BM_RenderRtfAlone(benchmark::State& state)
{
    // The same text as the editor holds, written by the editor's writer.
    Scene scene;
    CLedScreenRichEditDlg dlg(scene.area, nullptr);
    dlg.SetFilePath(scene.dir.filePath(QStringLiteral("text.rtf")));
    dlg.show();
    QByteArray rtf = CLedScreenRichEditDlg::DocumentToRtf(dlg.Editor()->document());
    dlg.EndRichPreview();
    int pages = 0;
    for (auto _ : state) {
        QBuffer stream(&rtf);
        stream.open(QIODevice::ReadOnly);
        tagRtfSource source{RTF_SRC_STREAM, static_cast<QIODevice*>(&stream), RTF_VALIGN_TOP, 0};
        const tagRtfSize size{kWidth, kHeight};
        RTF_HBITMAP* out = nullptr;
        int32_t count = 0;
        pages = RtfToBitmaps(&source, &size, nullptr, &out, &count, 0);
        for (int i = 0; i < count; ++i)
            delete out[i];
        RTF_FreePtr(out);
    }
    state.counters["pages"] = pages;
}

void BM_EditorKeystroke(benchmark::State& state)
{
    Scene scene;
    CLedScreenRichEditDlg dlg(scene.area, nullptr);
    dlg.SetFilePath(scene.dir.filePath(QStringLiteral("text.rtf")));
    dlg.SetFormatSize(QSize(kWidth, kHeight));
    dlg.show();
    QTextEdit* edit = dlg.Editor();
    QTextCursor cursor = edit->textCursor();
    cursor.movePosition(QTextCursor::End);
    edit->setTextCursor(cursor);
    int i = 0;
    for (auto _ : state) {
        // A character typed, then taken back: each is one keystroke with its live preview.
        if (i++ & 1)
            edit->textCursor().deletePreviousChar();
        else
            edit->insertPlainText(QStringLiteral("x"));
        benchmark::DoNotOptimize(dlg.PageCount());
    }
    state.counters["pages"] = dlg.PageCount();
    dlg.EndRichPreview();
}

// Arguments: paragraphs (16: 27 pages, 60: 100 pages) and where the keys go (0 the end, 1 the
// middle).
void BM_LongTextKeystroke(benchmark::State& state)
{
    Scene scene(int(state.range(0)));
    CLedScreenRichEditDlg dlg(scene.area, nullptr);
    dlg.SetFilePath(scene.dir.filePath(QStringLiteral("text.rtf")));
    dlg.SetFormatSize(QSize(kWidth, kHeight));
    dlg.show();
    QTextEdit* edit = dlg.Editor();
    QTextDocument* doc = edit->document();
    QTextCursor cursor = edit->textCursor();
    if (state.range(1) == 0)
        cursor.movePosition(QTextCursor::End);
    else
        cursor.setPosition(doc->characterCount() / 2);
    edit->setTextCursor(cursor);
    int changed = 0;
    QObject::connect(doc, &QTextDocument::contentsChange,
                     [&](int position, int, int) { changed = position; });
    const tagRtfSize size{kWidth, kHeight};
    double a = 0, b = 0;
    int first = 0, rendered = 0;
    QElapsedTimer t;
    int i = 0;
    for (auto _ : state) {
        // A character typed, then taken back: each is one keystroke with its live preview.
        t.start();
        if (i++ & 1)
            edit->textCursor().deletePreviousChar();
        else
            edit->insertPlainText(QStringLiteral("x"));
        benchmark::DoNotOptimize(dlg.PageCount());
        a += double(t.nsecsElapsed());
        // The baseline: the same document rendered from the page the key can alter on.
        t.start();
        tagRtfSource source{RTF_SRC_RICHEDIT, doc, RTF_VALIGN_TOP, 0};
        RTF_HBITMAP* pages = nullptr;
        int32_t count = 0, from = 0;
        benchmark::DoNotOptimize(RtfToBitmapsFrom(&source, &size, nullptr, changed, &pages, &count, &from));
        for (int32_t p = 0; p < count; ++p)
            delete pages[p];
        RTF_FreePtr(pages);
        b += double(t.nsecsElapsed());
        first = from;
        rendered = count;
    }
    const double n = double(state.iterations());
    state.counters["keystroke_us"] = a / n / 1e3;
    state.counters["render_from_us"] = b / n / 1e3;
    state.counters["ratio"] = a / (b > 0 ? b : 1);
    state.counters["pages"] = dlg.PageCount();
    state.counters["first_rendered"] = first;
    state.counters["rendered"] = rendered;
    dlg.EndRichPreview();
}

} // namespace

BENCHMARK(BM_RenderRtfAlone)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EditorKeystroke)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LongTextKeystroke)
    ->Args({16, 0})
    ->Args({16, 1})
    ->Args({60, 0})
    ->Args({60, 1})
    ->Unit(benchmark::kMicrosecond);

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
