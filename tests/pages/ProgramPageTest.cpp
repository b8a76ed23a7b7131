// The program page: play length and count, date, time and weekday limits with their conflicts,
// the program border (only a border change rebuilds the surface), the lock command against the
// simulated card without blocking the interface, and a project edited through the page that
// saves and loads byte for byte.
#include "PageFixture.h"

#include "comm/CommFixture.h"
#include "comm/commands/LedCommSetup.h"
#include "comm/transport/LedTiming.h"
#include "model/IMainFrame.h"
#include "model/KorvelantisDoc.h"
#include "pages/LedObjPropertyProgram.h"
#include "pages/LedProgramLockRunner.h"
#include "platform/TextIds.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimeEdit>

using ProgramPage = PageFixture;

// The limits are checked twice, first on the static clamp with plain text and then through the
// page's own controls, so both the rule and its wiring to the program are covered.
TEST_F(ProgramPage, PlayLengthAndCountStayInTheirRanges)
{
    // An empty text and 0 both become 1, and whatever lies above 65535 becomes 65535, so the
    // result stays within 1 to 65535; 1 and 65535 themselves pass unchanged.
    const std::pair<const char*, int> lengths[] = {
        {"", 1}, {"0", 1}, {"1", 1}, {"30", 30}, {"65535", 65535}, {"70000", 65535}, {"999999999", 65535}};
    for (const auto& [typed, expected] : lengths)
        EXPECT_EQ(CLedObjPropertyProgram::ClampPlayLength(QString::fromLatin1(typed)), expected) << typed;

    host->ShowObject(program);
    ASSERT_EQ(host->CurrentPage(), host->Page(LedPageKind::Program));
    // Mode 0 comes first because the length edit is enabled in it; mode 2 below disables that edit
    // and uses the count instead.
    Control<QRadioButton>("playMode0")->click();
    EXPECT_EQ(program->m_nPlayMode, 0);
    auto* length = Control<QLineEdit>("playLength");
    EXPECT_TRUE(length->isEnabled());
    // setText raises textChanged but not textEdited, so the page has to react to the former. The
    // edit itself is corrected at once, which keeps the shown text and the stored length equal.
    length->setText("");
    EXPECT_EQ(length->text(), "1");
    EXPECT_EQ(program->m_nPlayLength, 1);
    length->setText("70000");
    EXPECT_EQ(length->text(), "65535");
    EXPECT_EQ(program->m_nPlayLength, 65535);

    Control<QRadioButton>("playMode2")->click();
    EXPECT_EQ(program->m_nPlayMode, 2);
    EXPECT_FALSE(length->isEnabled());
    auto* count = Control<QSpinBox>("playCount");
    // 254 steps to 255 and the second step stays there; below, 2 steps to 1 and stays. The count
    // neither wraps round nor reaches 0.
    count->setValue(254);
    count->stepBy(1);
    count->stepBy(1);
    EXPECT_EQ(program->m_nPlayCount, 255);
    count->setValue(2);
    count->stepBy(-1);
    count->stepBy(-1);
    EXPECT_EQ(program->m_nPlayCount, 1);
    // Values out of range are corrected silently, without a message to the user.
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(ProgramPage, DateAndTimeLimitsRefuseAStartAfterTheEnd)
{
    // The limits are written straight into the program before the page shows it. Pure times carry
    // the OLE zero date, 30 December 1899, which keeps them comparable with each other.
    program->m_dtStartDate = COleDateTime(2024, 3, 1, 0, 0, 0);
    program->m_dtEndDate = COleDateTime(2024, 3, 10, 0, 0, 0);
    program->m_dtStartTime = COleDateTime(1899, 12, 30, 8, 0, 0);
    program->m_dtEndTime = COleDateTime(1899, 12, 30, 18, 0, 0);
    host->ShowObject(program);
    auto* dateLimit = Control<QCheckBox>("dateLimit");
    EXPECT_FALSE(Control<QDateEdit>("startDate")->isEnabled());
    dateLimit->click();
    EXPECT_EQ(program->m_bDateLimit, 1);
    EXPECT_TRUE(Control<QDateEdit>("startDate")->isEnabled());

    // The rows run in order on one program, each starting from what the row before left. A refused
    // value takes the opposite limit, not its own earlier value: start 20 March against end 10
    // March stores 10 March, not the 5 March of the first row. End 1 February then meets start 10
    // March and becomes 10 March, and end time 7:00 meets start 8:00 and becomes 8:00.
    struct Case
    {
        // Object name of the control; its ending also decides below whether the time or the date
        // is set.
        const char* picker;
        QDateTime set;
        int message; // 0: none
        COleDateTime CLedProgramObj::*member;
        QDateTime stored;
    } const cases[] = {
        {"startDate", QDateTime(QDate(2024, 3, 5), QTime()), 0, &CLedProgramObj::m_dtStartDate,
         QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
        {"startDate", QDateTime(QDate(2024, 3, 20), QTime()), TextId::kStartDateAfterEnd,
         &CLedProgramObj::m_dtStartDate, QDateTime(QDate(2024, 3, 10), QTime(0, 0))},
        {"endDate", QDateTime(QDate(2024, 2, 1), QTime()), TextId::kEndDateBeforeStart,
         &CLedProgramObj::m_dtEndDate, QDateTime(QDate(2024, 3, 10), QTime(0, 0))},
        {"endTime", QDateTime(QDate(1899, 12, 30), QTime(7, 0)), TextId::kStartTimeAfterEnd,
         &CLedProgramObj::m_dtEndTime, QDateTime(QDate(1899, 12, 30), QTime(8, 0))},
        {"startTime", QDateTime(QDate(1899, 12, 30), QTime(8, 0)), 0, &CLedProgramObj::m_dtStartTime,
         QDateTime(QDate(1899, 12, 30), QTime(8, 0))}, // equal is no conflict
        {"startTime", QDateTime(QDate(1899, 12, 30), QTime(9, 30)), TextId::kStartTimeAfterEnd,
         &CLedProgramObj::m_dtStartTime, QDateTime(QDate(1899, 12, 30), QTime(8, 0))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picker);
        // Emptied for each row, so that the comparison sees this row's messages alone.
        messages.clear();
        // QDateEdit and QTimeEdit both derive from QDateTimeEdit, so one pointer type serves all
        // four pickers.
        auto* picker = Control<QDateTimeEdit>(c.picker);
        if (QString::fromLatin1(c.picker).endsWith("Time"))
            picker->setTime(c.set.time());
        else
            picker->setDate(c.set.date());
        // The whole list is compared: a refusal gives exactly one message, so putting the
        // corrected value back into the picker must not raise a second.
        EXPECT_EQ(messages, c.message ? QStringList{LoadStr(c.message)} : QStringList());
        EXPECT_EQ((program->*c.member).ToQDateTime(), c.stored);
    }
    // An invalid stored end is no conflict: the start is stored as chosen.
    program->m_dtEndDate = COleDateTime(0.0, COleDateTime::invalid);
    // The end was changed directly in the program, so the page has to show the program again
    // before its pickers are used.
    host->ShowObject(program);
    messages.clear();
    Control<QDateEdit>("startDate")->setDate(QDate(2030, 1, 1));
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(program->m_dtStartDate.ToQDateTime().date(), QDate(2030, 1, 1));
    // Storing the start must not turn the invalid end into a real date taken from its picker.
    EXPECT_EQ(program->m_dtEndDate.m_status, COleDateTime::invalid);

    // Weekdays follow their check.
    EXPECT_FALSE(Control<QCheckBox>("weekday0")->isEnabled());
    Control<QCheckBox>("weekLimit")->click();
    EXPECT_EQ(program->m_bWeekLimit, 1);
    EXPECT_TRUE(Control<QCheckBox>("weekday6")->isEnabled());
    // The days start switched on, so a click switches this one off. Day 5 staying on shows that
    // only the clicked index changes.
    Control<QCheckBox>("weekday6")->click();
    EXPECT_EQ(program->m_bWeekdays[6], 0);
    EXPECT_EQ(program->m_bWeekdays[5], 1);
}

TEST_F(ProgramPage, OnlyABorderChangeRebuildsTheSurface)
{
    std::vector<ObjectChange> changes;
    // The kinds of change are kept in order, so the checks below catch a surplus notice as well as
    // a wrong one.
    SetObjectChangeHandler([&](CObjHolder*, ObjectChange change, const void*) { changes.push_back(change); });
    // The motion list follows the screen's series.
    for (const auto& [model, entries] : {std::pair{5, 2}, std::pair{16, 3}, std::pair{40, 4}}) {
        // The model is set before the page shows the program, as the list is expected to match the
        // screen at that moment. The loop ends on model 40, whose four entries make index 3
        // selectable further down.
        screen->SetCardModel(model);
        host->ShowObject(program);
        EXPECT_EQ(Control<QComboBox>("borderMode")->count(), entries) << model;
    }
    changes.clear();
    Control<QLineEdit>("name")->setText("P1");
    Control<QCheckBox>("timeLimit")->click();
    // Two edits outside the border give one plain notice each and no border notice.
    EXPECT_EQ(changes, (std::vector<ObjectChange>{ObjectChange::Values, ObjectChange::Values}));
    changes.clear();
    Control<QCheckBox>("border")->click();
    EXPECT_EQ(program->m_border.m_bShow, 1);
    Control<QComboBox>("patternA")->setCurrentIndex(3);
    EXPECT_EQ(program->m_border.m_nIndexSingle, 3);
    EXPECT_EQ(program->m_border.m_nReserved1, 2);
    Control<QComboBox>("borderMode")->setCurrentIndex(3); // flash on series 2
    EXPECT_EQ(program->m_border.m_nMode, 3);
    // The check, the pattern and the mode give one border notice each, three in all.
    EXPECT_EQ(changes, std::vector<ObjectChange>(3, ObjectChange::ProgramBorder));

    // A card model 11 screen cannot switch a border on; one already on stays on.
    screen->SetCardModel(11);
    host->ShowObject(program);
    EXPECT_FALSE(Control<QCheckBox>("border")->isEnabled());
    EXPECT_TRUE(Control<QCheckBox>("border")->isChecked());
    // The border's details stay editable while its own check is disabled, because the border is
    // still shown.
    EXPECT_TRUE(Control<QComboBox>("borderMode")->isEnabled());
    EXPECT_EQ(program->m_border.m_bShow, 1);
}

// The lock command against the simulated card, with the page host on the interface thread.
class LockPage : public CommTest
{
protected:
    // The class derives from CommTest and not from PageFixture, so it builds its own page host,
    // after the model classes and the communication are set up.
    void SetUp() override
    {
        CommTest::SetUp();
        RegisterModelClasses();
        InstallLedComm();
        host = std::make_unique<CLedObjPropertyDlg>();
        host->CreatePages();
        host->show();
    }
    // The host goes while the communication fixture still stands. The lock hook and the change
    // handler outlive a single test, and handlers set by the tests refer to their local variables,
    // so both are cleared here.
    void TearDown() override
    {
        host.reset();
        CLedScreenObj::SetLockProgramHook({});
        SetObjectChangeHandler(nullptr);
        CommTest::TearDown();
    }
    // Looked up anew on each call, so it belongs to the page now shown; an object must have been
    // shown before.
    QPushButton* LockButton() const { return host->CurrentPage()->findChild<QPushButton*>("lock"); }

    std::unique_ptr<CLedObjPropertyDlg> host;
};

TEST_F(LockPage, TheLockCommandRunsWithoutBlockingAndTheButtonWaits)
{
    auto card = NewCard(1);
    auto screen = MakeScreen(16, 1, card.port);
    CLedProgramObj* p0 = screen->AddNewProgram();
    CLedProgramObj* p1 = screen->AddNewProgram();
    // The runner gets its screen by id through this function, which answers null for an unknown
    // id. It refers to the local screen, which must therefore live as long as commands run.
    host->LockRunner()->SetScreenFinder(
        [&](int id) { return id == screen->GetScreenId() ? screen.get() : nullptr; });
    // Counts notices for p0 alone.
    int notified = 0;
    SetObjectChangeHandler([&](CObjHolder* obj, ObjectChange, const void*) { notified += obj == p0; });
    host->ShowObject(p0);
    QPushButton* lock = LockButton();
    ASSERT_TRUE(lock->isEnabled());
    EXPECT_EQ(lock->text(), LoadStr(TextId::kLockProgram));
    lock->click(); // returns at once
    // No events are processed between the click and these two checks, so the command must still be
    // under way here.
    EXPECT_FALSE(lock->isEnabled());
    EXPECT_TRUE(host->LockRunner()->IsRunning(p0));
    // Waiting this way keeps the event loop turning, which lets the result arrive; the 20 seconds
    // are an upper bound, not a delay.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !host->LockRunner()->IsRunning(p0); }, 20000));
    EXPECT_EQ(p0->m_bLocked, 1);
    EXPECT_EQ(screen->m_pLockedProgram, p0);
    // The simulated card's own state is read as well, so a lock noted only in the model would
    // fail. The program number counts from 0 at the head.
    EXPECT_EQ(card.card.State().lockFlag, 0xFF);
    EXPECT_EQ(card.card.State().lockProgram, 1); // second from the head
    EXPECT_TRUE(lock->isEnabled());
    EXPECT_EQ(lock->text(), LoadStr(TextId::kUnlockProgram));
    EXPECT_EQ(notified, 1); // both editors load the program again

    // The grid's button goes through the same runner: locking p1 unlocks p0.
    p1->ToggleLock();
    EXPECT_TRUE(host->LockRunner()->IsRunning(p1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !host->LockRunner()->IsRunning(p1); }, 20000));
    EXPECT_EQ(p1->m_bLocked, 1);
    EXPECT_EQ(p0->m_bLocked, 0);

    // Unlocking.
    host->ShowObject(p1);
    // p1 is locked by now, so the same button unlocks it.
    LockButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !host->LockRunner()->IsRunning(p1); }, 20000));
    EXPECT_EQ(p1->m_bLocked, 0);
    EXPECT_EQ(card.card.State().lockFlag, 0x00);
}

