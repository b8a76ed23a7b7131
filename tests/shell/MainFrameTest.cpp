// The main window on the offscreen platform: texts from ids, command routing by send mode,
// the send checks, dialogs through the factory behind their access codes, scoped keys and
// the single-screen card search.
#include "shell/MainFrame.h"
#include "cardsettings/LedAccessCodes.h"
#include "cardsettings/LedLoginDlg.h"
#include "comm/transport/LedCancelToken.h"
#include "common/TempHome.h"
#include "forms/LedObjectPage.h"
#include "model/AreaPreviewWindow.h"
#include "model/KorvelantisDoc.h"
#include "model/LedAreaObj.h"
#include "model/LedProgramObj.h"
#include "model/LedScreenObj.h"
#include "pages/LedObjPropertyDlg.h"
#include "platform/IniFile.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"
#include "shell/CloseOption.h"
#include "shell/LedCloseOptionDlg.h"
#include "shell/LedDialogRegistry.h"
#include "shell/LedPropertyGrid.h"
#include "shell/LedScreenMultiSendPane.h"
#include "shell/LedScreenPane.h"
#include "shell/LedScreenRecord.h"
#include "shell/LedSingleCardSearch.h"
#include "shell/ProfileFile.h"
#include "shell/ToastWidget.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

template <typename Pred>
bool WaitFor(Pred done)
{
    QDeadlineTimer deadline(30000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

struct RecordedJob : ILedClusterJob
{
    bool IsDone() override { return true; }
    void Cancel() override {}
};

struct FrameFixture : ::testing::Test
{
    TempHome home;
    CKorvelantisDoc doc;
    std::unique_ptr<CMainFrame> frame;
    QStringList messages;
    QStringList confirms;
    bool confirmAnswer = true;
    struct Prompt
    {
        int caption;
        QString code1, code2;
    };
    QList<Prompt> prompts;
    bool promptAnswer = true;
    bool promptSecond = false;
    struct Sent
    {
        int screenId, code, param;
    };
    QList<Sent> sent;

    void SetUp() override
    {
        // Loopback only, should anything ever reach the network.
        CIniFile ini(home.filePath("SysConfig.ini"));
        ini.SetString("Network", "BroadcastAddress", "127.255.255.255");
        ASSERT_TRUE(ini.Save());
        frame = std::make_unique<CMainFrame>(&doc, nullptr);
        doc.OnNewDocument();
        frame->DialogFactory().SetMessageSink([this](QWidget*, const QString& t) { messages << t; });
        // Nothing here may reach a real network or serial port: the real searches are taken out.
        frame->DialogFactory().SetCardTypeSearch(nullptr);
        frame->DialogFactory().Register(LedDialogKind::CardSearch, nullptr);
        // The screen-parameter dialog is modal: the tests here see its opening through their own openers.
        frame->DialogFactory().Register(LedDialogKind::ScreenPara, nullptr);
        frame->SetConfirm([this](const QString& t) {
            confirms << t;
            return confirmAnswer;
        });
        frame->SetAccessPrompt([this](int caption, const QString& c1, const QString& c2, bool* second) {
            prompts.append({caption, c1, c2});
            *second = promptSecond;
            return promptAnswer;
        });
        frame->MultiSendPane()->SetCommandMaker([this](CLedScreenObj* s, int code, int param) {
            sent.append({s->GetScreenId(), code, param});
            return std::make_unique<RecordedJob>();
        });
    }
    void TearDown() override { frame.reset(); }
    void Trigger(const char* name)
    {
        QAction* a = frame->Action(QString::fromLatin1(name));
        ASSERT_NE(a, nullptr) << name;
        a->trigger();
    }
    CLedScreenObj* AddScreen(const QString& name)
    {
        auto* s = new CLedScreenObj(name, 64, 32);
        s->AddNewProgram();
        doc.m_listScreens.AddHead(s);
        frame->SetScreenList(&doc.m_listScreens);
        return s;
    }
};

} // namespace

TEST_F(FrameFixture, EveryTitledPartCarriesItsTextIdAndFollowsALanguageFile)
{
    int checked = 0;
    auto check = [&](QObject* o, const QString& text) {
        bool ok = false;
        const int id = o->property("textId").toInt(&ok);
        ASSERT_TRUE(ok && id > 0) << o->objectName().toStdString();
        EXPECT_EQ(text, LoadStr(id)) << o->objectName().toStdString();
        ++checked;
    };
    for (QAction* a : frame->findChildren<QAction*>()) {
        // The property pane's own file bar is titled by the pane.
        if (!a->objectName().isEmpty() && !a->isSeparator() && !a->objectName().startsWith("cmd"))
            check(a, a->text());
    }
    for (QMenu* m : frame->findChildren<QMenu*>()) {
        if (m->objectName().startsWith("menu"))
            check(m, m->title());
    }
    for (QToolBar* t : frame->findChildren<QToolBar*>()) {
        if (t->objectName() != "fileBar")
            check(t, t->windowTitle());
    }
    for (QDockWidget* d : frame->findChildren<QDockWidget*>())
        check(d, d->windowTitle());
    EXPECT_GT(checked, 80);
    // The former literal menu titles are ids now.
    EXPECT_EQ(frame->findChild<QMenu*>("menuEdit")->property("textId").toInt(), TextId::kMenuEdit);

    const QString file = home.filePath("English.xml");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<strings language=\"English\">"
        "<s id=\"32862\">Time sync</s><s id=\"65306\">&amp;Settings</s><s id=\"4306\">Send commands</s>"
        "<s id=\"4408\">Cluster sending</s><s id=\"4406\">Single screen</s><s id=\"4307\">Current screen</s>"
        "<s id=\"4409\">Screen</s><s id=\"4310\">Idle</s></strings>\n");
    f.close();
    ASSERT_TRUE(StringTable::LoadLanguageFile(file));
    frame->RefreshLanguage();
    EXPECT_EQ(frame->Action("timing")->text(), "Time sync");
    EXPECT_EQ(frame->Button("timing")->text(), "Time sync");
    EXPECT_EQ(frame->findChild<QMenu*>("menuSettings")->title(), "&Settings");
    EXPECT_EQ(frame->ToolBar("toolbarSend")->windowTitle(), "Send commands");
    EXPECT_EQ(frame->findChild<QDockWidget*>("paneCluster")->windowTitle(), "Cluster sending");
    EXPECT_EQ(frame->SendModeCombo()->itemText(0), "Single screen");
    EXPECT_EQ(frame->findChild<QLabel*>(QStringLiteral("pane%1").arg(TextId::kCurrentScreen))->text(),
              "Current screen");
    EXPECT_EQ(frame->MultiSendPane()->Report()->headerItem()->text(CLedScreenRecord::COL_NAME), "Screen");
    EXPECT_EQ(frame->StatusPaneText(), "Idle");
    EXPECT_EQ(frame->MultiSendPane()->Report()->headerItem()->text(CLedScreenRecord::COL_TICK), QString());
    StringTable::ResetToBuiltin();
    frame->RefreshLanguage();
    EXPECT_EQ(frame->Action("timing")->text(), QString::fromUtf16(u"校时"));
}

