#include "SettingsTestUtil.h"

#include "carddata/CardSizeLimits.h"
#include "cardsettings/LedAutoScan.h"
#include "cardsettings/LedCustomScanModeDlg.h"
#include "cardsettings/LedNetPageHooks.h"
#include "cardsettings/screenpara/LedScreenCommPara.h"
#include "cardsettings/screenpara/LedScreenGprsPara.h"
#include "cardsettings/screenpara/LedScreenNetPara.h"
#include "cardsettings/screenpara/LedScreenNetServerPara.h"
#include "cardsettings/screenpara/LedScreenParaSettingDlg.h"
#include "cardsettings/screenpara/LedScreenReadPara.h"
#include "cardsettings/screenpara/LedScreenScanmode.h"
#include "comm/commands/LedDataCmdObj.h"
#include "comm/commands/LedSetScanModeCmdObj.h"
#include "comm/commands/LedUsbDataFile.h"
#include "comm/protocol/LedCommandCodes.h"
#include "comm/transport/LedTiming.h"
#include "common/FullDisk.h"
#include "common/RecordingNotifier.h"
#include "common/TempHome.h"
#include "common/TestMessages.h"
#include "forms/TextFormat.h"
#include "model/KorvelantisDoc.h"
#include "model/LedProgramObj.h"
#include "model/LedScreenObj.h"
#include "model/LedTextObj.h"
#include "model/ScanModeFile.h"
#include "platform/DataFolder.h"
#include "platform/IniFile.h"
#include "platform/Notifier.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"
#include "sim/SimCard.h"
#include "sim/SimLink.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

const QString kShipped = QStringLiteral(KORV_SOURCE_DIR "/resources/ScanMode.ini");

// A data folder, the shipped scan modes, recorded notifications and answered confirmations.
class ScreenParaTest : public ::testing::Test
{
protected:
    ScreenParaTest()
    {
        CScanModeFile::SetShippedPath(kShipped);
        SetNotifier(&m_notifier);
        m_user.answer = [this](const IMessageService::Question& q) {
            return CTestMessages::Say(q, m_answer);
        };
        CLedNetPageHooks::SetAccessPrompt([](QWidget*) { return true; });
        WritePrivateProfileString("Serial", "SystemPorts", "0", DataPath("SysConfig.ini"));
    }
    ~ScreenParaTest() override
    {
        CScanModeFile::SetShippedPath(QString());
        SetNotifier(nullptr);
        CLedNetPageHooks::SetAccessPrompt({});
    }

    // A packet card (model 16) on a pseudo-terminal, and a screen reaching it.
    CLedScreenObj* AddPacketScreen(CKorvelantisDoc& doc)
    {
        SimCardConfig config;
        config.cardTypeCode = 17;
        m_card = std::make_unique<SimCard>(config);
        m_link = std::make_unique<SimPtyLink>(*m_card, SimProtocol::Packet);
        WritePrivateProfileString("Serial", "ExtraPorts", m_link->DevicePath(), DataPath("SysConfig.ini"));
        auto* screen = new CLedScreenObj(QStringLiteral("1-显示屏"), 128, 32);
        screen->SetCardModel(16);
        screen->m_nColorType = 1;
        screen->m_nScreenNo = 1;
        screen->m_nComPort = 0;
        screen->m_nBaudIndex = 3;
        CLedProgramObj* program = screen->AddNewProgram();
        auto* area = new CLedTextObj(QStringLiteral("文本"), screen->m_nCardSeries);
        program->m_areas.AddHead(area);
        area->m_pProgram = program;
        area->m_nWidth = 128;
        area->m_nHeight = 16;
        area->m_bCardFont = 1;
        area->m_strText = QStringLiteral("P10");
        doc.m_listScreens.AddHead(screen);
        return screen;
    }

    TempHome m_home;
    RecordingNotifier m_notifier;
    CTestMessages m_user;
    QStringList& m_confirms = m_user.asked;
    QStringList& m_messages = m_user.told;
    bool m_answer = true;
    std::unique_ptr<SimCard> m_card;
    std::unique_ptr<SimPtyLink> m_link;
};

std::unique_ptr<CLedScreenParaSettingDlg> OpenDialog(CKorvelantisDoc& doc)
{
    auto dlg = std::make_unique<CLedScreenParaSettingDlg>();
    dlg->m_pScreenList = &doc.m_listScreens;
    dlg->m_pDocument = &doc;
    dlg->show();
    return dlg;
}

} // namespace

