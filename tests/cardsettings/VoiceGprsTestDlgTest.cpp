// The voice dialog against a simulated card on a pseudo-terminal, the GPRS server settings,
// the screen test, and the registration of the card-setting dialogs.
#include "SettingsTestUtil.h"

#include "cardsettings/LedScreenGprsSettingDlg.h"
#include "cardsettings/LedScreenTestDlg.h"
#include "cardsettings/SettingsDialogs.h"
#include "cardsettings/VoiceSettingDlg.h"
#include "common/FullDisk.h"
#include "common/RecordingNotifier.h"
#include "common/TempHome.h"
#include "forms/LedDialogFactory.h"
#include "model/LedScreenObj.h"
#include "platform/DataFolder.h"
#include "platform/IniFile.h"
#include "sim/SimCard.h"
#include "sim/SimLink.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>

using namespace settingstest;

namespace {

void Choose(CVoiceSettingDlg& dlg, int type, int speed, int tone, int volume)
{
    dlg.TypeCombo()->setCurrentIndex(type);
    dlg.SpeedCombo()->setCurrentIndex(speed);
    dlg.ToneCombo()->setCurrentIndex(tone);
    dlg.VolumeCombo()->setCurrentIndex(volume);
}

// Each test gets its own m_home, built before the test body and destroyed after the body's dialogs
// and links, so settings stored by one test don't become another's starting values.
class SettingsDialogsTest : public ::testing::Test
{
protected:
    TempHome m_home;
    RecordingNotifier m_notifier;
};

} // namespace

// The combos change between the clicks while the first send is still running, so the history can
// only match if each send keeps the values of its own click.
TEST_F(SettingsDialogsTest, VoiceSetTwiceSendsEachClicksValues)
{
    SimCard card;
    SimPtyLink link(card, SimProtocol::Packet);
    const QString ini = DataPath("SysConfig.ini");
    // Turns the system's ports off and lists the pseudo-terminal as an extra port, so the dialog's
    // serial send reaches the simulated card.
    WritePrivateProfileString("Serial", "SystemPorts", "0", ini);
    WritePrivateProfileString("Serial", "ExtraPorts", link.DevicePath(), ini);
    CLedScreenObj screen(QStringLiteral("屏1"), 128, 32);
    screen.SetCardModel(16);
    screen.m_nColorType = 1;
    screen.m_nScreenNo = 1;
    screen.m_nBaudIndex = 3;
    screen.m_nCommMode = COMM_MODE_SERIAL;

    CVoiceSettingDlg dlg(nullptr, &screen);
    dlg.show();
    EXPECT_EQ(dlg.TypeCombo()->count(), 6);
    EXPECT_EQ(dlg.ToneCombo()->count(), 21);
    // Adds up result codes instead of counting signals: two sends that each report 1 give 2, while
    // one reporting 0 would leave the wait below unmet.
    int finished = 0;
    QObject::connect(&dlg, &CVoiceSettingDlg::SendFinished, [&](int r) { finished += r; });
    // The second click follows at once, while the first command still runs.
    Choose(dlg, 2, 3, 4, 5);
    dlg.SetButton()->click();
    Choose(dlg, 5, 10, 20, 0);
    dlg.SetButton()->click();
    EXPECT_TRUE(dlg.IsBusy());
    // Closing is refused while a send runs; the same call at the end of the test, once both have
    // finished, does close the dialog.
    dlg.reject();
    EXPECT_TRUE(dlg.isVisible());
    ASSERT_TRUE(WaitFor([&] { return finished == 2; }));
    // Type, speed, volume, tone as the card takes them.
    EXPECT_EQ(card.State().voiceHistory, (QVector<QVector<int>>{{2, 3, 5, 4}, {5, 10, 0, 20}}));
    const QString voice = DataPath("VOICE.ini");
    // The file holds the last click's values. The fallback of -1 differs from each expected
    // number, so a missing key can't pass.
    EXPECT_EQ(GetPrivateProfileInt("VOICE", "VoiceType", -1, voice), 5);
    EXPECT_EQ(GetPrivateProfileInt("VOICE", "VoiceSpeed", -1, voice), 10);
    // VoicePower stores the tone and VoiceLance the volume: Choose(5, 10, 20, 0) leaves 20 here
    // and 0 there.
    EXPECT_EQ(GetPrivateProfileInt("VOICE", "VoicePower", -1, voice), 20);
    EXPECT_EQ(GetPrivateProfileInt("VOICE", "VoiceLance", -1, voice), 0);
    dlg.reject();
    EXPECT_FALSE(dlg.isVisible());
}

