// The animated-text editor. A keystroke in its text edit (the controls read, every frame rendered
// again through the animation library into the preview list, the frame count shown) against the
// library rendering the same record alone; goal: ratio at most 1.1.
#include "animation/Kinora.h"
#include "carddata/LedBitmapList.h"
#include "editors/LedAviEditDlg.h"
#include "platform/ProcessStartUp.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <benchmark/benchmark.h>

namespace {

constexpr int kWidth = 128;
constexpr int kHeight = 32;
constexpr int kEffect = 32; // the editor's default: effect id 33

// Two texts a keystroke apart, alternated so every iteration renders a changed text.
const QString kTexts[2] = {QStringLiteral("欢迎光临 Welcome"), QStringLiteral("欢迎光临 Welcome!")};

tagAnimTextSettings Settings(const QString& text)
{
    tagAnimTextSettings s;
    s.text = text;
    s.effect = kEffect;
    s.speed = 5;
    s.faceName = QStringLiteral("WenQuanYi Zen Hei Sharp");
    s.fontSize = QStringLiteral("15");
    return s;
}

void BM_KNToBitmapsAlone(benchmark::State& state)
{
    int i = 0;
    for (auto _ : state) {
        const tagAnimTextSettings s = Settings(kTexts[i++ & 1]);
        tagKNAnimParam param;
        CLedBitmapList::FillAnimParam(s, kWidth, kHeight, 5, &param);
        tagKNFrame* frames = nullptr;
        int count = 0;
        const int result = KNToBitmaps(&param, &frames, &count);
        benchmark::DoNotOptimize(result);
        for (int k = 0; k < count && frames; ++k)
            KN_FreeBitmap(frames[k].m_hBitmap);
        KN_FreePtr(frames);
    }
}

void BM_EditorKeystroke(benchmark::State& state)
{
    CLedAviEditDlg dlg;
    dlg.SetFile(QString(), false);
    dlg.SetSize(kWidth, kHeight);
    const tagAnimTextSettings s = Settings(kTexts[0]);
    dlg.m_aviFile.m_strFaceName = s.faceName;
    dlg.m_aviFile.m_strFontSize = s.fontSize;
    dlg.m_aviFile.m_nEffect = kEffect;
    dlg.m_aviFile.m_strText = kTexts[0];
    dlg.show();
    auto* edit = dlg.findChild<QPlainTextEdit*>(QStringLiteral("text"));
    int i = 1;
    for (auto _ : state)
        edit->setPlainText(kTexts[i++ & 1]);
    state.counters["frames"] = dlg.Frames().GetCount();
    dlg.m_bModified = false;
    dlg.reject();
}

} // namespace

BENCHMARK(BM_KNToBitmapsAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorKeystroke)->Unit(benchmark::kMillisecond);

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