// File > Exit posts the close the window's close box makes: the close option decides what it does.
TEST_F(FrameFixture, ExitTakesTheCloseBoxPath)
{
    frame->show();
    // A fresh profile asks the close question first; cancelled, the window stays.
    QString asked;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* dlg = qobject_cast<CLedCloseOptionDlg*>(QApplication::activeModalWidget())) {
            asked = dlg->windowTitle();
            dlg->reject();
        }
    });
    answer.start(20);
    Trigger("appExit");
    EXPECT_TRUE(frame->isVisible()); // posted, not run inside the menu's handler
    ASSERT_TRUE(WaitFor([&] { return !asked.isEmpty(); }));
    EXPECT_EQ(asked, LoadStr(TextId::kCloseOptionTitle));
    EXPECT_TRUE(frame->isVisible());
    EXPECT_FALSE(frame->isMinimized());

    // "Hide in the tray, do not ask again": Exit hides the window as the close box does (the
    // offscreen platform has no tray: minimised instead), and the program goes on.
    ASSERT_TRUE(WriteCloseOption(ProfilePath(), {1, 0}));
    asked.clear();
    Trigger("appExit");
    ASSERT_TRUE(WaitFor([&] { return frame->isMinimized() || !frame->isVisible(); }));
    EXPECT_TRUE(asked.isEmpty()); // not asked again
}

// A new text area's page shows its page count from the start: the area's window is made (and
// renders) before the property pane shows the area.
TEST_F(FrameFixture, ANewTextAreaShowsItsPageCountAtOnce)
{
    CLedScreenObj* s = AddScreen("S");
    frame->RefreshLanguage(); // as the program starts: the texts, and the pages placed
    frame->show();
    frame->ScreenPane()->SelectObject(s->m_programs.GetHead());
    Trigger("addArea0");
    auto* area = dynamic_cast<CLedAreaObj*>(frame->ScreenPane()->GetSelectedObject());
    ASSERT_NE(area, nullptr);
    ASSERT_NE(area->m_pPreviewWnd, nullptr);
    CLedObjectPage* page = frame->PropertyPane()->Pages()->CurrentPage();
    ASSERT_NE(page, nullptr);
    auto* count = page->findChild<QLabel*>("pageCount");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->text(), QString::number(area->m_pPreviewWnd->PageCount()));
}

