// The brightness, power-timetable, deadline and firmware dialogs: their rules by tables,
// and the dialogs driven on the offscreen platform against simulated cards.
#include "comm/CommFixture.h"
#include "common/TestMessages.h"

#include "cardsettings/LedMaintenanceRules.h"
#include "cardsettings/LedScreenFirewareUpdateDlg.h"
#include "cardsettings/LedScreenLightSettingDlg.h"
#include "cardsettings/LedScreenTimeLimitSettingDlg.h"
#include "cardsettings/LedScreenTimingSettingDlg.h"
#include "comm/commands/LedFirmwareFile.h"
#include "comm/protocol/LedStatusCodes.h"
#include "forms/PropertyGridWidget.h"
#include "model/LedScreenObjList.h"
#include "model/PropertyGrid.h"
#include "platform/OleDateTime.h"
#include "platform/TextIds.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>

namespace {

// Checks the maintenance rules as plain functions over tables, then the four dialogs built on them
// by sending to simulated cards and reading back the card's state. The dialog tests share a
// fixture: AddScreen makes a card and a screen joined to it, Open gives the dialog the list, and
// SendAndWait presses send and runs the event loop until the commands end. Tests change the screen
// object between sends, and the dialog takes the new values from there. Messages, questions and
// status codes are recorded instead of shown, so a refusal is proved by its record and by an
// unchanged card.
COleDateTime At(int day, int hour, int minute)
{
    return COleDateTime(2024, 3, day, hour, minute, 0);
}

// Takes the on time first and the off time second, and stores them as given. Nothing is sorted or
// checked here, so a table row can hold a reversed or invalid period.
tagPowerTimer Group(bool on, COleDateTime a, COleDateTime b)
{
    tagPowerTimer t;
    t.bEnabled = on ? 1 : 0;
    t.dtOn = a;
    t.dtOff = b;
    return t;
}

} // namespace

// Only the time of day counts, and a period may start at the very minute the one before it ends:
// 8:00-12:00 on day 1 followed by 12:00-18:00 on day 9 is no conflict. Enabled groups must also
// stand in the order of the day, so 13:00-18:00 before 6:00-9:00 is one, although the two do not
// overlap. Groups not in use are passed over, even with invalid times.
TEST(MaintenanceRules, PowerPeriodsFollowOneAnotherWithinTheDay)
{
    const COleDateTime bad(0.0, COleDateTime::invalid);
    struct Case
    {
        const char* name;
        // Groups count from 0, so a conflict of 1 means groups 0 and 1, and 12 means groups 1 and
        // 2. In the row that gives 12, group 2 starts at 9:00, before group 1 ends at 14:00; that
        // pair is reported, not groups 0 and 2.
        tagPowerTimer t[3];
        int invalid;  // first enabled group with an invalid time
        int conflict; // -1 none, else the pair as 10 * a + b
    } cases[] = {
        {"end equals start, made on different days",
         {Group(true, At(1, 8, 0), At(1, 12, 0)), Group(true, At(9, 12, 0), At(9, 18, 0)), {}},
         -1,
         -1},
        {"overlap",
         {Group(true, At(1, 8, 0), At(1, 12, 0)), Group(true, At(1, 11, 0), At(1, 18, 0)), {}},
         -1,
         1},
        {"first group later in the day",
         {Group(true, At(1, 13, 0), At(1, 18, 0)), Group(true, At(1, 6, 0), At(1, 9, 0)), {}},
         -1,
         1},
        {"one group only",
         {Group(false, At(1, 13, 0), At(1, 18, 0)), Group(true, At(1, 6, 0), At(1, 9, 0)),
          Group(false, At(1, 1, 0), At(1, 2, 0))},
         -1,
         -1},
        {"on after off is put in order",
         {Group(true, At(1, 18, 0), At(1, 8, 0)), Group(true, At(1, 19, 0), At(1, 20, 0)), {}},
         -1,
         -1},
        {"groups one and three",
         {Group(true, At(1, 8, 0), At(1, 12, 0)), Group(true, At(1, 13, 0), At(1, 14, 0)),
          Group(true, At(1, 9, 0), At(1, 10, 0))},
         -1,
         12},
        {"invalid time of an enabled group", {Group(true, At(1, 8, 0), bad), {}, {}}, 0, -1},
        {"invalid time of a group not in use",
         {Group(false, bad, bad), Group(true, At(1, 1, 0), At(1, 2, 0)), {}},
         -1,
         -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CLedMaintenanceRules::InvalidPowerGroup(c.t), c.invalid) << c.name;
        int a = -1, b = -1;
        const bool conflict = CLedMaintenanceRules::FindPowerConflict(c.t, &a, &b);
        // Folding the pair into one number lets a single comparison cover both whether there is a
        // conflict and which groups it names.
        EXPECT_EQ(conflict ? a * 10 + b : -1, c.conflict) << c.name;
    }
}

