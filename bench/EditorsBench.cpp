// The property pages. A keystroke on the text page (the text stored, the area's preview window
// rendering it again) against rendering the same text with the card-data renderer alone; goal:
// ratio at most 1.3, measured by BM_KeystrokeAgainstRender, where both sides take turns and each
// is preceded by the same untimed edit of the text box. Switching the shown object between two text areas
// against setting the same values into the same kind of widgets directly; goal: ratio at most 2. A colour
// change on the date page (stored, laid out, the preview rendered again) against laying out the date area and
// rendering its preview alone; goal: ratio at most 1.5.
#include "BenchClock.h"
#include "carddata/LedFontMetric.h"
#include "carddata/LedTextCardWriter.h"
#include "designer/LedScreen.h"
#include "forms/LedObjectPage.h"
#include "model/AreaPreviewWindow.h"
#include "model/LedDateObj.h"
#include "model/LedProgramObj.h"
#include "model/LedScreenObj.h"
#include "model/LedTextObj.h"
#include "model/ModelClasses.h"
#include "pages/LedObjPropertyDlg.h"
#include "platform/ProcessStartUp.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kWidth = 192;
constexpr int kHeight = 32;

// Two texts a keystroke apart, alternated so every iteration renders a changed text.
const QString kTexts[2] = {QStringLiteral("欢迎光临 Welcome to the show, page after page of text"),
                           QStringLiteral("欢迎光临 Welcome to the show, page after page of text!")};

// A screen with one program and two text areas on a design surface.
struct Scene
{
    CLedScreenObj screen{QStringLiteral("s"), 480, 64};
    CLedProgramObj* program = nullptr;
    CLedTextObj* areas[2] = {};
    CLedScreen surface;

    Scene()
    {
        RegisterModelClasses();
        screen.SetCardModel(16);
        program = screen.AddNewProgram();
        for (int i = 0; i < 2; ++i) {
            auto* t = new CLedTextObj(QStringLiteral("t%1").arg(i), screen.m_nCardSeries);
            t->m_nX = i * 200;
            t->m_nWidth = kWidth;
            t->m_nHeight = kHeight;
            t->m_bMultiLine = 1;
            t->m_strText = kTexts[i];
            t->m_nEffect = 3 + i;
            t->m_nSpeed = 5 + i;
            t->m_nStayTime = 2 + i;
            program->m_areas.AddHead(t);
            t->SetProgram(program);
            areas[i] = t;
        }
        surface.SetScreenSize(480, 64);
        surface.SetProgram(program);
    }
    ~Scene() { surface.SetProgram(nullptr); }
};

// The baseline's work: the text rendered with the card-data renderer alone.
void RenderAlone(CLedTextObj* text, const QString& value)
{
    text->m_strText = value;
    CLedTextCardWriter::Params p = text->GetCardParams(0, 0, 16);
    p.width = kWidth;
    p.height = kHeight;
    const CLedFontMetric metric(p.logFont);
    int last = 0;
    const QList<QImage> frames = CLedTextCardWriter::RenderFrames(p, metric, &last);
    benchmark::DoNotOptimize(frames.size());
}

// The text page and its text box, for the keystroke.
struct TextPage
{
    Scene scene;
    CLedObjPropertyDlg host;
    QPlainTextEdit* edit = nullptr;

    TextPage()
    {
        host.CreatePages();
        host.ShowObject(scene.areas[0]);
        edit = host.CurrentPage()->findChild<QPlainTextEdit*>(QStringLiteral("text"));
    }
    // What Qt does with a key in the edit, before the page hears of it.
    void Edit(const QString& text)
    {
        const QSignalBlocker quiet(edit);
        edit->setPlainText(text);
    }
};

// The same edit precedes the renderer here as it precedes the keystroke below (untimed in
// both), so both start from the same caches.
void BM_RenderTextAlone(benchmark::State& state)
{
    TextPage page;
    CLedTextObj* text = page.scene.areas[0];
    int i = 0;
    for (auto _ : state) {
        const QString& value = kTexts[i++ & 1];
        state.PauseTiming();
        page.Edit(value);
        state.ResumeTiming();
        RenderAlone(text, value);
    }
}