// Auto-scan over group 2 at interval 0: 16 scan-mode commands, one at a time, each with its
// own mode byte and its own values; the last mode sent is the screen's.
TEST_F(ScreenParaTest, AutoScanSendsEveryModeOfTheGroupInTurn)
{
    CKorvelantisDoc doc;
    CLedScreenObj* screen = AddPacketScreen(doc);
    CLedAutoScan scan;
    QList<int> sent;
    QList<int> acceptedAtSend;
    QObject::connect(&scan, &CLedAutoScan::ModeSent, [&](int mode) {
        sent << mode;
        acceptedAtSend << m_card->State().accepted.value(CMD_SET_SCAN_MODE);
        if (mode > 0) { // the previous mode reached the card before this one left
            EXPECT_EQ(uint8_t(m_card->State().scanMode.at(7)), 0x20 + mode - 1);
        }
    });
    int finished = -2;
    QObject::connect(&scan, &CLedAutoScan::Finished, [&](int last) { finished = last; });
    ASSERT_TRUE(scan.Start(2, CScanModeFile::ModeCount(2), 0, [screen](int group, int mode) {
        return std::make_unique<CLedSetScanModeCmdObj>(screen, group, mode, CMD_SET_SCAN_MODE, 28, 29, 30);
    }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished != -2; }, 30000));
    EXPECT_EQ(finished, 15);
    EXPECT_EQ(sent.size(), 16);
    for (int i = 0; i < acceptedAtSend.size(); ++i)
        EXPECT_EQ(acceptedAtSend[i], i); // never two at once
    const SimCardState st = m_card->State();
    EXPECT_EQ(st.accepted.value(CMD_SET_SCAN_MODE), 16);
    ASSERT_EQ(st.scanMode.size(), 48);
    EXPECT_EQ(uint8_t(st.scanMode.at(7)), 0x2F);
    // Mode 2.15's own values, not the screen's mode.
    EXPECT_EQ(st.scanMode.mid(8, 5), QByteArray::fromHex("0410101004"));
    EXPECT_EQ(st.scanMode.mid(13, 8), QByteArray::fromHex("0c0f080f040f000f"));

    // Stop ends a run at once, while it waits for the interval.
    finished = -2;
    ASSERT_TRUE(scan.Start(2, 16, 60000, [screen](int group, int mode) {
        return std::make_unique<CLedSetScanModeCmdObj>(screen, group, mode, CMD_SET_SCAN_MODE, 28, 29, 30);
    }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !scan.IsCommandRunning(); }, 10000));
    scan.Stop();
    EXPECT_FALSE(scan.IsRunning());
    EXPECT_EQ(finished, 0);
    QTest::qWait(50);
    EXPECT_EQ(m_card->State().accepted.value(CMD_SET_SCAN_MODE), 17);
}