TEST(MaintenanceRules, DeadlineAndBootStep)
{
    const QDate today(2024, 3, 17);
    EXPECT_TRUE(CLedMaintenanceRules::DeadlineInRange(At(1, 0, 0)));
    // The last day before and the first day after the accepted years 2000 to 2099.
    EXPECT_FALSE(CLedMaintenanceRules::DeadlineInRange(COleDateTime(1999, 12, 31, 0, 0, 0)));
    EXPECT_FALSE(CLedMaintenanceRules::DeadlineInRange(COleDateTime(2100, 1, 1, 0, 0, 0)));
    EXPECT_FALSE(CLedMaintenanceRules::DeadlineInRange(COleDateTime(0.0, COleDateTime::invalid)));
    // Dates decide, not hours: a deadline at 23:00 today already counts as reached, while midnight
    // of the next day does not.
    EXPECT_TRUE(CLedMaintenanceRules::DeadlineBlanksAtOnce(COleDateTime(2024, 3, 17, 23, 0, 0), today));
    EXPECT_TRUE(CLedMaintenanceRules::DeadlineBlanksAtOnce(COleDateTime(2020, 1, 1, 0, 0, 0), today));
    EXPECT_FALSE(CLedMaintenanceRules::DeadlineBlanksAtOnce(COleDateTime(2024, 3, 18, 0, 0, 0), today));

    // The boot step depends on series, model and connection together. Model 10 needs it over
    // serial and the net server but not over the network, model 9 in neither of the two modes
    // listed, and model 5 even over the network.
    struct Boot
    {
        int series, model, mode;
        bool boot;
    } boots[] = {
        {0, 10, COMM_MODE_NETWORK, false},   {0, 10, COMM_MODE_SERIAL, true},
        {0, 9, COMM_MODE_NETWORK, false},    {0, 9, COMM_MODE_NET_SERVER, false},
        {0, 10, COMM_MODE_NET_SERVER, true}, {0, 12, COMM_MODE_SERIAL, false},
        {0, 5, COMM_MODE_NETWORK, true},     {1, 16, COMM_MODE_SERIAL, false},
    };
    for (const Boot& b : boots)
        EXPECT_EQ(CLedMaintenanceRules::NeedsBootStep(b.series, b.model, b.mode), b.boot)
            << b.series << " " << b.model << " " << b.mode;
    // Model 12 has its own file type; it is also the classic model listed above without a boot
    // step over serial.
    EXPECT_EQ(CLedMaintenanceRules::FirmwareFilter(12), "*.l2bin");
    EXPECT_EQ(CLedMaintenanceRules::FirmwareFilter(5), "*.bin");
}

