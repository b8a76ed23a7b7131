// What a user meets in the main window, on the offscreen platform: the design surface
// selects what it shows, New and Open never lose work, the next start opens the project last
// saved, sends show progress, refuse a second send and stop, and the tree's menu comes by key.
#include "comm/transport/LedTiming.h"
#include "common/TempHome.h"
#include "designer/LedAreaScreen.h"
#include "designer/LedScreen.h"
#include "forms/PropertyGridWidget.h"
#include "model/KorvelantisDoc.h"
#include "model/LedAreaPropertyGrid.h"
#include "model/LedClockObj.h"
#include "model/LedProgramObj.h"
#include "model/LedScreenObj.h"
#include "model/LedTextObj.h"
#include "model/ModelGlobals.h"
#include "model/PropertyGrid.h"
#include "model/PropertyGridItem.h"
#include "platform/DataFolder.h"
#include "platform/IniFile.h"
#include "platform/LogFont.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"
#include "shell/KorvelantisApp.h"
#include "shell/LedPropertyGrid.h"
#include "shell/LedScreenMultiSendPane.h"
#include "shell/LedScreenPane.h"
#include "shell/MainFrame.h"
#include "shell/ScreenTreeMenu.h"
#include "shell/ToastWidget.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressBar>
#include <QTcpServer>
#include <QTest>
#include <QTreeWidget>
#include <QUdpSocket>
#include <gtest/gtest.h>

