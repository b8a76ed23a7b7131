// The card search dialog on the offscreen platform against simulated cards: a network
// search of three cards on loopback, and a serial find handed on as a template screen.
#include "cardsettings/ScreenCharescDlg.h"

#include "cardsettings/SettingsDialogs.h"
#include "comm/transport/LedSerialPortList.h"
#include "common/RecordingNotifier.h"
#include "common/TempHome.h"
#include "forms/LedDialogFactory.h"
#include "model/LedScreenObj.h"
#include "platform/DataFolder.h"
#include "platform/IniFile.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"
#include "sim/SimLink.h"
#include "sim/SimSearchLink.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <arpa/inet.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Polls the predicate while pumping the Qt event loop on the calling thread, so queued signals and
// timers of a dialog can run during the wait. The predicate is asked before the clock, so a
// condition that already holds returns true without handling any event. A false result means the
// time ran out; callers wrap the call in ASSERT_TRUE because the lines after it read the outcome
// of the search.
bool WaitFor(const std::function<bool()>& done, int timeoutMs = 15000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Binds a UDP socket on loopback with port 0, which lets the kernel pick an unused port, and reads
// the choice back with getsockname. The socket is closed again before returning, so the number is
// free at that moment but not reserved.
int FreeUdpPort()
{
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    close(fd);
    return ntohs(a.sin_port);
}

// Looks for a message box among the dialog's child objects, so the box must be parented to the
// dialog to be seen. The empty string stands for "no message was raised", which the three-card
// test checks for.
QString MessageText(QWidget* dialog)
{
    auto* box = dialog->findChild<QMessageBox*>();
    return box ? box->text() : QString();
}

class ScreenCharescDlgTest : public ::testing::Test
{
protected:
    // Writes the settings before a test body builds its dialog. The fixture's members exist before
    // SetUp runs, so m_home is already in place when DataPath is asked for the folder.
    void SetUp() override
    {
        const QString ini = DataPath("SysConfig.ini");
        m_port = FreeUdpPort();
        WritePrivateProfileString("Network", "CardSearchPort", QString::number(m_port), ini);
        WritePrivateProfileString("Network", "DirectCardPort", QString::number(FreeUdpPort()), ini);
        WritePrivateProfileString("Network", "DirectLocalPort", "0", ini);
        WritePrivateProfileString("Network", "BroadcastAddress", "127.255.255.255", ini);
        WritePrivateProfileString("Serial", "SystemPorts", "0", ini);
    }
    // The handler is static and outlives the test, while the serial test's lambda refers to a
    // local vector. Clearing it here also covers a test that an ASSERT ended early.
    void TearDown() override { ScreenCharescDlg::SetCardFoundHandler({}); }

    TempHome m_home;
    RecordingNotifier m_notifier;
    // Written to the settings as the search port and handed to each SimSearchLink, so that dialog
    // and simulated cards meet on the same number.
    int m_port = 0;
};

} // namespace