// The display page: series and model changes clamp the size; the communication tab follows
// the mode and the scan tab is found by its page.
TEST_F(ScreenParaTest, DisplayPageClampsAndTabsFollowTheMode)
{
    CKorvelantisDoc doc;
    auto* screen = new CLedScreenObj(QStringLiteral("1-显示屏"), 480, 64);
    screen->AddNewProgram();
    doc.m_listScreens.AddHead(screen);
    auto dlg = OpenDialog(doc);
    CLedScreenCommPara* page = dlg->DisplayPage();
    ASSERT_EQ(dlg->SelectedScreen(), screen);

    // Series 2: model 50, width first (384 single colour), then height 32.
    page->SeriesCombo()->setCurrentIndex(2);
    emit page->SeriesCombo()->activated(2);
    EXPECT_EQ(screen->m_nCardModel, 50);
    EXPECT_EQ(screen->m_nCardSeries, 2);
    EXPECT_EQ(screen->m_nWidth, 384);
    EXPECT_EQ(screen->m_nHeight, 32);
    // Model QV-U2 on a double-colour 2000 x 128 screen: height 64, then width 640.
    screen->SetCardModel(0);
    screen->m_nColorType = 1;
    screen->m_nWidth = 2000;
    screen->m_nHeight = 128;
    dlg->SelectScreen(screen);
    page->ModelCombo()->setCurrentIndex(6);
    emit page->ModelCombo()->activated(6);
    EXPECT_EQ(screen->m_nCardModel, 6);
    EXPECT_EQ(screen->m_nHeight, 64);
    EXPECT_EQ(screen->m_nWidth, 640);
    // Width steps stay within the model's limits.
    page->WidthSpin()->stepDown();
    EXPECT_EQ(screen->m_nWidth, 624);
    for (int i = 0; i < 3; ++i)
        page->WidthSpin()->stepUp();
    EXPECT_EQ(screen->m_nWidth, 640);

    // Model 24 offers only the network; its tab comes at index 2 and the scan tab after it.
    screen->SetCardModel(24);
    screen->m_nCommMode = COMM_MODE_NETWORK;
    dlg->SelectScreen(screen);
    EXPECT_EQ(dlg->Tabs()->widget(2), static_cast<QWidget*>(dlg->NetPage()));
    EXPECT_EQ(dlg->Tabs()->indexOf(dlg->ScanPage()), 3);
    // Mode 3 has no communication tab: the scan tab is at 2, and the load button sends the scan mode.
    screen->SetCardModel(16);
    screen->m_nCommMode = COMM_MODE_UDP;
    dlg->SelectScreen(screen);
    EXPECT_EQ(dlg->Tabs()->indexOf(dlg->ScanPage()), 2);
    dlg->Tabs()->setCurrentWidget(dlg->ScanPage());
    EXPECT_EQ(dlg->LoadButton()->text(), LoadStr(TextId::kLoadScanCaption));
    dlg->Tabs()->setCurrentWidget(dlg->DisplayPage());
    EXPECT_EQ(dlg->LoadButton()->text(), LoadStr(TextId::kLoadParamsCaption));
    // A loaded model no list offers is kept.
    screen->m_nCardModel = 30;
    dlg->SelectScreen(screen);
    emit page->ColorCombo()->activated(0);
    EXPECT_EQ(screen->m_nCardModel, 30);
}

TEST_F(ScreenParaTest, AddingAndDeletingScreens)
{
    CKorvelantisDoc doc;
    for (int i = 0; i < 5; ++i) {
        auto* s = new CLedScreenObj(QStringLiteral("%1-显示屏").arg(i + 1), 128, 32);
        s->AddNewProgram();
        doc.m_listScreens.AddHead(s);
    }
    auto dlg = OpenDialog(doc);
    EXPECT_EQ(dlg->Tree()->topLevelItemCount(), 5);
    dlg->OnAddScreen();
    ASSERT_EQ(doc.m_listScreens.GetCount(), 6);
    CLedScreenObj* added = doc.m_listScreens.GetAt(0);
    const QString addedName = added->m_strName;
    EXPECT_EQ(added->m_strName, QStringLiteral("6") + LoadStr(TextId::kScreenNameSuffixText));
    EXPECT_EQ(added->m_nScreenNo, 6);
    EXPECT_EQ(added->m_strTerminalId, "QV-GP000006");
    EXPECT_EQ(added->m_nWidth, 480);
    EXPECT_EQ(added->m_nHeight, 64);
    EXPECT_EQ(added->m_programs.GetCount(), 1);
    EXPECT_EQ(dlg->SelectedScreen(), added);
    EXPECT_TRUE(doc.IsModified());

    // Deleting asks, and the selection moves on.
    m_answer = false;
    dlg->OnDeleteScreen();
    EXPECT_EQ(doc.m_listScreens.GetCount(), 6);
    m_answer = true;
    dlg->OnDeleteScreen();
    EXPECT_EQ(doc.m_listScreens.GetCount(), 5);
    EXPECT_EQ(m_confirms.last(), LoadStr(TextId::kConfirmDeleteScreen) + addedName + "!");
    EXPECT_NE(dlg->SelectedScreen(), nullptr);
    while (doc.m_listScreens.GetCount() > 1)
        dlg->OnDeleteScreen();
    // The last screen stays, without a question.
    const int asked = int(m_confirms.size());
    dlg->OnDeleteScreen();
    EXPECT_EQ(doc.m_listScreens.GetCount(), 1);
    EXPECT_EQ(m_confirms.size(), asked);

    // A template screen from a card search, numbered after the screens there are.
    CLedScreenObj tmpl;
    tmpl.SetCardModel(50);
    tmpl.m_nWidth = 2000;
    tmpl.m_nHeight = 64;
    tmpl.m_nColorType = 0;
    EXPECT_EQ(dlg->AddScreen(QStringLiteral("2-显示屏"), tmpl), 0);
    CLedScreenObj* found = doc.m_listScreens.GetAt(0);
    EXPECT_EQ(found->m_nScreenNo, 2);
    EXPECT_EQ(found->m_strTerminalId, "QV-GP000002");
    EXPECT_EQ(found->m_nCardModel, 50);
    EXPECT_EQ(found->m_nHeight, 32);
    EXPECT_EQ(found->m_nWidth, 384);
}

