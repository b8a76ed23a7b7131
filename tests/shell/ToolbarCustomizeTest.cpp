// The toolbar customiser in the main window: hidden commands stay hidden after a restart and
// leave their menu items alone, the reset brings every command back in its place; and the
// window that refuses to close while a firmware update runs.
#include "cardsettings/LedScreenFirewareUpdateDlg.h"
#include "common/FullDisk.h"
#include "common/TempHome.h"
#include "model/KorvelantisDoc.h"
#include "platform/IniFile.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"
#include "shell/MainFrame.h"
#include "shell/ProfileFile.h"
#include "shell/ToolbarCustomizeDlg.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

QStringList Names(const QToolBar* bar)
{
    QStringList names;
    for (const QAction* a : bar->actions())
        names << a->objectName();
    return names;
}

// The firmware dialog in the state it has while its commands run.
class RunningFirmwareDlg : public CLedScreenFirewareUpdateDlg
{
public:
    using CLedScreenGridDlg::SetWaiting;
};

} // namespace

TEST(ToolbarCustomize, HiddenCommandsSurviveARestartAndTheResetBringsAllBack)
{
    TempHome home;
    CKorvelantisDoc doc;
    QStringList firstCommon, firstSend;
    {
        CMainFrame frame(&doc, nullptr);
        QToolBar* common = frame.ToolBar("toolbarCommon");
        QToolBar* send = frame.ToolBar("toolbarSend");
        firstCommon = Names(common);
        firstSend = Names(send);
        // The context menu of the toolbars ends with the customise command.
        std::unique_ptr<QMenu> menu(frame.createPopupMenu());
        ASSERT_FALSE(menu->actions().isEmpty());
        EXPECT_EQ(menu->actions().last(), frame.Action("customizeToolbars"));

        CToolbarCustomizeDlg dlg(*frame.ToolbarCustomizer(), &frame);
        const int commonRow = frame.ToolbarCustomizer()->ToolBars().indexOf(common);
        dlg.ToolBarList()->setCurrentRow(commonRow);
        ASSERT_EQ(dlg.CommandList()->count(), firstCommon.size());
        dlg.CommandList()->item(0)->setCheckState(Qt::Unchecked); // "fileOpen", also a menu item
        dlg.ToolBarList()->setCurrentRow(frame.ToolbarCustomizer()->ToolBars().indexOf(send));
        dlg.CommandList()->item(2)->setCheckState(Qt::Unchecked);
        EXPECT_FALSE(Names(common).contains("fileOpen"));
        EXPECT_TRUE(frame.Action("fileOpen")->isVisible()) << "the menu item stays";
        EXPECT_FALSE(Names(send).contains(firstSend[2]));
        // Shown again: back in its first place.
        dlg.CommandList()->item(2)->setCheckState(Qt::Checked);
        EXPECT_EQ(Names(send), firstSend);
        dlg.CommandList()->item(2)->setCheckState(Qt::Unchecked);
    }
    {
        CMainFrame frame(&doc, nullptr);
        EXPECT_EQ(Names(frame.ToolBar("toolbarCommon")), firstCommon.mid(1)) << "kept over a restart";
        QStringList sendLess = firstSend;
        sendLess.removeAt(2);
        EXPECT_EQ(Names(frame.ToolBar("toolbarSend")), sendLess);
        EXPECT_TRUE(frame.ToolBar("toolbarSend")->isMovable());

        CToolbarCustomizeDlg dlg(*frame.ToolbarCustomizer(), &frame);
        dlg.findChild<QPushButton*>("resetAll")->click();
        EXPECT_EQ(Names(frame.ToolBar("toolbarCommon")), firstCommon);
        EXPECT_EQ(Names(frame.ToolBar("toolbarSend")), firstSend);
        for (int i = 0; i < dlg.CommandList()->count(); ++i)
            EXPECT_EQ(dlg.CommandList()->item(i)->checkState(), Qt::Checked);
    }
    CMainFrame frame(&doc, nullptr);
    EXPECT_EQ(Names(frame.ToolBar("toolbarCommon")), firstCommon) << "the reset is kept too";
}

// On a full disk a choice is still applied, the profile stays whole and the user is told.
TEST(ToolbarCustomize, ChoicesThatCannotBeSavedAreReported)
{
    TempHome home;
    FullDisk disk(home.path());
    CKorvelantisDoc doc;
    CMainFrame frame(&doc, nullptr);
    QToolBar* common = frame.ToolBar("toolbarCommon");
    CToolbarCustomizeDlg dlg(*frame.ToolbarCustomizer(), &frame);
    dlg.ToolBarList()->setCurrentRow(frame.ToolbarCustomizer()->ToolBars().indexOf(common));
    WritePrivateProfileString("Toolbars", "toolbarSend", "sendAll", ProfilePath());
    QFile before(ProfilePath());
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray kept = before.readAll();
    before.close();
    disk.Fill();
    // The warning of each failed save, answered as it opens.
    QStringList warnings;
    auto answerNextBox = [&] {
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                    warnings << box->text();
                    box->accept();
                }
        });
    };
    answerNextBox();
    dlg.CommandList()->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(Names(common).contains("fileOpen"));
    answerNextBox();
    dlg.findChild<QPushButton*>("resetAll")->click();
    ASSERT_EQ(warnings.size(), 2);
    for (const QString& w : warnings)
        EXPECT_TRUE(w.contains(ProfilePath())) << w.toStdString();
    QFile after(ProfilePath());
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), kept);
}

TEST(ToolbarCustomize, TheWindowRefusesToCloseWhileAFirmwareUpdateRuns)
{
    TempHome home;
    CKorvelantisDoc doc;
    doc.OnNewDocument();
    CMainFrame frame(&doc, nullptr);
    QStringList messages;
    frame.DialogFactory().SetMessageSink([&](QWidget*, const QString& t) { messages << t; });
    frame.show();
    {
        // Exit takes the close box's path: with "exit, do not ask again" it would end the program.
        CIniFile profile(ProfilePath());
        profile.SetInt("CLoseOption", "StartUp", 1);
        profile.SetInt("CLoseOption", "CloseMode", 1);
        ASSERT_TRUE(profile.Save());
        RunningFirmwareDlg dlg;
        dlg.SetWaiting(true);
        frame.ExitApplication();
        QApplication::processEvents(); // the posted close
        EXPECT_TRUE(frame.isVisible());
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0], LoadStr(TextId::kFirmwareUpdateRunning));
        dlg.SetWaiting(false);
        EXPECT_FALSE(CLedScreenFirewareUpdateDlg::IsUpdateRunning());
    }
    EXPECT_FALSE(CLedScreenFirewareUpdateDlg::IsUpdateRunning());
}