TEST_F(LockPage, AWaitIsBoundedAndAProgramDeletedMeanwhileIsLeftAlone)
{
    SetLedTiming(CLedTiming{}); // the card's own time-outs are long
    SimCardConfig deaf;
    deaf.serialRate = 9600; // the screen talks at 115200: the card never understands
    auto card = NewCard(1, deaf);
    auto screen = MakeScreen(16, 1, card.port);
    CLedProgramObj* p = screen->AddNewProgram();
    host->LockRunner()->SetScreenFinder(
        [&](int id) { return id == screen->GetScreenId() ? screen.get() : nullptr; });
    // Far below the 10 seconds allowed by the test's own wait, so the runner has to give up by
    // itself.
    host->LockRunner()->SetWaitLimit(100);
    host->ShowObject(p);
    QList<int> results;
    QObject::connect(host->LockRunner(), &CLedProgramLockRunner::finished,
                     [&](CLedProgramObj*, int result) { results << result; });
    LockButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !results.isEmpty(); }, 10000)) << "the wait was not bounded";
    // One result, 0 for failure; a lock that succeeds reports 1. The program stays unlocked and
    // the button can be used again.
    EXPECT_EQ(results, QList<int>{0});
    EXPECT_EQ(p->m_bLocked, 0);
    EXPECT_TRUE(LockButton()->isEnabled());

    // The program goes while its command runs: nothing of it is touched afterwards.
    CLedProgramObj* q = screen->AddNewProgram();
    host->ShowObject(q);
    LockButton()->click();
    // Nothing has processed events since the click, so the command is still pending when q is
    // deleted; q must not be dereferenced from here on.
    screen->m_programs.Delete(q);
    results.clear();
    QList<CLedProgramObj*> programs;
    QObject::connect(host->LockRunner(), &CLedProgramLockRunner::finished,
                     [&](CLedProgramObj* program, int) { programs << program; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !programs.isEmpty(); }, 10000));
    // The end of the command is still reported, once, with null in place of the deleted program.
    EXPECT_EQ(programs, QList<CLedProgramObj*>{nullptr});
}