namespace {

class MaintenanceDialogTest : public CommTest
{
protected:
    void SetUp() override
    {
        CommTest::SetUp();
        // m_answer is read at each question, not when the lambda is made, so a test can switch
        // between no and yes from one send to the next.
        m_user.answer = [this](const IMessageService::Question& q) {
            return CTestMessages::Say(q, m_answer);
        };
    }
    void TearDown() override { CommTest::TearDown(); }
    // A screen in the list on a simulated card of the series (model 16 for packet cards).
    CLedScreenObj* AddScreen(int series, int classicModel = 10, const SimCardConfig& config = SimCardConfig())
    {
        auto card = NewCard(series, config);
        m_card = &card.card;
        auto screen = MakeScreen(series == 0 ? classicModel : 16, 1, card.port);
        // release() hands the screen over to the list; the returned pointer is for changing its
        // values in the test.
        return m_list.AddHead(screen.release());
    }
    // Shows the dialog, presses its send button and waits for its commands.
    void SendAndWait(CLedScreenGridDlg& dlg)
    {
        dlg.SendButton()->click();
        QElapsedTimer t;
        t.start();
        // When the dialog refuses to send, it is not busy after the click and the loop is skipped.
        // Otherwise events are processed for at most 20 seconds, so a command that hangs fails the
        // check below instead of stopping the run.
        while (dlg.IsBusy() && t.elapsed() < 20000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_FALSE(dlg.IsBusy());
    }
    template <typename Dlg>
    void Open(Dlg& dlg)
    {
        // The list must be in place before show(), because the dialog presents the screens when it
        // opens.
        dlg.m_pScreenList = &m_list;
        dlg.show();
    }

    CLedScreenObjList m_list;
    SimCard* m_card = nullptr;
    CTestMessages m_user;
    // References into m_user, which is declared first and so exists when they are bound. They
    // gather over the whole test, so the counts checked are totals.
    QStringList& m_messages = m_user.told;
    QStringList& m_questions = m_user.asked;
    bool m_answer = true;
};

} // namespace

TEST_F(MaintenanceDialogTest, BrightnessGridFollowsTheModeAndTheGroupsArrive)
{
    CLedScreenObj* screen = AddScreen(1);
    // Mode 1 is the manual one: a single level is shown and the timed groups are hidden.
    screen->m_nBrightnessMode = 1;
    CLedScreenLightSettingDlg dlg;
    Open(dlg);
    CPropertyGrid* grid = dlg.GridWidget()->Grid();
    ASSERT_NE(grid->FindItem(TextId::kBrightnessModeItem), nullptr);
    EXPECT_TRUE(grid->FindItem(TextId::kBrightnessGroup1)->IsHidden());
    EXPECT_FALSE(grid->FindItem(TextId::kBrightnessManualLevel)->IsHidden());
    // Timed: the groups show, the manual level hides; a group not in use is read-only.
    ASSERT_TRUE(
        dlg.GridWidget()->CommitValue(grid->FindItem(TextId::kBrightnessModeItem),
                                      grid->FindItem(TextId::kBrightnessModeItem)->GetOptions()[0].caption));
    EXPECT_EQ(screen->m_nBrightnessMode, 0);
    EXPECT_FALSE(grid->FindItem(TextId::kBrightnessGroup1)->IsHidden());
    EXPECT_TRUE(grid->FindItem(TextId::kBrightnessManualLevel)->IsHidden());
    // Group items have consecutive ids, so adding 2 to the first gives the third.
    CPropertyGridItem* g3 = grid->FindItem(TextId::kBrightnessGroup1 + 2);
    EXPECT_TRUE(g3->GetChild(0)->IsReadOnly());

    for (int n = 0; n < 4; ++n) {
        // Only points 0 and 1 are in use. Point 0 is 6:30 at level 5 and point 1 is 7:30 at level
        // 6; the differing days must not matter.
        screen->m_abBrightnessPoint[n] = n < 2;
        screen->m_adtBrightnessTime[n] = At(n + 1, 6 + n, 30);
        screen->m_anBrightnessLevel[n] = 5 + n;
    }
    SendAndWait(dlg);
    const SimCardState state = m_card->State();
    EXPECT_EQ(state.brightnessMode, 0);
    // Stops the test here if points are missing, since the next lines index into the vector.
    ASSERT_GE(state.brightnessPoints.size(), 2);
    EXPECT_EQ(state.brightnessPoints[0], QVector<int>({6, 30, 5}));
    EXPECT_EQ(state.brightnessPoints[1], QVector<int>({7, 30, 6}));
}

TEST_F(MaintenanceDialogTest, TimetableSendsFollowingPeriodsAndRefusesOverlaps)
{
    CLedScreenObj* screen = AddScreen(1);
    screen->m_powerTimers[0] = Group(true, At(1, 8, 0), At(1, 12, 0));
    screen->m_powerTimers[1] = Group(true, At(9, 12, 0), At(9, 18, 0));
    screen->m_powerTimers[2] = Group(false, At(1, 0, 0), At(1, 0, 0));
    CLedScreenTimingSettingDlg dlg;
    Open(dlg);
    SendAndWait(dlg);
    EXPECT_TRUE(m_messages.isEmpty());
    // Each row is on hour, on minute, off hour, off minute. The third group is off and must not
    // appear.
    QVector<QVector<int>> expected = {{8, 0, 12, 0}, {12, 0, 18, 0}};
    EXPECT_EQ(m_card->State().powerTimetable, expected);

    // 08-12 / 11-18: the message names the four times and nothing more is sent.
    const int before = m_card->FramesFromPc(SimFrameKind::Handshake).size();
    screen->m_powerTimers[1] = Group(true, At(1, 11, 0), At(1, 18, 0));
    SendAndWait(dlg);
    ASSERT_EQ(m_messages.size(), 1);
    const QString m = m_messages[0];
    // The order in the message is first period, then second: 08:00, 12:00, 11:00, 18:00.
    EXPECT_LT(m.indexOf("08:00"), m.indexOf("12:00"));
    EXPECT_LT(m.indexOf("12:00"), m.indexOf("11:00"));
    EXPECT_LT(m.indexOf("11:00"), m.indexOf("18:00"));
    EXPECT_EQ(m_card->FramesFromPc(SimFrameKind::Handshake).size(), before);

    // An enabled group with an invalid time is refused rather than sent as 0xFF.
    screen->m_powerTimers[2] = Group(true, COleDateTime(0.0, COleDateTime::invalid), At(1, 23, 0));
    // Switching off the second group removes the overlap, which leaves the invalid time as the
    // only reason to refuse.
    screen->m_powerTimers[1].bEnabled = 0;
    SendAndWait(dlg);
    EXPECT_EQ(m_messages.size(), 2);
    EXPECT_EQ(m_card->FramesFromPc(SimFrameKind::Handshake).size(), before);
}

TEST_F(MaintenanceDialogTest, APastDeadlineAsksFirstAndArrivesWhenConfirmed)
{
    CLedScreenObj* screen = AddScreen(1);
    screen->m_dtDeadline = COleDateTime(2020, 1, 1, 0, 0, 0); // a new screen's default
    CLedScreenTimeLimitSettingDlg dlg;
    // A fixed today keeps the past and future dates below what they are, whenever the test runs.
    dlg.SetToday(QDate(2024, 3, 17));
    Open(dlg);
    m_answer = false;
    SendAndWait(dlg);
    EXPECT_EQ(m_questions.size(), 1);
    // Answered no, so the card has never been given a deadline and its date is still invalid.
    EXPECT_FALSE(m_card->State().deadline.isValid());
    m_answer = true;
    SendAndWait(dlg);
    EXPECT_EQ(m_card->State().deadline, QDate(2020, 1, 1));
    // A future date goes without asking; one outside the card's years is refused.
    screen->m_dtDeadline = COleDateTime(2031, 5, 6, 0, 0, 0);
    SendAndWait(dlg);
    // One question from the refused send and one from the confirmed send; the future date added
    // none.
    EXPECT_EQ(m_questions.size(), 2);
    EXPECT_EQ(m_card->State().deadline, QDate(2031, 5, 6));
    screen->m_dtDeadline = COleDateTime(2100, 1, 1, 0, 0, 0);
    SendAndWait(dlg);
    EXPECT_EQ(m_messages.size(), 1);
    // The refused date leaves the previous deadline on the card.
    EXPECT_EQ(m_card->State().deadline, QDate(2031, 5, 6));
}

namespace {

// Writes the header and then imageBytes times the letter f, replacing a file of the same name. The
// file is closed when the function returns, so the path can be read at once.
QString WriteFirmware(const TempHome& home, const char* name, const QByteArray& header, int imageBytes)
{
    const QString path = home.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(header);
    f.write(QByteArray(imageBytes, 'f'));
    return path;
}

// Builds the 7-byte header: four marker bytes, then card type, major and minor hardware version in
// one byte each. The marker must hold at least four characters.
QByteArray Header(const char* marker, int type, int major, int minor)
{
    QByteArray h(marker, 4);
    h.append(char(type));
    h.append(char(major));
    h.append(char(minor));
    return h;
}

} // namespace

TEST_F(MaintenanceDialogTest, FirmwareHeaderFaultsSendNothingAndAGoodFileUpdates)
{
    CLedScreenObj* screen = AddScreen(1); // the card reports hardware V1.03
    // Taken from the screen, so the faulty rows stay wrong in exactly one field: marker, type (one
    // too high) or version (1.02 against the card's 1.03).
    const int type = screen->GetCardTypeCode();
    struct Case
    {
        const char* name;
        QByteArray header;
        int code;
    } cases[] = {
        {"series 2 marker on a series 1 card", Header("QVK6", type, 1, 3), LEDMSG_FIRMWARE_FORMAT},
        {"another card type", Header("QVK5", type + 1, 1, 3), LEDMSG_FIRMWARE_MODEL_MISMATCH},
        {"another hardware version", Header("QVK5", type, 1, 2), LEDMSG_FIRMWARE_HW_MISMATCH},
        {"shorter than the header", QByteArray("QVK"), LEDMSG_FIRMWARE_FORMAT},
    };
    CLedScreenFirewareUpdateDlg dlg;
    Open(dlg);
    for (const Case& c : cases) {
        m_notifier.Clear();
        // The three-byte header gets no image behind it; with 100 more bytes the file would no
        // longer be shorter than a header.
        dlg.SetFirmwarePath(WriteFirmware(m_home, "fw.bin", c.header, c.header.size() < 7 ? 0 : 100));
        SendAndWait(dlg);
        // Exactly one code is expected, so the notifier is cleared before each row.
        EXPECT_EQ(m_notifier.StatusCodes(), std::vector<int>({c.code})) << c.name;
        EXPECT_TRUE(m_card->State().firmware.isEmpty()) << c.name;
    }
    // The question comes after the header checks, so none of the faulty files may have raised it.
    EXPECT_TRUE(m_questions.isEmpty());

    m_notifier.Clear();
    dlg.SetFirmwarePath(WriteFirmware(m_home, "good.bin", Header("QVK5", type, 1, 3), 1300));
    SendAndWait(dlg);
    EXPECT_TRUE(m_notifier.StatusCodes().empty());
    ASSERT_EQ(m_questions.size(), 1);
    EXPECT_TRUE(m_questions[0].contains("V1.03"));
    EXPECT_TRUE(m_questions[0].contains(screen->m_strName));
    // The card holds the 1300 image bytes only; the header serves the checks and is not sent.
    EXPECT_EQ(m_card->State().firmware, QByteArray(1300, 'f'));
    // The caption beside it says what it is: the value alone.
    EXPECT_EQ(dlg.HardVersionLabel()->text(), QStringLiteral("V1.03"));
    EXPECT_TRUE(dlg.SoftVersionLabel()->text().startsWith(QLatin1Char('V')));
}

TEST_F(MaintenanceDialogTest, AClassicCardGetsTheBootCommandOnlyForAReadableFile)
{
    AddScreen(0, 10); // model 10 over a serial line goes through the boot loader
    CLedScreenFirewareUpdateDlg dlg;
    // Shortens the pause around the boot step to 10 ms to keep the test quick.
    dlg.m_nBootPauseMs = 10;
    Open(dlg);
    // No file chosen: code 13 and nothing sent.
    SendAndWait(dlg);
    EXPECT_EQ(m_notifier.StatusCodes(), std::vector<int>({LEDMSG_OPEN_FIRMWARE_FILE}));
    // Chosen, then deleted: no boot command leaves the card in its boot loader.
    const QString path = WriteFirmware(m_home, "classic.bin", QByteArray(), 600);
    dlg.SetFirmwarePath(path);
    QFile::remove(path);
    SendAndWait(dlg);
    EXPECT_EQ(m_messages.size(), 1);
    EXPECT_EQ(m_card->State().bootRequests, 0);
    // A readable file: boot, then the whole file.
    WriteFirmware(m_home, "classic.bin", QByteArray(), 600);
    // The dialog still holds the path from before, so writing the file again is enough. A classic
    // file has no header, and all 600 bytes are sent.
    SendAndWait(dlg);
    EXPECT_EQ(m_card->State().bootRequests, 1);
    EXPECT_EQ(m_card->State().firmware, QByteArray(600, 'f'));
}

TEST(FirmwareFile, SizesAreCheckedBeforeReading)
{
    TempHome home;
    CLedFirmwareFile f;
    EXPECT_EQ(f.Load(home.filePath("missing.bin"), 0), CLedFirmwareFile::Unreadable);
    EXPECT_EQ(f.Load(WriteFirmware(home, "empty.bin", QByteArray(), 0), 0), CLedFirmwareFile::Empty);
    const QString big = home.filePath("big.bin");
    {
        // The inner scope closes the file before it is loaded.
        QFile file(big);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(CLedFirmwareFile::MaxImageBytes() + 1)); // sparse
    }
    EXPECT_EQ(f.Load(big, 0), CLedFirmwareFile::TooLarge);
    EXPECT_EQ(f.Load(big, 1), CLedFirmwareFile::Ok) << "the 7-byte header is not sent";
    // The file is one byte over the limit. Series 1 takes off the 7-byte header, which leaves the
    // limit plus 1 minus 7, so the limit minus 6; series 0 counts the whole file.
    EXPECT_EQ(f.Image(1).size(), CLedFirmwareFile::MaxImageBytes() - 6);
}
