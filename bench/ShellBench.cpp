// The program with a project of 32 screens x 32 programs x 16 areas:
// - start-up to the main window shown, against starting an empty Qt main window (both as
//   processes on the offscreen platform, timed until they report their window shown);
// - rebuilding the screen tree, against filling a tree widget with the same items bare,
//   built detached and added at once as the pane builds them.
// Each benchmark times both in the same run; the counter "ratio" is the goal's measure.
#include "model/KorvelantisDoc.h"
#include "model/LedClockObj.h"
#include "model/LedDateObj.h"
#include "model/LedProgramObj.h"
#include "model/LedScreenObj.h"
#include "model/LedTextObj.h"
#include "model/LedTimeObj.h"
#include "model/ModelClasses.h"
#include "shell/LedScreenPane.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

namespace {

constexpr int kScreens = 32;
constexpr int kPrograms = 32;
constexpr int kAreas = 16;

void FillProject(CKorvelantisDoc& doc)
{
    doc.m_listScreens.DeleteAll();
    for (int s = 0; s < kScreens; ++s) {
        auto* screen = new CLedScreenObj(QStringLiteral("屏%1").arg(s), 480, 64);
        screen->SetCardModel(19);
        doc.m_listScreens.AddHead(screen);
        for (int p = 0; p < kPrograms; ++p) {
            CLedProgramObj* program = screen->AddNewProgram();
            for (int a = 0; a < kAreas; ++a) {
                CLedAreaObj* area = nullptr;
                switch (a % 4) {
                case 0: area = new CLedTextObj(QStringLiteral("字幕%1").arg(a), 1); break;
                case 1: area = new CLedClockObj(QStringLiteral("表盘%1").arg(a)); break;
                case 2: area = new CLedDateObj(QStringLiteral("时间%1").arg(a)); break;
                default: area = new CLedTimeObj(QStringLiteral("计时%1").arg(a)); break;
                }
                area->m_nWidth = 30;
                area->m_nHeight = 16;
                area->m_nX = (a % 16) * 30;
                program->m_areas.AddHead(area);
            }
        }
    }
}

// Seconds from starting the program until it reports its window shown (its teardown is
// not counted); -1 when it fails.
double RunSeconds(const QString& program, const QStringList& args, const QString& home)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("KORVELANTIS_HOME"), home);
    env.insert(QStringLiteral("KORVELANTIS_QUIT_WHEN_SHOWN"), QStringLiteral("1"));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    process.start(program, args);
    double seconds = -1;
    while (process.waitForReadyRead(120000)) {
        if (process.readAllStandardOutput().contains("shown")) {
            seconds = t.nsecsElapsed() / 1e9;
            break;
        }
    }
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        return -1;
    return seconds;
}

void BM_StartUpWithLargeProject(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString project = dir.filePath(QStringLiteral("big.kvp"));
    {
        CKorvelantisDoc doc;
        doc.OnNewDocument();
        FillProject(doc);
        if (!doc.OnSaveDocument(project)) {
            state.SkipWithError("project not saved");
            return;
        }
    }
    const QString home = dir.filePath(QStringLiteral("home"));
    RunSeconds(QStringLiteral(KORV_PROGRAM), {project}, home); // first run copies the shipped files
    double program = 0, empty = 0;
    for (auto _ : state) {
        const double e = RunSeconds(QStringLiteral(KORV_EMPTY_WINDOW), {}, home);
        const double p = RunSeconds(QStringLiteral(KORV_PROGRAM), {project}, home);
        if (e < 0 || p < 0) {
            state.SkipWithError("a program failed");
            return;
        }
        empty += e;
        program += p;
    }
    const double n = double(state.iterations());
    state.counters["empty_ms"] = empty / n * 1e3;
    state.counters["program_ms"] = program / n * 1e3;
    state.counters["ratio"] = program / (empty > 0 ? empty : 1);
}

void BM_TreeRebuild(benchmark::State& state)
{
    CKorvelantisDoc doc;
    doc.OnNewDocument();
    FillProject(doc);
    CLedScreenPane pane;
    pane.SetDocument(&doc);
    QTreeWidget bare;
    bare.setHeaderHidden(true);
    // The same items built the way the pane builds them: each screen's subtree detached,
    // the screens added at once and expanded, the first one made current.
    const auto fillBare = [&] {
        bare.clear();
        QList<QTreeWidgetItem*> screens;
        for (auto s = doc.m_listScreens.rbegin(); s != doc.m_listScreens.rend(); ++s) {
            auto* sn = new QTreeWidgetItem(QStringList{(*s)->m_strName});
            for (auto p = (*s)->m_programs.rbegin(); p != (*s)->m_programs.rend(); ++p) {
                auto* pn = new QTreeWidgetItem(sn, QStringList{(*p)->m_strName});
                for (auto a = (*p)->m_areas.rbegin(); a != (*p)->m_areas.rend(); ++a)
                    new QTreeWidgetItem(pn, QStringList{(*a)->m_strName});
            }
            screens.append(sn);
        }
        bare.addTopLevelItems(screens);
        for (QTreeWidgetItem* sn : screens)
            sn->setExpanded(true);
        if (!screens.isEmpty())
            bare.setCurrentItem(screens.first());
    };
    double tree = 0, plain = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        fillBare();
        plain += t.nsecsElapsed() / 1e9;
        t.start();
        pane.SetScreenList(&doc.m_listScreens);
        tree += t.nsecsElapsed() / 1e9;
    }
    const double n = double(state.iterations());
    state.counters["bare_ms"] = plain / n * 1e3;
    state.counters["tree_ms"] = tree / n * 1e3;
    state.counters["ratio"] = tree / (plain > 0 ? plain : 1);
}

} // namespace

BENCHMARK(BM_StartUpWithLargeProject)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_TreeRebuild)->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RegisterModelClasses();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
