// The program with a project of 32 screens x 32 programs x 16 areas:
// - start-up to the main window shown, against a minimal window with the same menus,
//   toolbars, trees and status bar showing text (both as processes on the offscreen
//   platform, timed until their first window has been painted), with and without the
//   project; with the project also the time until it is open in the window. "ratio" is
//   the wall time's, "cpu_ratio" the processor time's (the programs' own, all threads);
// - rebuilding the screen tree, against filling a tree widget with the same items bare and
//   tying the areas to their programs as the rebuild does (goal: ratio at most 1.5);
// - a language switch of the main window with one screen selected (goal: at most 20 ms).
// Each benchmark times both in the same run; the counter "ratio" is the goal's measure.
#include "BenchClock.h"
#include "model/KorvelantisDoc.h"
#include "model/LedClockObj.h"
#include "model/LedDateObj.h"
#include "model/LedProgramObj.h"
#include "model/LedScreenObj.h"
#include "model/LedTextObj.h"
#include "model/LedTimeObj.h"
#include "model/ModelClasses.h"
#include "platform/ProcessStartUp.h"
#include "shell/LanguageSwitch.h"
#include "shell/LedScreenPane.h"
#include "shell/MainFrame.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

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

// One start of a program until it prints `marker` ("shown": its window has been painted;
// "project": the project is open too): the wall time, and the processor time the program
// reports with the marker (all its threads), which a loaded machine disturbs far less. Its
// teardown is not counted. Negative on failure.
struct StartTimes
{
    double wall = -1, cpu = -1;
};

StartTimes RunOnce(const QString& program, const QStringList& args, const QString& home,
                   const QByteArray& marker = "shown")
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("KORVELANTIS_HOME"), home);
    env.insert(QStringLiteral("KORVELANTIS_QUIT_WHEN_SHOWN"),
               marker == "project" ? QStringLiteral("project") : QStringLiteral("1"));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    process.start(program, args);
    StartTimes times;
    QByteArray out;
    while (process.waitForReadyRead(120000)) {
        out += process.readAllStandardOutput();
        const qsizetype at = out.indexOf(marker + " cpu_ms=");
        if (at >= 0 && out.indexOf('\n', at) > at) {
            times.wall = t.nsecsElapsed() / 1e9;
            const QByteArray line = out.mid(at, out.indexOf('\n', at) - at);
            times.cpu = line.mid(line.indexOf('=') + 1).trimmed().toDouble() / 1e3;
            break;
        }
    }
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        return {};
    return times;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Start-up with the large project (range 1) or without any (range 0). The runs alternate
