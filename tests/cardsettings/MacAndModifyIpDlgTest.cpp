// The MAC address dialog and the modify-IP dialog against a simulated packet card on a
// pseudo-terminal.
#include "SettingsTestUtil.h"

#include "cardsettings/LedScreenMACSettingDlg.h"
#include "cardsettings/ModifyIPDlg.h"
#include "common/RecordingNotifier.h"
#include "common/TempHome.h"
#include "model/LedScreenObj.h"
#include "platform/DataFolder.h"
#include "platform/IniFile.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"
#include "sim/SimCard.h"
#include "sim/SimLink.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

using namespace settingstest;

namespace {

// Drives the MAC and modify-IP dialogs through their buttons and edits, and compares what the
// simulated card then holds with what the dialogs show and what the ini file keeps. The fixture
// joins a card, a pseudo-terminal link and a serial screen through port entries in SysConfig.ini,
// so the dialogs go through the real serial path. Commands run in the background: a test connects
// to the finished signal first, presses the button, then waits until the result leaves -1. Refused
// input is checked through the message box and through the absence of a result or of an accepted
// command.
std::string Hex(const QByteArray& b)
{
    return b.toHex(' ').toUpper().toStdString();
}

QStringList MacTexts(CLedScreenMACSettingDlg& dlg)
{
    // Texts are returned as shown, without parsing, so a lost leading zero such as "0" for "00"
    // would be noticed.
    QStringList out;
    for (int i = 0; i < 6; ++i)
        out << dlg.ByteEdit(i)->text();
    return out;
}

// A packet card (model 16) on a pseudo-terminal, and a screen that reaches it.
class PtyCardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_ini = DataPath("SysConfig.ini");
        // The link comes before the ini entries because its device path is only known once it
        // exists. It works on m_card, which is declared earlier and so outlives it.
        m_link = std::make_unique<SimPtyLink>(m_card, SimProtocol::Packet);
        WritePrivateProfileString("Serial", "SystemPorts", "0", m_ini);
        WritePrivateProfileString("Serial", "ExtraPorts", m_link->DevicePath(), m_ini);
        m_screen = std::make_unique<CLedScreenObj>(QStringLiteral("屏1"), 128, 32);
        m_screen->SetCardModel(16);
        m_screen->m_nColorType = 1;
        m_screen->m_nScreenNo = 1;
        m_screen->m_nComPort = 0;
        m_screen->m_nBaudIndex = 3;
        m_screen->m_nCommMode = COMM_MODE_SERIAL;
    }

    TempHome m_home;
    RecordingNotifier m_notifier;
    QString m_ini;
    SimCard m_card;
    std::unique_ptr<SimPtyLink> m_link;
    std::unique_ptr<CLedScreenObj> m_screen;
};

} // namespace

TEST_F(PtyCardTest, MacStepsOnOnlyAfterTheCardTookTheAddress)
{
    // Only the last two bytes are preset; 00 30 6C 11 is what the dialog shows without any entry
    // for them. FF in the last byte forces a carry in the step below.
    WritePrivateProfileString("MAC", "MAC5", "22", m_ini);
    WritePrivateProfileString("MAC", "MAC6", "FF", m_ini);
    CLedScreenMACSettingDlg dlg(nullptr, m_screen.get());
    dlg.show();
    EXPECT_EQ(MacTexts(dlg), QStringList({"00", "30", "6C", "11", "22", "FF"}));
    int result = -1;
    QObject::connect(&dlg, &CLedScreenMACSettingDlg::SendFinished, [&](int r) { result = r; });

    // A card that refuses: the address stays for the next try.
    m_card.AddRule({SimFrameKind::Handshake, -1, 0x25, SimReply::Refuse, 0xE3});
    dlg.ConfigureButton()->click();
    ASSERT_TRUE(WaitFor([&] { return result >= 0; }));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(MacTexts(dlg), QStringList({"00", "30", "6C", "11", "22", "FF"}));

    // Back to -1, or the next wait would end at once on the 0 left by the refused attempt.
    result = -1;
    dlg.ConfigureButton()->click();
    EXPECT_TRUE(dlg.IsBusy());
    dlg.reject(); // refused while the command runs
    EXPECT_TRUE(dlg.isVisible());
    ASSERT_TRUE(WaitFor([&] { return result >= 0; }));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Hex(m_card.State().mac), "00 30 6C 11 22 FF");
    // The step carries over: 22 FF plus one gives 23 00. The card itself keeps the address it was
    // sent, ending in 22 FF.
    EXPECT_EQ(MacTexts(dlg), QStringList({"00", "30", "6C", "11", "23", "00"}));
    EXPECT_EQ(dlg.StatusLabel()->text(), LoadStr(TextId::kMacDone));
    dlg.reject();
    EXPECT_FALSE(dlg.isVisible());
    // The stepped address is what the next card gets.
    EXPECT_EQ(GetPrivateProfileString("MAC", "MAC5", "", m_ini), "23");
    EXPECT_EQ(GetPrivateProfileString("MAC", "MAC6", "", m_ini), "00");
}