// Neither close path closes while a command of the dialog runs.
TEST_F(ScreenParaTest, CloseIsRefusedWhileACommandRuns)
{
    CKorvelantisDoc doc;
    CLedScreenObj* screen = AddPacketScreen(doc);
    m_card->AddRule({SimFrameKind::Handshake, -1, -1, SimReply::Late, 0, 800, 1, 1});
    auto dlg = OpenDialog(doc);
    ASSERT_EQ(dlg->SelectedScreen(), screen);
    dlg->Tabs()->setCurrentWidget(dlg->ScanPage());
    dlg->OnLoadParams();
    ASSERT_EQ(dlg->Commands().GetCount(), 1);
    ASSERT_TRUE(dlg->IsBusy());
    dlg->reject();
    EXPECT_TRUE(dlg->isVisible());
    dlg->close();
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->StatusLabel()->text(), LoadStr(TextId::kCommandRunning));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dlg->IsBusy(); }, 10000));
    dlg->reject();
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(m_card->State().accepted.value(CMD_SET_SCAN_MODE), 1);
}

// Loading the parameters to a second screen whose card does not answer: the dialog names
// that screen and says why, whatever screen the main window shows.
TEST_F(ScreenParaTest, ALoadThatFailsNamesTheScreenAndWhy)
{
    CKorvelantisDoc doc;
    CLedScreenObj* first = AddPacketScreen(doc);
    auto* second = new CLedScreenObj(QStringLiteral("2-显示屏"), 128, 32);
    second->SetCardModel(16);
    second->m_nCommMode = COMM_MODE_NETWORK;
    second->m_strIpAddress = QStringLiteral("127.0.0.1");
    second->m_nPort = settingstest::FreeUdpPort(); // nobody answers there
    doc.m_listScreens.AddHead(second);
    struct QuickUdp
    {
        CLedTiming saved = LedTiming();
        QuickUdp()
        {
            CLedTiming quick = saved;
            quick.udpAnswerMs = 50;
            SetLedTiming(quick);
        }
        ~QuickUdp() { SetLedTiming(saved); }
    } quickUdp;

    auto dlg = OpenDialog(doc);
    ASSERT_EQ(dlg->SelectedScreen(), first);
    dlg->Tree()->setCurrentItem(dlg->Tree()->topLevelItem(1));
    ASSERT_EQ(dlg->SelectedScreen(), second);
    dlg->OnLoadParams();
    ASSERT_EQ(dlg->Commands().GetCount(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dlg->IsBusy(); }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dlg->StatusLabel()->text().isEmpty(); }, 2000));
    const QString failed =
        FormatText(LoadStr(TextId::kFailureAndReason),
                   {LoadStr(TextId::kSetParamsFailed), LoadStr(TextId::kNetConnectFailed)});
    EXPECT_EQ(dlg->StatusLabel()->text(),
              FormatText(LoadStr(TextId::kScreenCommandStatus), {second->m_strName, failed}));

    // Loading the first screen's parameters names it and says they were loaded.
    dlg->Tree()->setCurrentItem(dlg->Tree()->topLevelItem(0));
    dlg->OnLoadParams();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dlg->IsBusy(); }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dlg->StatusLabel()->text().isEmpty(); }, 2000));
    EXPECT_EQ(dlg->StatusLabel()->text(), FormatText(LoadStr(TextId::kScreenCommandStatus),
                                                     {first->m_strName, LoadStr(TextId::kSetParamsOk)}));
}