void BM_TextPageKeystroke(benchmark::State& state)
{
    TextPage page;
    int i = 0;
    for (auto _ : state) {
        // What Qt does with the key in the edit is not the page's: left out of the time.
        state.PauseTiming();
        page.Edit(kTexts[i++ & 1]);
        state.ResumeTiming();
        emit page.edit->textChanged(); // the page stores the text and the preview renders it
        benchmark::DoNotOptimize(page.scene.areas[0]->m_nLastFrameWidth);
    }
}

// The goal's measure: in every round the keystroke and the renderer alone on the same area and
// text, each after the same untimed edit of the text box, timed in processor time. The texts
// alternate between rounds, so every keystroke changes the stored text.
void BM_KeystrokeAgainstRender(benchmark::State& state)
{
    using benchclock::ProcessCpuSeconds;
    TextPage page;
    CLedTextObj* area = page.scene.areas[0];
    double keystroke = 0, render = 0;
    int i = 0;
    for (auto _ : state) {
        const QString& value = kTexts[i++ & 1];
        page.Edit(value);
        double t0 = ProcessCpuSeconds();
        emit page.edit->textChanged();
        keystroke += ProcessCpuSeconds() - t0;
        benchmark::DoNotOptimize(page.scene.areas[0]->m_nLastFrameWidth);
        page.Edit(value);
        t0 = ProcessCpuSeconds();
        RenderAlone(area, value);
        render += ProcessCpuSeconds() - t0;
    }
    const double n = double(state.iterations());
    state.counters["keystroke_us"] = keystroke / n * 1e6;
    state.counters["render_us"] = render / n * 1e6;
    state.counters["ratio"] = keystroke / (render > 0 ? render : 1);
}

// The text edit alone, its signals blocked: what Qt spends on a keystroke before the page hears of it
// (for comparison; the keystroke above leaves it out).
void BM_TextEditAlone(benchmark::State& state)
{
    Scene scene;
    CLedObjPropertyDlg host;
    host.CreatePages();
    host.ShowObject(scene.areas[0]);
    auto* edit = host.CurrentPage()->findChild<QPlainTextEdit*>(QStringLiteral("text"));
    const QSignalBlocker quiet(edit);
    int i = 0;
    for (auto _ : state)
        edit->setPlainText(kTexts[i++ & 1]);
}