TEST_F(PtyCardTest, MacRefusesIncompleteGroupAndBroadcastAddresses)
{
    CLedScreenMACSettingDlg dlg(nullptr, m_screen.get());
    dlg.show();
    // In order: a group address (the lowest bit of the first byte, 01, is set), broadcast, all
    // zeros, and a last byte with one digit instead of two.
    for (const QStringList& bad :
         {QStringList{"01", "30", "6C", "11", "22", "33"}, QStringList{"FF", "FF", "FF", "FF", "FF", "FF"},
          QStringList{"00", "00", "00", "00", "00", "00"}, QStringList{"00", "30", "6C", "11", "22", "3"}}) {
        for (int i = 0; i < 6; ++i)
            dlg.ByteEdit(i)->setText(bad.at(i));
        dlg.ConfigureButton()->click();
        // The message box is still open when click() returns; Answer closes it with Ok and gives
        // back its text.
        EXPECT_EQ(Answer(&dlg, QMessageBox::Ok), LoadStr(TextId::kMacInvalid)) << bad.join(':').toStdString();
        EXPECT_FALSE(dlg.IsBusy());
    }
    EXPECT_EQ(m_card.AcceptedCount(), 0);

    // Without a screen there is no card to send to, so the button must be disabled from the start.
    CLedScreenMACSettingDlg without(nullptr, nullptr);
    without.show();
    EXPECT_FALSE(without.ConfigureButton()->isEnabled());
}

TEST_F(PtyCardTest, ModifyIpConfirmedByTheCardBecomesTheResult)
{
    ModifyIPDlg dlg;
    // The screen and current address are set before show(), since the new-address field is
    // expected to start out with the current address.
    dlg.m_pScreen = m_screen.get();
    dlg.m_strCurrentIp = QStringLiteral("192.168.0.56");
    dlg.m_nCurrentPort = 5005;
    dlg.show();
    EXPECT_EQ(dlg.NewIpEdit()->text(), "192.168.0.56");
    int result = -1;
    QObject::connect(&dlg, &ModifyIPDlg::ModifyFinished, [&](int r) { result = r; });

    dlg.NewIpEdit()->setText("224.0.0.9");
    dlg.OnModify();
    EXPECT_EQ(Answer(&dlg, QMessageBox::Ok), LoadStr(TextId::kNetBadAddress));
    EXPECT_EQ(result, -1);

    dlg.NewIpEdit()->setText("10.0.0.20");
    dlg.NewPortEdit()->setText("5006");
    dlg.OnModify();
    ASSERT_TRUE(WaitFor([&] { return result >= 0; }));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Hex(m_card.State().ip), "0A 00 00 14");
    EXPECT_EQ(m_card.State().ipPort, 5006);
    EXPECT_TRUE(dlg.Result().confirmed);
    EXPECT_EQ(dlg.Result().ip, "10.0.0.20");
    EXPECT_EQ(dlg.Result().port, 5006);
    dlg.reject();
    EXPECT_EQ(GetPrivateProfileString("NET_IP", "IP", "", m_ini), "10.0.0.20");
}