// Quick-scan preset 0 puts mode 2.3 with its shipped values into the screen, and a packet
// card's USB file carries them.
TEST_F(ScreenParaTest, QuickScanPresetReachesTheUsbFile)
{
    CKorvelantisDoc doc;
    CLedScreenObj* screen = AddPacketScreen(doc);
    screen->m_nModuleType = 0;
    screen->m_nScanMode = 0;
    auto dlg = OpenDialog(doc);
    dlg->OnQuickScanSelChange(0);
    EXPECT_EQ(screen->m_nModuleType, 2);
    EXPECT_EQ(screen->m_nScanMode, 3);
    EXPECT_EQ(screen->m_nScanParam1, 16);
    EXPECT_EQ(screen->m_nScanParam3, 1);
    EXPECT_EQ(screen->m_nQuickScan, 0);
    dlg.reset();

    QTemporaryDir drive;
    CLedDataCmdObj cmd(screen, CMD_DATA, 65008, 65009, 65010);
    ASSERT_EQ(cmd.SaveToUsbDisk(drive.path(), COleDateTime(2024, 3, 17, 10, 5, 9), 1, 0), 1);
    QFile file(QDir(drive.path()).filePath(CLedUsbDataFile::FileName(*screen, 0)));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const int at =
        int(CLedUsbDataFile::Marker(screen->m_nCardModel, screen->m_nCardSeries).size()) + 4 + 2 + 4;
    EXPECT_EQ(uint8_t(bytes.at(at + 10)), 0x23);                         // the mode byte
    EXPECT_EQ(bytes.mid(at + 11, 5), QByteArray::fromHex("0410080804")); // 4,16,8,8,4
    EXPECT_EQ(bytes.mid(at + 16, 9), QByteArray::fromHex("0c07080704070007"
                                                         "00")); // the rule
}

// The custom "4扫" example: "调试" sends it, "保存" keeps it in section 5 of the data folder's
// file, and the card records it.
TEST_F(ScreenParaTest, CustomModeIsTriedSavedAndSent)
{
    CKorvelantisDoc doc;
    CLedScreenObj* screen = AddPacketScreen(doc);
    auto dlg = OpenDialog(doc);
    dlg->Tabs()->setCurrentWidget(dlg->ScanPage());
    dlg->ScanPage()->OnCustomScan();
    auto* custom = dlg->findChild<LedCustomScanModeDlg*>();
    ASSERT_NE(custom, nullptr);
    custom->ScanRowButtons()->button(1)->setChecked(true); // 4扫
    custom->OnDebug();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dlg->IsBusy(); }, 10000));
    SimCardState st = m_card->State();
    ASSERT_EQ(st.scanMode.size(), 48);
    EXPECT_EQ(uint8_t(st.scanMode.at(7)), 0x50);
    EXPECT_EQ(st.scanMode.mid(8, 5), QByteArray::fromHex("0410100808"));
    EXPECT_EQ(st.scanMode.mid(13, 16), QByteArray::fromHex("0c0f080f040f000f0c07080704070007"));
    custom->NameEdit()->setText(QStringLiteral("a=b"));
    custom->OnSave();
    EXPECT_EQ(custom->LastMessage(), LoadStr(TextId::kCustomNameInvalid));
    custom->NameEdit()->setText(QStringLiteral("P10 outdoor"));
    custom->OnSave();
    const CIniFile ini(CScanModeFile::UserPath());
    EXPECT_EQ(ini.Sections(), QStringList{"5"});
    EXPECT_EQ(ini.GetString("5", "Count"), "1");
    EXPECT_EQ(ini.GetString("5", "NAME0"), "P10 outdoor");
    EXPECT_EQ(ini.GetString("5", "1"), "4,16,16,8,8");
    EXPECT_EQ(ini.GetString("5", "ScanRule1"), "12,15,8,15,4,15,0,15,12,7,8,7,4,7,0,7,");
    EXPECT_EQ(screen->m_nModuleType, 5);
    EXPECT_EQ(screen->m_nScanMode, 0);
    EXPECT_EQ(screen->m_nScanParam1, 16);
    EXPECT_EQ(screen->m_nScanParam3, 1);
    EXPECT_EQ(dlg->ScanPage()->RemarkEdit()->text(), "P10 outdoor");

    // A trial that is cancelled is removed again.
    dlg->ScanPage()->OnCustomScan();
    custom = nullptr;
    for (auto* c : dlg->findChildren<LedCustomScanModeDlg*>())
        if (c->isVisible())
            custom = c;
    ASSERT_NE(custom, nullptr);
    custom->OnDebug();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dlg->IsBusy(); }, 10000));
    EXPECT_FALSE(CIniFile(CScanModeFile::UserPath()).GetString("5", "2").isEmpty());
    custom->reject();
    EXPECT_TRUE(CIniFile(CScanModeFile::UserPath()).GetString("5", "2").isEmpty());
    EXPECT_EQ(screen->m_nScanMode, 0); // the page's choice is back
}