// The widgets of the text page that ShowObject fills, set directly.
void BM_SetWidgetsDirectly(benchmark::State& state)
{
    Scene scene;
    CLedObjPropertyDlg host;
    host.CreatePages();
    host.ShowObject(scene.areas[0]);
    CLedObjectPage* page = host.CurrentPage();
    auto* name = page->findChild<QLineEdit*>(QStringLiteral("name"));
    auto* text = page->findChild<QPlainTextEdit*>(QStringLiteral("text"));
    QSpinBox* spins[] = {page->findChild<QSpinBox*>(QStringLiteral("x")),
                         page->findChild<QSpinBox*>(QStringLiteral("y")),
                         page->findChild<QSpinBox*>(QStringLiteral("width")),
                         page->findChild<QSpinBox*>(QStringLiteral("height")),
                         page->findChild<QSpinBox*>(QStringLiteral("lineSpacing"))};
    QComboBox* combos[] = {page->findChild<QComboBox*>(QStringLiteral("effect")),
                           page->findChild<QComboBox*>(QStringLiteral("speed")),
                           page->findChild<QComboBox*>(QStringLiteral("face")),
                           page->findChild<QComboBox*>(QStringLiteral("size")),
                           page->findChild<QComboBox*>(QStringLiteral("color")),
                           page->findChild<QComboBox*>(QStringLiteral("patternA")),
                           page->findChild<QComboBox*>(QStringLiteral("patternB")),
                           page->findChild<QComboBox*>(QStringLiteral("borderMode")),
                           page->findChild<QComboBox*>(QStringLiteral("borderSpeed")),
                           page->findChild<QComboBox*>(QStringLiteral("borderSize"))};
    QCheckBox* checks[] = {page->findChild<QCheckBox*>(QStringLiteral("bold")),
                           page->findChild<QCheckBox*>(QStringLiteral("italic")),
                           page->findChild<QCheckBox*>(QStringLiteral("underline")),
                           page->findChild<QCheckBox*>(QStringLiteral("border"))};
    auto* stay = page->findChild<QLineEdit*>(QStringLiteral("stay"));
    int i = 0;
    for (auto _ : state) {
        const CLedTextObj* a = scene.areas[i++ & 1];
        const QSignalBlocker b1(name), b2(text), b3(stay);
        name->setText(a->m_strName);
        text->setPlainText(a->m_strText);
        stay->setText(QString::number(a->m_nStayTime));
        const int values[] = {a->m_nX, a->m_nY, a->m_nWidth, a->m_nHeight, a->m_nLineSpacing};
        for (size_t k = 0; k < std::size(spins); ++k) {
            const QSignalBlocker b(spins[k]);
            spins[k]->setValue(values[k]);
        }
        for (QComboBox* c : combos) {
            const QSignalBlocker b(c);
            c->setCurrentIndex(i & 1);
        }
        for (QCheckBox* c : checks) {
            const QSignalBlocker b(c);
            c->setChecked(i & 1);
        }
    }
}

void BM_SwitchShownObject(benchmark::State& state)
{
    Scene scene;
    CLedObjPropertyDlg host;
    host.CreatePages();
    int i = 0;
    for (auto _ : state)
        host.ShowObject(scene.areas[i++ & 1]);
}

// A date area on the surface, for the date page.
struct DateScene
{
    CLedScreenObj screen{QStringLiteral("s"), 480, 64};
    CLedProgramObj* program = nullptr;
    CLedDateObj* date = nullptr;
    CLedScreen surface;

    DateScene()
    {
        RegisterModelClasses();
        screen.SetCardModel(16);
        program = screen.AddNewProgram();
        date = new CLedDateObj(QStringLiteral("d"));
        date->m_nWidth = 148;
        date->m_nHeight = 32;
        date->m_bMultiLine = 1;
        date->m_bShowWeek = 1;
        program->m_areas.AddHead(date);
        date->SetProgram(program);
        surface.SetScreenSize(480, 64);
        surface.SetProgram(program);
    }
    ~DateScene() { surface.SetProgram(nullptr); }
};

void BM_DateLayoutAndDraw(benchmark::State& state)
{
    DateScene scene;
    int i = 0;
    for (auto _ : state) {
        scene.date->m_nDateColor = i++ & 1;
        scene.date->UpdatePartRects();
        scene.date->m_pPreviewWnd->RefreshContent();
        scene.date->m_pPreviewWnd->Invalidate();
    }
}

void BM_DatePageColourChange(benchmark::State& state)
{
    DateScene scene;
    CLedObjPropertyDlg host;
    host.CreatePages();
    host.ShowObject(scene.date);
    auto* color = host.CurrentPage()->findChild<QComboBox*>(QStringLiteral("colorDate"));
    int i = 0;
    for (auto _ : state) {
        color->setCurrentIndex(i++ & 1); // stored, laid out, the preview renders it again
        benchmark::DoNotOptimize(scene.date->m_nDateColor);
    }
}

} // namespace

BENCHMARK(BM_RenderTextAlone)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextPageKeystroke)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeystrokeAgainstRender)->Unit(benchmark::kMicrosecond)->MinTime(2)->Apply(benchclock::MinMax);
BENCHMARK(BM_TextEditAlone)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SetWidgetsDirectly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SwitchShownObject)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DateLayoutAndDraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DatePageColourChange)->Unit(benchmark::kMicrosecond);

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