TEST_F(SettingsDialogsTest, VoiceWithoutScreenOnlyWritesAndMissingKeysShowOne)
{
    CVoiceSettingDlg dlg(nullptr, nullptr);
    dlg.show();
    for (QComboBox* c : {dlg.TypeCombo(), dlg.SpeedCombo(), dlg.ToneCombo(), dlg.VolumeCombo()})
        EXPECT_EQ(c->currentIndex(), 1);
    Choose(dlg, 0, 7, 8, 9);
    dlg.SetButton()->click();
    // With no screen there is nothing to send to, so the click ends with the write.
    EXPECT_FALSE(dlg.IsBusy());
    const QString voice = DataPath("VOICE.ini");
    EXPECT_EQ(GetPrivateProfileInt("VOICE", "VoiceSpeed", -1, voice), 7);
    EXPECT_EQ(GetPrivateProfileInt("VOICE", "VoiceLance", -1, voice), 9);
}

// On a full disk the voice file stays whole, the user is told, and the values it could not
// keep are not sent.
TEST_F(SettingsDialogsTest, VoiceOnAFullDiskIsReportedAndNothingIsSent)
{
    // The disk is not full until Fill(), so the port settings and the first VOICE.ini can still be
    // written.
    FullDisk disk(m_home.path());
    SimCard card;
    SimPtyLink link(card, SimProtocol::Packet);
    const QString ini = DataPath("SysConfig.ini");
    WritePrivateProfileString("Serial", "SystemPorts", "0", ini);
    WritePrivateProfileString("Serial", "ExtraPorts", link.DevicePath(), ini);
    const QString voice = DataPath("VOICE.ini");
    WritePrivateProfileString("VOICE", "VoiceType", "3", voice);
    QFile before(voice);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    // The raw bytes are kept, so the later comparison also catches a truncated or partly rewritten
    // file, which reading single keys could miss.
    const QByteArray kept = before.readAll();
    before.close();
    CLedScreenObj screen(QStringLiteral("屏1"), 128, 32);
    screen.SetCardModel(16);
    screen.m_nScreenNo = 1;
    screen.m_nBaudIndex = 3;
    screen.m_nCommMode = COMM_MODE_SERIAL;
    CVoiceSettingDlg dlg(nullptr, &screen);
    dlg.show();
    // Filled after the dialog is shown and before the click, so the save is what runs out of room.
    disk.Fill();
    Choose(dlg, 5, 10, 20, 0);
    dlg.SetButton()->click();
    // Runs after click() has returned, so the message box must not block inside the click handler.
    const QString message = Answer(&dlg, QMessageBox::Ok);
    EXPECT_TRUE(message.contains(voice)) << message.toStdString();
    EXPECT_FALSE(dlg.IsBusy());
    QFile after(voice);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), kept);
    // Read after IsBusy() was found false, so no running send could still add an entry.
    EXPECT_TRUE(card.State().voiceHistory.isEmpty());
}