// 31 bytes that once hung the scan page: the list and the dialog look at no more modes than
// the card takes, and the dialog checks that limit before any name.
TEST_F(ScreenParaTest, AHugeCustomCountStopsAtTheCardsSixteen)
{
    QFile file(CScanModeFile::UserPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write("[5]\r\nCount=999999999\r\nNAME3=x\r\n"), 31);
    file.close();
    CKorvelantisDoc doc;
    CLedScreenObj* screen = AddPacketScreen(doc);
    auto dlg = OpenDialog(doc);
    dlg->Tabs()->setCurrentWidget(dlg->ScanPage());
    dlg->ScanPage()->OnScanGroup(CScanModeFile::kCustomGroup);
    ASSERT_EQ(dlg->ScanPage()->ModeList()->count(), CScanModeFile::kMaxCustomModes);
    EXPECT_EQ(dlg->ScanPage()->ModeList()->item(3)->text(), "x");
    EXPECT_EQ(screen->m_nModuleType, CScanModeFile::kCustomGroup);
    dlg->ScanPage()->OnCustomScan();
    auto* custom = dlg->findChild<LedCustomScanModeDlg*>();
    ASSERT_NE(custom, nullptr);
    custom->NameEdit()->setText(QStringLiteral("x")); // taken, but the limit is told first
    custom->OnSave();
    EXPECT_EQ(custom->LastMessage(), LoadStr(TextId::kCustomModesFull));
    custom->reject();
}

// On a full disk the trial and the save are refused with the file named, nothing is sent and
// the file stays whole.
TEST_F(ScreenParaTest, CustomModeWritesOnAFullDiskAreReported)
{
    FullDisk disk(m_home.path());
    WritePrivateProfileString("5", "Count", "0", CScanModeFile::UserPath());
    QFile before(CScanModeFile::UserPath());
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray kept = before.readAll();
    before.close();
    CLedScreenObj screen(QStringLiteral("屏1"), 128, 32);
    screen.SetCardModel(16);
    LedCustomScanModeDlg custom;
    custom.m_pScreen = &screen;
    int started = 0;
    custom.m_startCommand = [&](std::unique_ptr<CLedCmdObj>) { ++started; };
    custom.show();
    disk.Fill();
    custom.OnDebug();
    EXPECT_TRUE(custom.LastMessage().contains(CScanModeFile::UserPath()))
        << custom.LastMessage().toStdString();
    EXPECT_EQ(started, 0);
    custom.NameEdit()->setText(QStringLiteral("P10"));
    custom.OnSave();
    EXPECT_TRUE(custom.LastMessage().contains(CScanModeFile::UserPath()))
        << custom.LastMessage().toStdString();
    EXPECT_TRUE(custom.isVisible()); // not saved: the dialog stays
    QFile after(CScanModeFile::UserPath());
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), kept);
    custom.reject();
}

// Read-back: off the interface thread; an unknown card code cannot be applied; a known one
// is applied within the model's limits.
TEST_F(ScreenParaTest, ReadBackShowsAndAppliesWithinLimits)
{
    CKorvelantisDoc doc;
    auto* screen = new CLedScreenObj(QStringLiteral("1-显示屏"), 128, 32);
    screen->AddNewProgram();
    doc.m_listScreens.AddHead(screen);
    int code = 30;
    CLedScreenReadPara::SetQuery([&](int, int, int, const CLedCancelToken&, CLedScreenObj& t) {
        if (code >= 0)
            t.SetCardModel(code);
        t.m_nWidth = 9000;
        t.m_nHeight = 40;
        t.m_nColorType = 1;
        t.m_nModuleType = 5;
        t.m_nScanMode = 1;
        t.m_nScanParam3 = 1;
        return 1;
    });
    auto dlg = OpenDialog(doc);
    CLedScreenReadPara* page = dlg->ReadPage();
    page->OnReadBack();
    EXPECT_TRUE(dlg->IsBusy());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->IsBusy(); }, 5000));
    EXPECT_EQ(page->FieldText(1), "CardType Unknown!");
    EXPECT_FALSE(page->ApplyButton()->isEnabled());
    EXPECT_EQ(page->FieldText(11), LoadStr(TextId::kSnakeDown));
    EXPECT_EQ(page->FieldText(16), "NO"); // custom mode 1 without a name

    code = 22; // QV-k5M
    page->OnReadBack();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->IsBusy(); }, 5000));
    EXPECT_EQ(page->FieldText(1), "QV-k5M");
    ASSERT_TRUE(page->ApplyButton()->isEnabled());
    page->OnApplyReadBack();
    EXPECT_EQ(screen->m_nCardModel, 22);
    EXPECT_EQ(screen->m_nHeight, 40);
    EXPECT_EQ(screen->m_nWidth, CCardSizeLimits::WidthLimit(22, 40, 1));
    CLedScreenReadPara::SetQuery({});
}