TEST_F(FrameFixture, ClusterModeSendsToTheTickedRowsAndSingleModeChecksTheScreen)
{
    CLedScreenObj* first = doc.m_listScreens.GetTail();
    CLedScreenObj* second = AddScreen("B");
    frame->MultiSendPane()->TickAll(true);
    EXPECT_EQ(first->m_bClusterSend, 1);
    EXPECT_TRUE(doc.IsModified());

    // Single mode: the data send refuses a screen whose program has no area and starts nothing.
    frame->ScreenPane()->Tree()->setCurrentItem(static_cast<QTreeWidgetItem*>(first->m_hTreeItem));
    Trigger("sendData");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], first->m_strName + QString::fromUtf16(u"下的节目有的为空,请重新编辑后再发送!"));
    EXPECT_TRUE(frame->Commands().IsEmpty());
    EXPECT_TRUE(sent.isEmpty());

    frame->SendModeCombo()->setCurrentIndex(1);
    emit frame->SendModeCombo()->activated(1);
    EXPECT_EQ(frame->SendMode(), 1);
    EXPECT_TRUE(frame->findChild<QDockWidget*>("paneScreens")->isHidden());
    EXPECT_FALSE(frame->findChild<QDockWidget*>("paneCluster")->isHidden());
    ASSERT_TRUE(WaitFor([&] { return !frame->Toasts().isEmpty(); }));
    EXPECT_TRUE(frame->Toasts().last()->Text().contains(QString::fromUtf16(u"集群发送模式")));

    const struct
    {
        const char* action;
        int code;
        int param;
    } table[] = {{"timing", 0xA4, 0},   {"brightness", 0xA6, 0}, {"powerTiming", 0xA1, 0},
                 {"powerOn", 0xA2, 1},  {"powerOff", 0xA2, 0},   {"systemReset", 0xAC, 0},
                 {"resetPara", 0xA0, 0}};
    for (const auto& t : table) {
        sent.clear();
        Trigger(t.action);
        ASSERT_TRUE(WaitFor([&] {
            return sent.size() == 2 && !frame->MultiSendPane()->Sender()->IsRunning();
        })) << t.action;
        for (const Sent& s : sent) {
            EXPECT_EQ(s.code, t.code) << t.action;
            EXPECT_EQ(s.param, t.param) << t.action;
        }
    }
    EXPECT_TRUE(confirms.contains(LoadStr(TextId::kResetParaConfirm)));
    // The cluster data send checks each screen: both have empty programs, nothing is started,
    // and each refusal is raised on this thread.
    sent.clear();
    messages.clear();
    Trigger("sendData");
    ASSERT_TRUE(WaitFor([&] { return messages.size() == 2; }));
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_TRUE(frame->Commands().IsEmpty());
    EXPECT_NE(second, nullptr);

    // Back to single mode: the same choice again changes nothing.
    frame->SetSendMode(0);
    const int toasts = frame->Toasts().size();
    frame->SetSendMode(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(frame->Toasts().size(), toasts + 1); // one for the switch, none for the repeat
    EXPECT_FALSE(frame->findChild<QDockWidget*>("paneScreens")->isHidden());
}

TEST_F(FrameFixture, DialogsOpenThroughTheFactoryBehindTheirAccessCodes)
{
    // A dialog nobody registered says so.
    frame->DialogFactory().Register(LedDialogKind::Brightness, nullptr);
    Trigger("brightness");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QString::fromUtf16(u"调亮")));
    // Not there: said at once, no access code asked for.
    Trigger("setScreenPara");
    EXPECT_EQ(messages.size(), 2);
    EXPECT_TRUE(prompts.isEmpty());

    QList<LedDialogRequest> opened;
    auto opener = [&](const LedDialogRequest& r) {
        opened.append(r);
        return int(CLedDialogFactory::kOk);
    };
    for (LedDialogKind k :
         {LedDialogKind::ScreenPara, LedDialogKind::Deadline, LedDialogKind::Mac, LedDialogKind::CommPara})
        frame->DialogFactory().Register(k, opener);
    promptSecond = true;
    Trigger("setScreenPara");
    ASSERT_EQ(prompts.size(), 1);
    EXPECT_EQ(prompts[0].caption, TextId::kScreenParaLogin);
    EXPECT_EQ(prompts[0].code1, "403");
    EXPECT_EQ(prompts[0].code2, "736");
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].advanced);
    EXPECT_EQ(opened[0].screens, &doc.m_listScreens);

    for (const char* hidden : {"deadline", "macAddress"}) {
        Trigger(hidden);
        EXPECT_EQ(prompts.last().caption, TextId::kAdvancedLogin) << hidden;
        EXPECT_EQ(prompts.last().code1, "736");
        EXPECT_EQ(prompts.last().code2, "736");
    }
    EXPECT_EQ(opened.size(), 3);
    Trigger("commPara");
    EXPECT_EQ(prompts.last().caption, TextId::kCommParaLogin);
    EXPECT_EQ(prompts.last().code1, "tormiq");
    EXPECT_EQ(opened.last().screen, frame->GetCurrentScreen());
    promptAnswer = false; // a wrong code or Cancel: the dialog never opens
    Trigger("deadline");
    EXPECT_EQ(opened.size(), 4);
}