// A project edited through the program page (play mode, limits, border, lock) saves and loads
// byte for byte.
class ProgramProject : public LockPage
{};

TEST_F(ProgramProject, EditedThroughThePageSavesAndLoadsByteExact)
{
    auto card = NewCard(1);
    auto model = MakeScreen(16, 1, card.port);
    CKorvelantisDoc doc;
    doc.OnNewDocument();
    CLedScreenObj* screen = doc.m_listScreens.GetHead();
    // The new document brings its own screen, so it takes over the settings of the one made for
    // the simulated card; the lock command can then reach that card.
    screen->CopySettingsFrom(*model);
    screen->m_nScreenNo = model->m_nScreenNo;
    CLedProgramObj* program = screen->m_programs.GetHead();
    QList<int> results;
    QObject::connect(host->LockRunner(), &CLedProgramLockRunner::finished,
                     [&](CLedProgramObj*, int result) { results << result; });
    host->LockRunner()->SetScreenFinder([&](int id) { return doc.FindScreenById(id); });
    host->ShowObject(program);
    CLedObjectPage* page = host->CurrentPage();
    // Finds a control by object name. A wrong name or type gives null in the casts below, and the
    // test would crash there.
    auto control = [&](const char* name) { return page->findChild<QWidget*>(name); };
    qobject_cast<QLineEdit*>(control("name"))->setText(QString::fromUtf16(u"节目甲"));
    qobject_cast<QRadioButton*>(control("playMode0"))->click();
    qobject_cast<QLineEdit*>(control("playLength"))->setText("321");
    qobject_cast<QCheckBox*>(control("dateLimit"))->click();
    // The end is set before the start, since a start later than the stored end would be refused
    // and replaced. The times follow the same order.
    qobject_cast<QDateEdit*>(control("endDate"))->setDate(QDate(2031, 12, 31));
    qobject_cast<QDateEdit*>(control("startDate"))->setDate(QDate(2030, 6, 1));
    qobject_cast<QCheckBox*>(control("timeLimit"))->click();
    qobject_cast<QTimeEdit*>(control("endTime"))->setTime(QTime(22, 30, 15));
    qobject_cast<QTimeEdit*>(control("startTime"))->setTime(QTime(6, 45, 0));
    qobject_cast<QCheckBox*>(control("weekLimit"))->click();
    qobject_cast<QCheckBox*>(control("weekday2"))->click();
    qobject_cast<QCheckBox*>(control("border"))->click();
    // Kind 1 uses the second pattern list, whose index lands in m_nIndexMulti; the first list
    // fills m_nIndexSingle.
    qobject_cast<QRadioButton*>(control("borderKind1"))->click();
    qobject_cast<QComboBox*>(control("patternB"))->setCurrentIndex(17);
    qobject_cast<QComboBox*>(control("borderSpeed"))->setCurrentIndex(9);
    qobject_cast<QComboBox*>(control("borderMode"))->setCurrentIndex(1);
    qobject_cast<QPushButton*>(control("lock"))->click();
    // The lock flag is part of what is saved, so the command has to finish before the document is
    // written.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !results.isEmpty(); }, 20000));
    ASSERT_EQ(results, QList<int>{1});
    ASSERT_EQ(program->m_bLocked, 1);

    const QString first = m_home.filePath("first.kvp");
    const QString second = m_home.filePath("second.kvp");
    ASSERT_TRUE(doc.OnSaveDocument(first));
    CKorvelantisDoc loaded;
    ASSERT_TRUE(loaded.OnOpenDocument(first)) << loaded.GetLastError().toStdString();
    ASSERT_TRUE(loaded.OnSaveDocument(second));
    QFile a(first), b(second);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    // Equal bytes show that loading and saving again change nothing, but a value lost already in
    // the first save would go unnoticed; the checks of each field below cover that.
    EXPECT_EQ(a.readAll(), b.readAll());

    const CLedProgramObj* p = loaded.m_listScreens.GetHead()->m_programs.GetHead();
    EXPECT_EQ(p->m_strName, QString::fromUtf16(u"节目甲"));
    EXPECT_EQ(p->m_nPlayMode, 0);
    EXPECT_EQ(p->m_nPlayLength, 321);
    EXPECT_EQ(p->m_bDateLimit, 1);
    EXPECT_EQ(p->m_dtStartDate.ToQDateTime().date(), QDate(2030, 6, 1));
    EXPECT_EQ(p->m_dtEndDate.ToQDateTime().date(), QDate(2031, 12, 31));
    EXPECT_EQ(p->m_bTimeLimit, 1);
    EXPECT_EQ(p->m_dtStartTime.ToQDateTime().time(), QTime(6, 45, 0));
    EXPECT_EQ(p->m_dtEndTime.ToQDateTime().time(), QTime(22, 30, 15));
    EXPECT_EQ(p->m_bWeekLimit, 1);
    EXPECT_EQ(p->m_bWeekdays[2], 0);
    EXPECT_EQ(p->m_bWeekdays[3], 1);
    EXPECT_EQ(p->m_border.m_bShow, 1);
    EXPECT_EQ(p->m_border.m_nKind, 1);
    EXPECT_EQ(p->m_border.m_nIndexMulti, 17);
    // The speed is stored as the list index plus one here: index 9 gives 10.
    EXPECT_EQ(p->m_border.m_nSpeed, 10);
    // The stored mode is not simply the list index: entry 1 gives 2 on this screen, while entry 3
    // gave 3 on model 40.
    EXPECT_EQ(p->m_border.m_nMode, 2);
    EXPECT_EQ(p->m_border.m_nReserved1, 8);
    EXPECT_EQ(p->m_bLocked, 1);
}