// The network-server association: the card's name becomes a safe file name, the size fits.
TEST_F(ScreenParaTest, NetworkServerAssociationIsMadeSafe)
{
    CLedScreenObj card;
    card.m_strName = QStringLiteral("../../etc/x");
    card.m_nWidth = 9000;
    card.m_nHeight = 16;
    card.m_nColorType = 0;
    CLedScreenObj screen;
    screen.SetCardModel(16);
    CLedScreenNetServerPara::Associate(card, screen);
    EXPECT_FALSE(screen.m_strName.contains('/'));
    EXPECT_EQ(screen.m_nWidth, CCardSizeLimits::WidthLimit(16, 16, 0));
}

// The control range shown beside the pages is the catalogue's text of the selected screen's
// model (QV-k5U4 has a text of its own); a model the catalogue does not list shows none.
TEST_F(ScreenParaTest, ControlRangeFollowsTheModel)
{
    CKorvelantisDoc doc;
    auto* screen = new CLedScreenObj(QStringLiteral("1-显示屏"), 128, 32);
    screen->AddNewProgram();
    doc.m_listScreens.AddHead(screen);
    auto dlg = OpenDialog(doc);
    const std::pair<int, int> cases[] = {{9, TextId::kControlRangeModel9},
                                         {21, TextId::kControlRangeK5U4},
                                         {61, TextId::kControlRangeModel61}};
    for (const auto& [model, textId] : cases) {
        screen->SetCardModel(model);
        dlg->SelectScreen(screen);
        EXPECT_EQ(dlg->CapabilityLabel()->text(), LoadStr(textId)) << model;
    }
    // Model 9 on the network has the network text; in the other modes the serial one.
    screen->SetCardModel(9);
    screen->m_nCommMode = COMM_MODE_NETWORK;
    dlg->SelectScreen(screen);
    EXPECT_EQ(dlg->CapabilityLabel()->text(), LoadStr(TextId::kControlRangeModel9Net));
    screen->m_nCardModel = 30;
    dlg->SelectScreen(screen);
    EXPECT_TRUE(dlg->CapabilityLabel()->text().isEmpty());

    const struct
    {
        int model, commMode, textId;
    } byMode[] = {
        {9, COMM_MODE_SERIAL, TextId::kControlRangeModel9},
        {9, COMM_MODE_GPRS_MAPPING, TextId::kControlRangeModel9},
        {9, COMM_MODE_NETWORK, TextId::kControlRangeModel9Net},
        {9, COMM_MODE_NET_SERVER, TextId::kControlRangeModel9},
        {8, COMM_MODE_NETWORK, TextId::kControlRangeModel8},
        {30, COMM_MODE_NETWORK, 0},
    };
    for (const auto& c : byMode)
        EXPECT_EQ(CLedScreenParaSettingDlg::ControlRangeTextId(c.model, c.commMode), c.textId)
            << c.model << ' ' << c.commMode;
}

// The read-back page names the card's data-flow byte as the program writes it: the scan page
// sends 1 for a mode whose name has the down snake ("下", GetDataFlow), so the card's 1 reads
// "下蛇形" and 0 "上蛇形", and a mode applied and read back shows the snake its own name gives.
TEST_F(ScreenParaTest, ReadBackDataFlowNamesTheSnakeTheModeNameGives)
{
    int checked = 0;
    for (int group = 0; group < CScanModeFile::kCustomGroup; ++group) {
        for (int mode = 0; mode < CScanModeFile::ModeCount(group); ++mode) {
            const QString name = CScanModeFile::BuiltinModeName(group, mode);
            if (!name.contains(QStringLiteral("蛇形")))
                continue; // straight wiring: no snake to name
            CLedScreenObj screen(QStringLiteral("S"), 64, 32);
            screen.SetCardModel(16);
            CScanModeFile::ApplyScanMode(screen, group, mode);
            const QString shown = CLedScreenReadPara::FieldTexts(screen, 0).value(11);
            EXPECT_TRUE(name.contains(shown)) << name.toStdString() << " shows " << shown.toStdString();
            EXPECT_EQ(shown, LoadStr(name.contains(u'下') ? TextId::kSnakeDown : TextId::kSnakeUp));
            ++checked;
        }
    }
    EXPECT_GT(checked, 20);
}