TEST_F(FrameFixture, CommunicationParametersMarkTheDocumentOnlyWhenTheScreenTookSomething)
{
    CLedScreenObj* screen = frame->GetCurrentScreen();
    ASSERT_NE(screen, nullptr);
    int answer = CLedDialogFactory::kCancel;
    frame->DialogFactory().Register(LedDialogKind::CommPara, [&](const LedDialogRequest& r) {
        EXPECT_EQ(r.screen, screen);
        if (answer == CLedDialogFactory::kOk)
            r.screen->m_nBaudIndex = 3; // the card confirmed a new rate
        return answer;
    });
    doc.SetModifiedFlag(false);
    Trigger("commPara"); // closed without the card taking anything
    EXPECT_FALSE(doc.IsModified());
    answer = CLedDialogFactory::kOk;
    Trigger("commPara");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(frame->GetCurrentScreen(), screen); // the lists were reloaded around the same screen
}

TEST_F(FrameFixture, EnableRulesAndKeysWhereTheyBelong)
{
    for (const char* never : {"networkConfig", "screenTest", "serverSearch", "loadFont"})
        EXPECT_FALSE(frame->Action(never)->isEnabled()) << never;
    EXPECT_FALSE(frame->Action("systemReset")->isVisible());
    EXPECT_TRUE(frame->Action("commPara")->isEnabled()); // the new project's screen is selected
    frame->SetSendMode(1);                               // no row selected in the cluster list
    EXPECT_EQ(frame->GetCurrentScreen(), nullptr);
    EXPECT_FALSE(frame->Action("commPara")->isEnabled());
    EXPECT_FALSE(frame->Action("usbExport")->isEnabled());
    QTreeWidget* report = frame->MultiSendPane()->Report();
    report->setCurrentItem(report->topLevelItem(0));
    EXPECT_EQ(frame->GetCurrentScreen(), doc.m_listScreens.GetHead());
    EXPECT_TRUE(frame->Action("commPara")->isEnabled());

    Trigger("previewStart");
    EXPECT_FALSE(frame->Action("previewStart")->isEnabled());
    EXPECT_TRUE(frame->Action("previewStop")->isEnabled());
    Trigger("previewStop");
    EXPECT_TRUE(frame->Action("previewStart")->isEnabled());

    // Window-wide keys are the frame's own; arrows belong to the surface, Delete and the
    // clipboard keys to the surface and the tree, never to the whole window.
    EXPECT_TRUE(frame->actions().contains(frame->Action("deadline")));
    EXPECT_TRUE(frame->actions().contains(frame->Action("sendData")));
    QWidget* surface = frame->findChild<QWidget*>("designSurface");
    QWidget* tree = frame->ScreenPane()->Tree();
    for (const char* name : {"alignUp", "editDelete", "editCopy", "editPaste", "editCut"}) {
        QAction* a = frame->Action(name);
        EXPECT_EQ(a->shortcutContext(), Qt::WidgetWithChildrenShortcut) << name;
        EXPECT_FALSE(frame->actions().contains(a)) << name;
        EXPECT_TRUE(surface->actions().contains(a)) << name;
    }
    EXPECT_FALSE(tree->actions().contains(frame->Action("alignUp")));
    EXPECT_TRUE(tree->actions().contains(frame->Action("editCopy")));
}

