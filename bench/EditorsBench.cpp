// The property pages. A keystroke on the text page (the text stored, the area's preview window
// rendering it again) against rendering the same text with the card-data renderer alone; goal:
// ratio at most 1.3. Switching the shown object between two text areas against setting the same
// values into the same kind of widgets directly; goal: ratio at most 2. A colour change on the
// date page (stored, laid out, the preview rendered again) against laying out the date area and
// rendering its preview alone; goal: ratio at most 1.5.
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

void BM_RenderTextAlone(benchmark::State& state)
{
    Scene scene;
    CLedTextObj* text = scene.areas[0];
    int i = 0;
    for (auto _ : state) {
        text->m_strText = kTexts[i++ & 1];
        CLedTextCardWriter::Params p = text->GetCardParams(0, 0, 16);
        p.width = kWidth;
        p.height = kHeight;
        const CLedFontMetric metric(p.logFont);
        int last = 0;
        const QList<QImage> frames = CLedTextCardWriter::RenderFrames(p, metric, &last);
        benchmark::DoNotOptimize(frames.size());
    }
}

void BM_TextPageKeystroke(benchmark::State& state)
{
    Scene scene;
    CLedObjPropertyDlg host;
    host.CreatePages();
    host.ShowObject(scene.areas[0]);
    auto* edit = host.CurrentPage()->findChild<QPlainTextEdit*>(QStringLiteral("text"));
    int i = 0;
    for (auto _ : state) {
        // What Qt does with the key in the edit is not the page's: left out of the time.
        state.PauseTiming();
        {
            const QSignalBlocker quiet(edit);
            edit->setPlainText(kTexts[i++ & 1]);
        }
        state.ResumeTiming();
        emit edit->textChanged(); // the page stores the text and the preview renders it
        benchmark::DoNotOptimize(scene.areas[0]->m_nLastFrameWidth);
    }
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
BENCHMARK(BM_TextEditAlone)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SetWidgetsDirectly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SwitchShownObject)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DateLayoutAndDraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DatePageColourChange)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