namespace {

template <typename Pred>
bool WaitFor(Pred done, int ms = 10000)
{
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// The file dialogs of the areas' grid buttons, recorded.
struct RecordingEditors : IAreaContentEditors
{
    QStringList titles;
    QString ChooseFile(const QString& title, const QString&, const QString&) override
    {
        titles << title;
        return QString();
    }
    QString EditRichText(CLedAreaObj*, const QString&, int, int) override { return QString(); }
    QString EditTable(CLedAreaObj*, const QString&, int, int) override { return QString(); }
};

struct WorkflowFixture : ::testing::Test
{
    TempHome home;
    CKorvelantisDoc doc;
    std::unique_ptr<CMainFrame> frame;
    QStringList messages;
    QStringList questions;
    int answer = QMessageBox::Cancel;
    QString chosenPath;

    void SetUp() override
    {
        CIniFile ini(home.filePath("SysConfig.ini"));
        ini.SetString("Network", "BroadcastAddress", "127.255.255.255");
        ASSERT_TRUE(ini.Save());
        frame = std::make_unique<CMainFrame>(&doc, nullptr);
        doc.OnNewDocument();
        frame->DialogFactory().SetMessageSink([this](QWidget*, const QString& t) { messages << t; });
        frame->SetSaveQuestion([this](const QString& text) {
            questions << text;
            return answer;
        });
        frame->SetPathChooser([this](bool) { return chosenPath; });
        frame->ScreenPane()->SetDeleteConfirmation([] { return true; });
    }
    void TearDown() override { frame.reset(); }
    CLedScreenObj* screen() { return doc.m_listScreens.GetHead(); }
    CLedProgramObj* program() { return screen()->m_programs.GetHead(); }
    CObjHolder* selected() { return frame->ScreenPane()->GetSelectedObject(); }
    QStringList toasts()
    {
        QStringList out;
        for (const CToastWidget* t : frame->Toasts())
            out << t->Text();
        return out;
    }
    // A text and a clock area side by side in the program, shown on the surface.
    std::pair<CLedAreaObj*, CLedAreaObj*> TwoAreas()
    {
        auto* text = new CLedTextObj(QStringLiteral("字幕0"), 1);
        text->m_nX = 0, text->m_nY = 0, text->m_nWidth = 64, text->m_nHeight = 32;
        auto* clock = new CLedClockObj(QStringLiteral("表盘0"));
        clock->m_nX = 96, clock->m_nY = 0, clock->m_nWidth = 64, clock->m_nHeight = 64;
        program()->m_areas.AddHead(text);
        program()->m_areas.AddHead(clock);
        frame->SetScreenList(&doc.m_listScreens);
        frame->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
        frame->ScreenPane()->SelectObject(program());
        return {text, clock};
    }
    QPoint CentreOf(CLedAreaObj* area)
    {
        CLedAreaScreen* w = frame->Surface()->WindowOf(area);
        return w ? w->rect().center() : QPoint();
    }
};

} // namespace

// Select the clock in the tree, click the text area on the surface: the tree, the property
// pane and Delete follow the click. A click on empty surface selects the program; a drag
// marks the project modified; a double click opens the area's content editor.
TEST_F(WorkflowFixture, TheSurfaceSelectsWhatItShowsAndDeleteRemovesThatArea)
{
    auto [text, clock] = TwoAreas();
    frame->ScreenPane()->SelectObject(clock);
    ASSERT_EQ(selected(), clock);
    ASSERT_EQ(frame->PropertyPane()->CurrentObject(), clock);

    QTest::mouseClick(frame->Surface()->WindowOf(text), Qt::LeftButton, {}, CentreOf(text));
    EXPECT_EQ(selected(), text);
    EXPECT_EQ(frame->PropertyPane()->CurrentObject(), text);
    EXPECT_EQ(frame->Surface()->SelectedWindow(), frame->Surface()->WindowOf(text));

    // Empty surface, right of the clock: the program becomes the current object.
    const int zoom = frame->Surface()->Zoom();
    QTest::mouseClick(frame->Surface(), Qt::LeftButton, {}, QPoint(200 * zoom, 40 * zoom));
    EXPECT_EQ(selected(), program());
    QTest::mouseClick(frame->Surface()->WindowOf(text), Qt::LeftButton, {}, CentreOf(text));
    ASSERT_EQ(selected(), text);

    // Moving the area on the surface marks the project modified, and the pane's coordinates
    // show where it went at once.
    doc.SetModifiedFlag(false);
    CLedAreaScreen* w = frame->Surface()->WindowOf(text);
    const QPoint from = CentreOf(text);
    QTest::mousePress(w, Qt::LeftButton, {}, from);
    QTest::mouseMove(w, from + QPoint(6 * zoom, 10 * zoom));
    QTest::mouseRelease(w, Qt::LeftButton, {}, from + QPoint(6 * zoom, 10 * zoom));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_NE(text->m_nY, 0);
    auto shown = [&](int id) {
        const CPropertyGridItem* item = frame->PropertyPane()->Grid()->FindItem(id);
        const QTreeWidgetItem* row = item ? frame->PropertyPane()->GridWidget()->RowOf(item) : nullptr;
        return row ? row->text(1) : QString();
    };
    EXPECT_EQ(shown(CLedAreaPropertyGrid::kIdX), QString::number(text->m_nX));
    EXPECT_EQ(shown(CLedAreaPropertyGrid::kIdY), QString::number(text->m_nY));
    frame->Action("alignDown")->trigger(); // to the bottom edge: the pane follows
    EXPECT_EQ(text->m_nY + text->m_nHeight, screen()->m_nHeight);
    EXPECT_EQ(shown(CLedAreaPropertyGrid::kIdY), QString::number(text->m_nY));

    // A double click opens what the grid's content button opens: the text file dialog.
    RecordingEditors editors;
    IAreaContentEditors* before = GetAreaContentEditors();
    SetAreaContentEditors(&editors);
    QTest::mouseDClick(frame->Surface()->WindowOf(text), Qt::LeftButton, {}, CentreOf(text));
    SetAreaContentEditors(before);
    EXPECT_EQ(editors.titles, QStringList{LoadStr(TextId::kTextOpen)});

    // Delete acts on the area the surface selected, not on the clock.
    frame->Action("editDelete")->trigger();
    ASSERT_EQ(program()->m_areas.GetCount(), 1);
    EXPECT_EQ(program()->m_areas.GetHead(), clock);
    EXPECT_EQ(frame->Surface()->AreaWindows().size(), 1);
}

// Selecting the program or the screen in the tree leaves no area with handles on the surface,
// so the surface never shows a selection that Delete and the pane do not act on.
TEST_F(WorkflowFixture, ATreeSelectionOfNoAreaLeavesNoHandles)
{
    auto [text, clock] = TwoAreas();
    frame->ScreenPane()->SelectObject(clock);
    ASSERT_TRUE(frame->Surface()->HasSelection());
    frame->ScreenPane()->SelectObject(program());
    EXPECT_FALSE(frame->Surface()->HasSelection());
    EXPECT_EQ(frame->Surface()->SelectedWindow(), nullptr);
    frame->ScreenPane()->SelectObject(text);
    EXPECT_EQ(frame->Surface()->SelectedWindow(), frame->Surface()->WindowOf(text));
    frame->ScreenPane()->SelectObject(screen());
    EXPECT_FALSE(frame->Surface()->HasSelection());
}

// New on a modified project asks; Cancel keeps the project, Discard replaces it, Save on a
// project without a path saves where the user chooses. An unmodified project is not asked.
TEST_F(WorkflowFixture, NewOnAModifiedProjectAsksAndCancelKeepsIt)
{
    CLedScreenObj* kept = screen();
    kept->m_strName = QStringLiteral("mine");
    doc.SetModifiedFlag(true);
    answer = QMessageBox::Cancel;
    frame->Action("fileNew")->trigger();
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(screen(), kept);
    EXPECT_TRUE(doc.IsModified());
    // Open is asked the same way; cancelled, no file dialog opens.
    chosenPath = home.filePath("never.kvp");
    frame->Action("fileOpen")->trigger();
    EXPECT_EQ(questions.size(), 2);
    EXPECT_EQ(screen(), kept);

    // Save: a new project has no file of its own; the user chooses one.
    answer = QMessageBox::Save;
    chosenPath = home.filePath("chosen.kvp");
    frame->Action("fileNew")->trigger();
    EXPECT_EQ(questions.size(), 3);
    ASSERT_TRUE(QFileInfo::exists(chosenPath));
    EXPECT_EQ(CMainFrame::LastProjectPath(), chosenPath);
    EXPECT_NE(screen()->m_strName, QStringLiteral("mine")); // a new project
    EXPECT_TRUE(doc.GetPathName().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(ProjectFilePath())); // the default file was not taken over

    // Unmodified: no question. Discard: replaced, nothing written.
    frame->Action("fileNew")->trigger();
    EXPECT_EQ(questions.size(), 3);
    doc.SetModifiedFlag(true);
    answer = QMessageBox::Discard;
    chosenPath.clear();
    frame->Action("fileNew")->trigger();
    EXPECT_EQ(questions.size(), 4);
    EXPECT_FALSE(doc.IsModified());
    // Save with the file dialog cancelled cancels New.
    screen()->m_strName = QStringLiteral("again");
    doc.SetModifiedFlag(true);
    answer = QMessageBox::Save;
    frame->Action("fileNew")->trigger();
    EXPECT_EQ(screen()->m_strName, QStringLiteral("again"));
    EXPECT_TRUE(doc.IsModified());
}

// A second send to a screen whose send runs is refused with a status text; the progress bar
// is busy while the card is sought; Stop ends the send within a second and the status
// says it was stopped, not that it failed. A card that does not answer over the network is
// a failed network connection.
TEST_F(WorkflowFixture, ASendShowsProgressRefusesASecondAndStops)
{
    quint16 closedPort = 0;
    {
        QUdpSocket probe;
        ASSERT_TRUE(probe.bind(QHostAddress(QStringLiteral("127.0.0.1")), 0));
        closedPort = probe.localPort(); // nobody listens there once it is gone
    }
    CLedScreenObj* s = screen();
    s->m_nCommMode = COMM_MODE_NETWORK;
    s->m_strIpAddress = QStringLiteral("127.0.0.1");
    s->m_nPort = closedPort;
    auto* text = new CLedTextObj(QStringLiteral("字幕0"), 1);
    text->m_strText = QStringLiteral("A");
    text->m_nWidth = 32, text->m_nHeight = 16;
    program()->m_areas.AddHead(text);
    frame->SetScreenList(&doc.m_listScreens);
    ASSERT_FALSE(frame->Action("stopCommand")->isEnabled());
    // The bar shows the bytes of a send, beyond 16 bits too.
    frame->OnProgress(s->GetScreenId(), 70000, 100000);
    EXPECT_EQ(frame->ProgressBar()->maximum(), 100000);
    EXPECT_EQ(frame->ProgressBar()->value(), 70000);
    frame->OnProgress(0, 0, 0);

    frame->Action("sendData")->trigger();
    ASSERT_TRUE(frame->IsCommandRunning(s->GetScreenId()));
    EXPECT_EQ(frame->ProgressBar()->maximum(), 0); // busy while the card is sought
    EXPECT_TRUE(frame->Action("stopCommand")->isEnabled());
    EXPECT_EQ(frame->Commands().GetCount(), 1);

    frame->Action("sendData")->trigger();
    EXPECT_EQ(frame->Commands().GetCount(), 1);
    EXPECT_TRUE(toasts().contains(LoadStr(TextId::kCommandBusy))) << toasts().join('|').toStdString();

    QElapsedTimer stopped;
    stopped.start();
    frame->Action("stopCommand")->trigger();
    ASSERT_TRUE(WaitFor([&] { return !frame->IsCommandRunning(s->GetScreenId()); }, 5000));
    EXPECT_LT(stopped.elapsed(), 1000);
    ASSERT_TRUE(WaitFor([&] { return !frame->Action("stopCommand")->isEnabled(); }, 3000));
    EXPECT_EQ(frame->ProgressBar()->maximum(), 1);
    EXPECT_EQ(frame->ProgressBar()->value(), 0);
    EXPECT_EQ(frame->StatusPaneText(), LoadStr(TextId::kSendStopped));
    EXPECT_EQ(s->GetStatus(), LoadStr(TextId::kSendStopped));

    frame->OnStatusCode(s->GetScreenId(), 21);
    EXPECT_TRUE(toasts().contains(LoadStr(TextId::kNetConnectFailed)));
    s->m_nCommMode = COMM_MODE_SERIAL;
    frame->OnStatusCode(s->GetScreenId(), 21);
    EXPECT_TRUE(toasts().contains(LoadStr(76)));
}

// A screen never takes a single send and a cluster pass at once: a pass leaves out a screen
// whose own send runs (with the busy text), a single send waits for a pass that may reach
// its screen; in cluster mode Stop ends the pass within a second.
TEST_F(WorkflowFixture, SingleAndClusterSendsNeverMeetOnAScreenAndStopEndsAPass)
{
    quint16 closedPort = 0;
    {
        QUdpSocket probe;
        ASSERT_TRUE(probe.bind(QHostAddress(QStringLiteral("127.0.0.1")), 0));
        closedPort = probe.localPort();
    }
    CLedScreenObj* s = screen();
    s->m_nCommMode = COMM_MODE_NETWORK;
    s->m_strIpAddress = QStringLiteral("127.0.0.1");
    s->m_nPort = closedPort;
    s->m_bClusterSend = 1;
    auto* text = new CLedTextObj(QStringLiteral("字幕0"), 1);
    text->m_strText = QStringLiteral("A");
    text->m_nWidth = 32, text->m_nHeight = 16;
    program()->m_areas.AddHead(text);
    frame->SetScreenList(&doc.m_listScreens);
    const auto busyToasts = [&] { return toasts().count(LoadStr(TextId::kCommandBusy)); };

    // The single send runs; the pass started in cluster mode leaves its screen out.
    frame->Action("sendData")->trigger();
    ASSERT_TRUE(frame->IsCommandRunning(s->GetScreenId()));
    frame->SetSendMode(1);
    frame->Action("sendData")->trigger();
    ASSERT_TRUE(WaitFor([&] { return busyToasts() == 1; }, 5000)) << toasts().join('|').toStdString();
    ASSERT_TRUE(WaitFor([&] { return !frame->MultiSendPane()->Sender()->IsRunning(); }, 5000));
    EXPECT_EQ(frame->Commands().GetCount(), 1); // only the single send
    frame->SetSendMode(0);
    frame->Action("stopCommand")->trigger();
    ASSERT_TRUE(WaitFor([&] { return !frame->IsCommandRunning(s->GetScreenId()); }, 5000));

    // A pass under way: a single send to its screen is refused, Stop ends the pass.
    frame->SetSendMode(1);
    ASSERT_FALSE(frame->Action("stopCommand")->isEnabled());
    frame->Action("sendData")->trigger();
    ASSERT_TRUE(frame->MultiSendPane()->IsSending());
    EXPECT_TRUE(frame->Action("stopCommand")->isEnabled());
    frame->SetSendMode(0);
    frame->Action("sendData")->trigger();
    EXPECT_FALSE(frame->IsCommandRunning(s->GetScreenId()));
    EXPECT_EQ(busyToasts(), 2);
    frame->SetSendMode(1);
    QElapsedTimer stopped;
    stopped.start();
    frame->Action("stopCommand")->trigger();
    EXPECT_FALSE(frame->MultiSendPane()->Sender()->IsRunning());
    EXPECT_LT(stopped.elapsed(), 1000);
    EXPECT_FALSE(frame->Action("stopCommand")->isEnabled());
}

// The tree's menu opens with the Menu key and Shift+F10 on the selected node; the program
// menu offers the area kinds the toolbar offers for the card. View send log without a
// desktop opener says where the log is.
TEST_F(WorkflowFixture, TreeMenuByKeyOffersTheToolbarsKindsAndTheSendLogSaysWhereItIs)
{
    CLedScreenPane* pane = frame->ScreenPane();
    std::vector<std::vector<ScreenTreeMenu::Entry>> opened;
    pane->SetMenuRunner([&](const std::vector<ScreenTreeMenu::Entry>& entries, const QPoint&) {
        opened.push_back(entries);
        return 0;
    });
    pane->SelectObject(program());
    QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(0, 0));
    QCoreApplication::sendEvent(pane->Tree(), &key);
    ASSERT_EQ(opened.size(), 1u);
    QTest::keyClick(pane->Tree(), Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_EQ(opened.size(), 2u);
    std::vector<int> kinds;
    for (const ScreenTreeMenu::Entry& e : opened[1]) {
        if (const int type = ScreenTreeMenu::AreaTypeOf(e.command); type >= 0)
            kinds.push_back(type);
    }
    // The reduced system's toolbar on the default card: text, picture, clock.
    std::vector<int> offered;
    for (int type = 0; type <= 9; ++type) {
        const QAction* b = frame->Button(QStringLiteral("addArea%1").arg(type));
        if (b && b->isVisible() && b->isEnabled())
            offered.push_back(type);
    }
    EXPECT_EQ(kinds, offered);
    EXPECT_EQ(offered, (std::vector<int>{0, 1, 3}));

    frame->SetFileOpener([](const QString&) { return false; });
    frame->Action("openSendLog")->trigger();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QDir::toNativeSeparators(DataFolder()))) << messages[0].toStdString();
}