TEST_F(SettingsDialogsTest, GprsSettingsSaveAsShownAndKeepAStoredPortOutsideTheRange)
{
    const QString ini = DataPath("SysConfig.ini");
    {
        // The data-centre link: its default port 5005 is shown as it is and not written.
        CLedScreenGprsSettingDlg dlg(nullptr, false);
        dlg.show();
        EXPECT_FALSE(dlg.StartButton()->isEnabled());
        EXPECT_EQ(dlg.PortSpin()->value(), 5005);
        EXPECT_EQ(dlg.IpEdit()->text(), "192.168.0.100");
        dlg.reject();
        // The fallback "absent" tells a key that was never written from one stored empty.
        EXPECT_EQ(GetPrivateProfileString("RZ_GPRS", "Port", "absent", ini), "absent");
    }
    CLedScreenGprsSettingDlg dlg(nullptr, false);
    dlg.show();
    // Nothing was stored by the first dialog, so this one starts at 5005 too and one step down
    // gives 5004. Each edit is read back at once, since changes are saved without a confirming
    // button.
    dlg.PortSpin()->stepDown();
    EXPECT_EQ(GetPrivateProfileString("RZ_GPRS", "Port", "", ini), "5004"); // the value after the step
    dlg.PortSpin()->setValue(4000);
    EXPECT_EQ(GetPrivateProfileString("RZ_GPRS", "Port", "", ini), "4000");
    dlg.IpEdit()->setText("10.1.1.1");
    EXPECT_EQ(GetPrivateProfileString("RZ_GPRS", "Ip", "", ini), "10.1.1.1");
    dlg.IpEdit()->setText("");
    EXPECT_EQ(GetPrivateProfileString("RZ_GPRS", "Ip", "", ini), "10.1.1.1"); // refused, kept
    // The false flag selects the RZ_GPRS section and true selects GPRS; edits to one link must not
    // reach the other.
    EXPECT_EQ(GetPrivateProfileString("GPRS", "Port", "absent", ini), "absent");

    // The program's own server, with a server to start.
    int started = 0;
    // The starter is static, so it outlives the dialog and is in place before the dialog is made.
    CLedScreenGprsSettingDlg::SetServerStarter([&] { ++started; });
    CLedScreenGprsSettingDlg own(nullptr, true);
    own.show();
    // A click on a disabled button does nothing, so the test stops here rather than fail later on
    // the count.
    ASSERT_TRUE(own.StartButton()->isEnabled());
    own.StartButton()->click();
    EXPECT_EQ(started, 1);
    own.PortSpin()->setValue(4500);
    EXPECT_EQ(GetPrivateProfileString("GPRS", "Port", "", ini), "4500");
    // The lambda refers to the local counter, so it must be removed before this function returns.
    CLedScreenGprsSettingDlg::SetServerStarter({});
}

TEST_F(SettingsDialogsTest, ScreenTestClosesEitherWayAndTheDialogsAreRegistered)
{
    // The casts give both list elements one type. A name means clicking the button with that
    // object name; null means closing through reject().
    for (const char* button : {static_cast<const char*>("test"), static_cast<const char*>(nullptr)}) {
        CLedScreenTestDlg dlg;
        dlg.show();
        EXPECT_EQ(dlg.Patterns()->buttons().size(), 5);
        if (button)
            dlg.findChild<QPushButton*>(button)->click();
        else
            dlg.reject();
        EXPECT_FALSE(dlg.isVisible());
    }

    // A fresh factory, so what it offers comes from the registration call alone.
    CLedDialogFactory factory;
    RegisterSettingsDialogs(factory);
    for (LedDialogKind kind : {LedDialogKind::NetSettings, LedDialogKind::Mac, LedDialogKind::ModifyLocalIp,
                               LedDialogKind::CommPara, LedDialogKind::GprsServer, LedDialogKind::Voice,
                               LedDialogKind::ScreenTest})
        EXPECT_TRUE(factory.IsAvailable(kind)) << int(kind);
    // The communication parameters need a screen.
    EXPECT_EQ(factory.Open(LedDialogKind::CommPara, LedDialogRequest{}), int(CLedDialogFactory::kCancel));
}