// between the two programs; medians, so that one start disturbed by other work on the
// machine does not decide.
void BM_StartUp(benchmark::State& state)
{
    QTemporaryDir dir;
    const bool withProject = state.range(0) != 0;
    const QString project = dir.filePath(QStringLiteral("big.kvp"));
    if (withProject) {
        CKorvelantisDoc doc;
        doc.OnNewDocument();
        FillProject(doc);
        if (!doc.OnSaveDocument(project)) {
            state.SkipWithError("project not saved");
            return;
        }
    }
    const QStringList args = withProject ? QStringList{QStringLiteral("--nosplash"), project}
                                         : QStringList{QStringLiteral("--nosplash")};
    const QString home = dir.filePath(QStringLiteral("home"));
    RunOnce(QStringLiteral(KORV_PROGRAM), args, home); // the first run copies the shipped files
    std::vector<double> minimal, program, opened, minimalCpu, programCpu, openedCpu;
    for (auto _ : state) {
        const StartTimes m = RunOnce(QStringLiteral(KORV_MINIMAL_WINDOW), {}, home);
        const StartTimes p = RunOnce(QStringLiteral(KORV_PROGRAM), args, home);
        const StartTimes o =
            withProject ? RunOnce(QStringLiteral(KORV_PROGRAM), args, home, "project") : StartTimes{0, 0};
        if (m.wall < 0 || p.wall < 0 || o.wall < 0) {
            state.SkipWithError("a program failed");
            return;
        }
        minimal.push_back(m.wall), minimalCpu.push_back(m.cpu);
        program.push_back(p.wall), programCpu.push_back(p.cpu);
        opened.push_back(o.wall), openedCpu.push_back(o.cpu);
    }
    const double mw = Median(minimal), mc = Median(minimalCpu);
    state.counters["minimal_ms"] = mw * 1e3;
    state.counters["program_ms"] = Median(program) * 1e3;
    state.counters["ratio"] = Median(program) / (mw > 0 ? mw : 1);
    state.counters["minimal_cpu_ms"] = mc * 1e3;
    state.counters["program_cpu_ms"] = Median(programCpu) * 1e3;
    state.counters["cpu_ratio"] = Median(programCpu) / (mc > 0 ? mc : 1);
    if (withProject) {
        state.counters["project_open_ms"] = Median(opened) * 1e3;
        state.counters["open_ratio"] = Median(opened) / (mw > 0 ? mw : 1);
        state.counters["open_cpu_ratio"] = Median(openedCpu) / (mc > 0 ? mc : 1);
    }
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
    // the screens added at once and expanded, the first one made current; a program's
    // area items wait until it is expanded, its expander shown meanwhile. Like the pane, it
    // ties every area to its program and fits it to the screen: a pass over all 16,384 areas
    // that reads memory far more than it computes, so its time follows what other work on the
    // machine leaves of the caches; with it on one side only, the ratio ran from 1.1 to 4.8.
    const auto fillBare = [&] {
        bare.clear();
        QList<QTreeWidgetItem*> screens;
        for (auto s = doc.m_listScreens.rbegin(); s != doc.m_listScreens.rend(); ++s) {
            auto* sn = new QTreeWidgetItem(QStringList{(*s)->m_strName});
            for (auto p = (*s)->m_programs.rbegin(); p != (*s)->m_programs.rend(); ++p) {
                auto* pn = new QTreeWidgetItem(sn, QStringList{(*p)->m_strName});
                for (CLedAreaObj* area : (*p)->m_areas)
                    area->SetProgram(*p);
                if ((*p)->m_areas.GetCount() > 0)
                    pn->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
            }
            screens.append(sn);
        }
        bare.addTopLevelItems(screens);
        for (QTreeWidgetItem* sn : screens)
            sn->setExpanded(true);
        if (!screens.isEmpty())
            bare.setCurrentItem(screens.first());
    };
    // Both sides once before timing: the pane was filled by SetDocument above, and a first
    // fill of the bare tree pays for what the pane's first fill paid there (the widgets' first
    // use), which in ten rounds decided the ratio. Processor time, so that waiting for the
    // processor on a loaded machine does not count.
    fillBare();
    pane.SetScreenList(&doc.m_listScreens);
    double tree = 0, plain = 0;
    for (auto _ : state) {
        double t0 = benchclock::ProcessCpuSeconds();
        fillBare();
        plain += benchclock::ProcessCpuSeconds() - t0;
        t0 = benchclock::ProcessCpuSeconds();
        pane.SetScreenList(&doc.m_listScreens);
        tree += benchclock::ProcessCpuSeconds() - t0;
    }
    const double n = double(state.iterations());
    state.counters["bare_ms"] = plain / n * 1e3;
    state.counters["tree_ms"] = tree / n * 1e3;
    state.counters["ratio"] = tree / (plain > 0 ? plain : 1);
}

// Switching between English and Simplified Chinese on the main window with a new project's one
// screen selected, its page shown: each switch re-titles every menu, toolbar and pane and
// makes the pages that exist again.
void BM_LanguageSwitch(benchmark::State& state)
{
    QTemporaryDir dir;
    qputenv("KORVELANTIS_HOME", dir.path().toUtf8());
    const QString from = QStringLiteral(KORV_LANGUAGE_DIR);
    QDir().mkpath(CLanguageSwitch::LanguageFolder());
    for (const QString& name : QDir(from).entryList({QStringLiteral("*.xml")}, QDir::Files))
        QFile::copy(from + '/' + name, CLanguageSwitch::LanguageFolder() + '/' + name);
    CLanguageSwitch::SetCurrentLanguageForTest(0);
    CKorvelantisDoc doc;
    CMainFrame frame(&doc, nullptr);
    frame.CreateLanguageMenu();
    doc.OnNewDocument();
    frame.resize(1280, 800);
    frame.show();
    QApplication::processEvents();
    const int languages[] = {1033, 2052};
    int next = 0;
    for (auto _ : state) {
        if (!frame.SwitchLanguage(languages[next++ % 2])) {
            state.SkipWithError("the language file was refused");
            break;
        }
    }
    state.counters["goal_ms"] = 20;
}

} // namespace

BENCHMARK(BM_StartUp)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK(BM_TreeRebuild)->Unit(benchmark::kMillisecond)->Iterations(100)->Apply(benchclock::MinMax);
BENCHMARK(BM_LanguageSwitch)->Unit(benchmark::kMillisecond)->MinTime(1.0);

int main(int argc, char** argv)
{
    ProcessStartUp(); // first: the allocator settings the program runs with
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RegisterModelClasses();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