// The project saved last is the one the next start opens; a start without one makes a new
// project that takes over no file.
TEST(Startup, TheProjectSavedLastOpensAtTheNextStart)
{
    TempHome home;
    const QString mine = home.filePath("mine.kvp");
    {
        CKorvelantisApp app;
        int code = 0;
        ASSERT_TRUE(app.InitInstance({"korvelantis", "--nosplash"}, &code));
        ASSERT_TRUE(WaitFor([&] { return app.Document()->m_listScreens.GetCount() > 0; }));
        EXPECT_TRUE(app.Document()->GetPathName().isEmpty()); // the first start: a new project
        // New areas get the default face by its whole name.
        EXPECT_EQ(DefaultTextFont().lf.FaceName(), DefaultFaceName());
        app.Document()->m_listScreens.GetHead()->m_strName = QStringLiteral("saved");
        app.MainFrame()->SetPathChooser([&](bool) { return mine; });
        ASSERT_TRUE(app.MainFrame()->SaveProject());
        app.ExitInstance();
    }
    {
        CKorvelantisApp app;
        int code = 0;
        ASSERT_TRUE(app.InitInstance({"korvelantis", "--nosplash"}, &code));
        ASSERT_TRUE(WaitFor([&] { return app.Document()->m_listScreens.GetCount() > 0; }));
        EXPECT_EQ(app.Document()->GetPathName(), mine);
        EXPECT_EQ(app.Document()->m_listScreens.GetHead()->m_strName, QStringLiteral("saved"));
        app.ExitInstance();
    }
    EXPECT_FALSE(QFileInfo::exists(ProjectFilePath()));
}