TEST_F(ScreenCharescDlgTest, NetworkSearchListsThreeCardsAndCountsPerDialog)
{
    // Declared before the links, so it is destroyed after them: each link is given a card held
    // here.
    std::vector<std::unique_ptr<SimCard>> cards;
    std::vector<std::unique_ptr<SimSearchLink>> links;
    for (int i = 0; i < 3; ++i) {
        SimCardConfig cfg;
        cfg.queryCardCode = 17;
        cfg.queryModel = 16;
        cfg.width = 128 + i;
        cards.push_back(std::make_unique<SimCard>(cfg));
        const std::string ip = "127.0.0." + std::to_string(i + 2);
        // The length 5 must be given because the first byte is zero and a plain C string would end
        // there. The appended sixth byte is i, which keeps the three cards apart.
        links.push_back(std::make_unique<SimSearchLink>(*cards.back(), ip.c_str(), m_port,
                                                        QByteArray("\x00\x11\x22\x33\x44", 5) + char(i)));
        if (!links.back()->IsReady())
            GTEST_SKIP() << "no loopback broadcast here";
    }

    ScreenCharescDlg dlg(nullptr, nullptr);
    // Never searches; it is there to show that a find in dlg leaves the count of another dialog at
    // 0.
    ScreenCharescDlg other(nullptr, nullptr);
    dlg.SetSearchMode(1);
    EXPECT_EQ(dlg.Report()->columnCount(), 9);
    EXPECT_FALSE(dlg.findChild<QPushButton*>("relate")->isHidden());
    // Starts at -1 because 0 is a real result: the signal reports 0 when a search ends without a
    // find.
    int finished = -1;
    QObject::connect(&dlg, &ScreenCharescDlg::SearchFinished, [&](int n) { finished = n; });
    // Shown before the search so that the isVisible check after reject means something.
    dlg.show();
    dlg.StartSearch();
    ASSERT_TRUE(dlg.IsBusy());
    dlg.reject(); // refused while the search runs
    EXPECT_TRUE(dlg.isVisible());
    ASSERT_TRUE(WaitFor([&] { return finished >= 0; }));

    EXPECT_EQ(finished, 3);
    EXPECT_EQ(dlg.FoundCards(), 3);
    EXPECT_EQ(other.FoundCards(), 0); // the count belongs to the dialog
    ASSERT_EQ(dlg.Report()->rowCount(), 3);
    QStringList ips;
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(dlg.Report()->item(r, 0)->text(), "QV_k5S3");
        ips << dlg.Report()->item(r, 1)->text();
        ASSERT_NE(dlg.FoundScreen(r), nullptr);
        EXPECT_EQ(dlg.FoundScreen(r)->m_nCardModel, 16);
    }
    // Rows may come in whatever order the cards answer, so the addresses are sorted before
    // comparing. The two trailing blanks belong to the table text.
    ips.sort();
    EXPECT_EQ(ips, (QStringList{"127.0.0.2  ", "127.0.0.3  ", "127.0.0.4  "}));
    // A row past the end gives a null pointer; with three finds the valid rows are 0 to 2.
    EXPECT_EQ(dlg.FoundScreen(3), nullptr);
    EXPECT_TRUE(MessageText(&dlg).isEmpty());

    // The relate button hands the focused row's card on.
    int relatedRow = -1;
    QString relatedIp;
    ScreenCharescDlg::SetRelateHandler([&](QWidget*, int row, const CLedScreenObj& card) {
        relatedRow = row;
        relatedIp = card.m_strIpAddress;
    });
    dlg.Report()->selectRow(1);
    dlg.findChild<QPushButton*>("relate")->click();
    ScreenCharescDlg::SetRelateHandler({});
    EXPECT_EQ(relatedRow, 1);
    // The card object holds the bare address and the table the same one with two blanks, so the
    // blanks are added before comparing.
    EXPECT_EQ(relatedIp + "  ", dlg.Report()->item(1, 1)->text());

    // Registered with a factory, the relation goes to the found-card link with the main
    // window's current screen; once the factory is gone the button does nothing.
    CLedScreenObj current(QStringLiteral("current"), 64, 32);
    // Lives outside the block below, so the copied request can still be checked after the factory
    // is destroyed.
    LedDialogRequest request;
    int opened = 0;
    {
        CLedDialogFactory factory;
        RegisterSettingsDialogs(factory);
        factory.SetCurrentScreenProvider([&] { return &current; });
        factory.Register(LedDialogKind::FoundCardLink, [&](const LedDialogRequest& r) {
            request = r;
            ++opened;
            return int(CLedDialogFactory::kOk);
        });
        dlg.findChild<QPushButton*>("relate")->click();
    }
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(request.screen, &current);
    ASSERT_EQ(request.templateScreens.size(), 1);
    EXPECT_EQ(request.templateScreens.first()->m_strIpAddress, relatedIp);
    dlg.findChild<QPushButton*>("relate")->click();
    EXPECT_EQ(opened, 1);
    // TearDown resets the card-found handler but not this one, so the test clears it itself.
    ScreenCharescDlg::SetRelateHandler({});
}