// The reduced and enhanced feature sets are offered; a choice is written at once ([SysType] Type
// of SysConfig.ini), and the dialog shows the stored one when it opens again.
TEST_F(ScreenParaTest, FeatureSetRadiosAreShownAndWriteTheSystemType)
{
    CKorvelantisDoc doc;
    auto* screen = new CLedScreenObj(QStringLiteral("1-显示屏"), 128, 32);
    screen->AddNewProgram();
    doc.m_listScreens.AddHead(screen);
    const QString sysConfig = DataPath("SysConfig.ini");
    {
        auto dlg = OpenDialog(doc);
        auto* reduced = dlg->findChild<QRadioButton*>("reducedSystem");
        auto* enhanced = dlg->findChild<QRadioButton*>("enhancedSystem");
        ASSERT_NE(reduced, nullptr);
        ASSERT_NE(enhanced, nullptr);
        EXPECT_TRUE(reduced->isVisible());
        EXPECT_TRUE(enhanced->isVisible());
        EXPECT_TRUE(reduced->isChecked()); // no [SysType] yet: reduced
        QTest::mouseClick(enhanced, Qt::LeftButton);
        EXPECT_EQ(GetPrivateProfileInt("SysType", "Type", 0, sysConfig), 1);
    }
    {
        auto dlg = OpenDialog(doc);
        auto* reduced = dlg->findChild<QRadioButton*>("reducedSystem");
        EXPECT_TRUE(dlg->findChild<QRadioButton*>("enhancedSystem")->isChecked());
        QTest::mouseClick(reduced, Qt::LeftButton);
        EXPECT_EQ(GetPrivateProfileInt("SysType", "Type", 1, sysConfig), 0);
    }
}

// Two pages edit the rate: a change on one page is not undone by a change of another value on
// the other, and the GPRS link's numbers are written once their edit is done.
TEST_F(ScreenParaTest, EachControlWritesOnlyItsOwnValue)
{
    CKorvelantisDoc doc;
    auto* screen = new CLedScreenObj(QStringLiteral("1-显示屏"), 128, 32);
    screen->AddNewProgram();
    screen->m_nBaudIndex = 3;
    screen->m_nColorType = 0;
    doc.m_listScreens.AddHead(screen);
    auto dlg = OpenDialog(doc);
    dlg->GprsPage()->BaudCombo()->setCurrentIndex(1);
    EXPECT_EQ(screen->m_nBaudIndex, 1);
    dlg->DisplayPage()->ColorCombo()->setCurrentIndex(1);
    EXPECT_EQ(screen->m_nColorType, 1);
    EXPECT_EQ(screen->m_nBaudIndex, 1);

    const QString ini = DataPath("SysConfig.ini");
    QLineEdit* dataLen = dlg->GprsPage()->DataLenEdit();
    dataLen->setText("6");
    dataLen->setText("600");
    EXPECT_EQ(GetPrivateProfileString("RZ_GPRS", "DataLen", "absent", ini), "absent");
    emit dataLen->editingFinished();
    EXPECT_EQ(GetPrivateProfileString("RZ_GPRS", "DataLen", "", ini), "600");
}

// The card address typed on the network page becomes the screen's when it is confirmed or the
// port changes; a step of the port stays within its range.
TEST_F(ScreenParaTest, TheCardAddressCountsOnceConfirmed)
{
    CKorvelantisDoc doc;
    auto* screen = new CLedScreenObj(QStringLiteral("1-显示屏"), 128, 32);
    screen->AddNewProgram();
    screen->m_strIpAddress = QStringLiteral("192.168.0.50");
    screen->m_nPort = 9000;
    doc.m_listScreens.AddHead(screen);
    auto dlg = OpenDialog(doc);
    CLedScreenNetPara* page = dlg->NetPage();
    EXPECT_EQ(page->IpEdit()->text(), "192.168.0.50");
    page->IpEdit()->setText("10.0.0.9");
    EXPECT_EQ(screen->m_strIpAddress, "192.168.0.50");
    page->PortSpin()->stepUp();
    EXPECT_EQ(screen->m_nPort, CLedScreenNetPara::kMaxSpinPort);
    EXPECT_EQ(screen->m_strIpAddress, "10.0.0.9");
    page->IpEdit()->setText("10.0.0.10");
    page->ConfirmButton()->click();
    EXPECT_EQ(screen->m_strIpAddress, "10.0.0.10");
}