// A GPRS server turned on whose address is taken says so in the window: the status pane
// names the address, a pop-up message says the server failed.
TEST(Startup, AGprsServerThatCannotListenSaysSoInTheWindow)
{
    TempHome home;
    QTcpServer taken;
    ASSERT_TRUE(taken.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0));
    CIniFile ini(home.filePath("SysConfig.ini"));
    ini.SetString("GPRS", "Enabled", "1");
    ini.SetString("GPRS", "Ip", "127.0.0.1");
    ini.SetString("GPRS", "Port", QString::number(taken.serverPort()));
    ASSERT_TRUE(ini.Save());
    CKorvelantisApp app;
    int code = 0;
    ASSERT_TRUE(app.InitInstance({"korvelantis", "--nosplash"}, &code));
    const QString failed = LoadStr(TextId::kGprsServerFailed);
    ASSERT_TRUE(WaitFor([&] { return app.MainFrame()->StatusPaneText().startsWith(failed); }));
    EXPECT_TRUE(
        app.MainFrame()->StatusPaneText().endsWith(QStringLiteral("127.0.0.1:%1").arg(taken.serverPort())))
        << app.MainFrame()->StatusPaneText().toStdString();
    QStringList toasts;
    for (const CToastWidget* t : app.MainFrame()->Toasts())
        toasts << t->Text();
    EXPECT_TRUE(toasts.contains(failed)) << toasts.join('|').toStdString();
    app.ExitInstance();
}

// With the splash, the tip of the day opens once the splash has closed, never under it.
TEST(Startup, TheTipOfTheDayOpensAfterTheSplash)
{
    TempHome home;
    CKorvelantisApp app;
    int code = 0;
    ASSERT_TRUE(app.InitInstance({"korvelantis"}, &code));
    auto find = [](const char* className) -> QWidget* {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && w->inherits(className))
                return w;
        }
        return nullptr;
    };
    ASSERT_NE(find("CLedSplashWnd"), nullptr);
    ASSERT_TRUE(WaitFor([&] { return app.Document()->m_listScreens.GetCount() > 0; }));
    QWidget* tip = nullptr;
    ASSERT_TRUE(WaitFor(
        [&] {
            tip = find("CTipOfTheDayDlg");
            EXPECT_FALSE(tip && find("CLedSplashWnd")) << "the tip opened under the splash";
            return tip != nullptr;
        },
        10000));
    EXPECT_EQ(find("CLedSplashWnd"), nullptr);
    tip->close();
    app.ExitInstance();
}