// The search port is the fixture's, but no simulated card is attached to it. The search must still
// end by itself, report 0 finds and leave a message box on the dialog.
TEST_F(ScreenCharescDlgTest, NetworkSearchWithoutCardsSaysCheckTheNetwork)
{
    ScreenCharescDlg dlg(nullptr, nullptr);
    dlg.SetSearchMode(1);
    int finished = -1;
    QObject::connect(&dlg, &ScreenCharescDlg::SearchFinished, [&](int n) { finished = n; });
    dlg.StartSearch();
    ASSERT_TRUE(WaitFor([&] { return finished >= 0; }));
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(MessageText(&dlg), LoadStr(TextId::kNoCardFoundNetwork));
}

TEST_F(ScreenCharescDlgTest, SerialFindBecomesATemplateAndLeavesTheSelectionAlone)
{
    SimCardConfig cfg;
    cfg.address = 1;
    cfg.queryCardCode = 8;
    cfg.queryModel = 5;
    cfg.width = 384;
    cfg.height = 32;
    cfg.colourType = 0;
    cfg.serialRate = 9600;
    SimCard card(cfg);
    SimPtyLink link(card, SimProtocol::Classic);
    // Must be written before the dialog is built and searches, since the pseudo-terminal's path is
    // known only once the link exists.
    WritePrivateProfileString("Serial", "ExtraPorts", link.DevicePath(), DataPath("SysConfig.ini"));

    // Model 16 at 480 x 64 differs from the simulated card's model 5 at 384 x 32, so a find
    // written into the user's screen would show in the last checks.
    CLedScreenObj selected(QStringLiteral("屏A"), 480, 64);
    selected.SetCardModel(16);
    std::vector<tagFoundScreen> handed;
    ScreenCharescDlg::SetCardFoundHandler(
        [&](QWidget*, const std::vector<tagFoundScreen>& screens) { handed = screens; });

    // No search mode is set, so the dialog is in its serial starting mode: 8 columns and no relate
    // button, against 9 columns and the button in network mode.
    ScreenCharescDlg dlg(nullptr, &selected);
    EXPECT_EQ(dlg.Report()->columnCount(), 8);
    EXPECT_TRUE(dlg.findChild<QPushButton*>("relate")->isHidden());
    int finished = -1;
    QObject::connect(&dlg, &ScreenCharescDlg::SearchFinished, [&](int n) { finished = n; });
    dlg.StartSearch();
    ASSERT_TRUE(WaitFor([&] { return finished >= 0; }, 30000));
    ASSERT_EQ(finished, 1);
    ASSERT_EQ(dlg.Report()->rowCount(), 1);
    EXPECT_EQ(dlg.Report()->item(0, 2)->text(), LoadStr(TextId::kSerialComm));
    EXPECT_EQ(dlg.Report()->item(0, 3)->text(), link.DevicePath());
    EXPECT_EQ(dlg.Report()->item(0, 4)->text(), "9600");

    ASSERT_EQ(handed.size(), 1u);
    // The template mixes two sources: the name comes from the selected screen, the model and size
    // from the card that answered. Baud index 0 stands for 9600, and port index 0 for the
    // pseudo-terminal.
    const CLedScreenObj& t = *handed[0].pScreen;
    EXPECT_EQ(t.m_strName, QStringLiteral("屏A"));
    EXPECT_EQ(t.m_nCardModel, 5);
    EXPECT_EQ(t.m_nWidth, 384);
    EXPECT_EQ(t.m_nBaudIndex, 0);
    EXPECT_EQ(t.m_nComPort, 0);
    EXPECT_EQ(t.m_nCommMode, COMM_MODE_SERIAL);
    // The user's screen is untouched.
    EXPECT_EQ(selected.m_nWidth, 480);
    EXPECT_EQ(selected.m_nCardModel, 16);
}