TEST_F(FrameFixture, SingleScreenSearchFillsItsScreenDropsAGoneOneAndSaysNotFound)
{
    CLedScreenObj* s = doc.m_listScreens.GetHead();
    Trigger("searchCard");
    ASSERT_EQ(messages.size(), 1); // no search registered yet
    messages.clear();

    std::atomic<bool> release{false};
    std::atomic<bool> answer{true};
    frame->DialogFactory().SetCardTypeSearch([&](int, const CLedCancelToken& stop, LedFoundCard& found) {
        while (!release && !stop.IsCancelled())
            QThread::msleep(5);
        if (!answer)
            return false;
        found.screen->m_nCardSeries = 2;
        found.screen->m_nCardModel = 42;
        found.screen->m_nWidth = 128;
        found.screen->m_nHeight = 32;
        found.screen->m_nColorType = 0;
        found.network = 1;
        found.ip = "127.0.0.9";
        return true;
    });
    release = true;
    Trigger("searchCard");
    ASSERT_TRUE(WaitFor([&] { return s->m_nCommMode == COMM_MODE_NETWORK; }));
    EXPECT_EQ(s->m_strIpAddress, "127.0.0.9");
    EXPECT_EQ(s->m_nCardModel, 42);
    EXPECT_EQ(s->m_nWidth, 128);
    EXPECT_TRUE(messages.isEmpty());

    answer = false;
    Trigger("searchCard");
    ASSERT_TRUE(WaitFor([&] { return messages.size() == 1; }));
    EXPECT_EQ(messages[0], QString::fromUtf16(u"未搜索到控制卡,请检查串口是否连接!"));

    // The screen goes away while the search runs: its result is dropped.
    release = false;
    answer = true;
    Trigger("searchCard");
    doc.OnNewDocument();
    CLedScreenObj* fresh = doc.m_listScreens.GetHead();
    const int before = fresh->m_nCommMode;
    release = true;
    ASSERT_TRUE(WaitFor([&] { return !frame->CardSearch()->IsRunning(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(fresh->m_nCommMode, before);
    EXPECT_EQ(messages.size(), 1);
}

TEST_F(FrameFixture, ClusterRowsFollowTicksAndStatusMessages)
{
    CLedScreenObj* s = doc.m_listScreens.GetHead();
    CLedScreenRecord* row = frame->MultiSendPane()->RowOf(s->GetScreenId());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(s->m_pClusterRecord, row);
    doc.SetModifiedFlag(false);
    row->setCheckState(CLedScreenRecord::COL_TICK, Qt::Checked);
    EXPECT_EQ(s->m_bClusterSend, 1);
    EXPECT_TRUE(doc.IsModified());
    s->SetSendState(SEND_STATE_SENDING);
    frame->OnCmdStatus(s->GetScreenId(), "busy text");
    EXPECT_EQ(row->text(CLedScreenRecord::COL_STATUS), "busy text");
    EXPECT_EQ(row->IconState(), SEND_STATE_SENDING);
    frame->OnCmdStatus(987654, "gone"); // a screen that is not there: nothing happens
    EXPECT_EQ(row->text(CLedScreenRecord::COL_STATUS), "busy text");
}

TEST(LoginDlg, RightCodesOpenWrongOnesWaitLonger)
{
    CLedAccessCodes::RecordRightEntry();
    CLedLoginDlg dlg;
    dlg.m_strAccessCode = "403";
    dlg.m_strAccessCode2 = "736";
    dlg.PasswordEdit()->setText("999");
    dlg.show();
    auto* ok = dlg.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    ok->click();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_TRUE(dlg.ErrorText().startsWith(QString::fromUtf16(u"密码输入错误,请重新输入!")));
    EXPECT_TRUE(dlg.PasswordEdit()->text().isEmpty());
    EXPECT_FALSE(ok->isEnabled()); // the next try waits
    EXPECT_EQ(CLedAccessCodes::WrongEntries(), 1);
    ASSERT_TRUE(WaitFor([&] { return ok->isEnabled(); }));
    dlg.PasswordEdit()->setText("736");
    ok->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(dlg.m_bSecondCode);
    EXPECT_EQ(CLedAccessCodes::WrongEntries(), 0);
}

TEST(DialogRegistry, TheDialogsThatExistAreRegistered)
{
    CLedDialogFactory f;
    RegisterDialogs(f);
    for (LedDialogKind k : {LedDialogKind::CardSearch, LedDialogKind::OnlineTerminals, LedDialogKind::About,
                            LedDialogKind::ScreenPara, LedDialogKind::Brightness,
                            LedDialogKind::PowerTimetable, LedDialogKind::Deadline, LedDialogKind::Firmware,
                            LedDialogKind::UsbCardType, LedDialogKind::UsbSaveData})
        EXPECT_TRUE(f.IsAvailable(k)) << int(k);
    EXPECT_TRUE(bool(f.CardTypeSearch())); // registered, never run here
}
