// The rich-text editor. A keystroke in the editor (the character inserted, the area's preview
// rendering the editor's text page by page, the page count shown) against the rich-text library
// rendering the same text from its RTF alone; goal: ratio at most 1.5.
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
#include <QFile>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextEdit>
#include <benchmark/benchmark.h>

namespace {

constexpr int kWidth = 192;
constexpr int kHeight = 64;

// Four paragraphs of mixed text in two sizes and colours, a few pages at 192 x 64.
QByteArray SampleRtf()
{
    QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}{\\colortbl;\\red255\\green0\\blue0;"
                     "\\red0\\green255\\blue0;}\\f0\\fs24\\cf1 ";
    for (int i = 0; i < 4; ++i)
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

    Scene()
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
            f.write(SampleRtf());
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

} // namespace

BENCHMARK(BM_RenderRtfAlone)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EditorKeystroke)->Unit(benchmark::kMicrosecond);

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
