/*
 * Edits a program's name, play mode, date, time and weekday limits, border and lock state.
 * BuildControls binds the controls to getters that look up the current program on each call, so
 * one set of controls serves whichever program SetObject puts in m_pProgram. UpdateProgramControls
 * derives the enabled states and the lock button from the program, and runs after loads, after
 * edits of the mode and limit checks, and on signals of the lock runner. It needs the controls to
 * exist, so it returns early until the page is created. Limits are checked in pairs after an edit,
 * and a conflicting value is replaced by its partner.
 */
#include "pages/LedObjPropertyProgram.h"

#include "carddata/BorderInfo.h"
#include "carddata/CardModel.h"
#include "forms/LedWidgetText.h"
#include "forms/XTComboBoxColor.h"
#include "model/AreaChoices.h"
#include "model/LedProgramObj.h"
#include "model/LedScreenObj.h"
#include "pages/LedProgramLockRunner.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kMaxPlayLength = 65535;
// Used for both the spin box range and the binding's range, which have to agree.
constexpr int kMaxPlayCount = 255;

} // namespace

CLedObjPropertyProgram::CLedObjPropertyProgram(QWidget* parent) : CLedObjPropertyBaseDlg(parent)
{}

void CLedObjPropertyProgram::SetObject(CObjHolder* object)
{
    // An object of another type gives null here, which the getters and methods below treat as no
    // program. The cast comes before the base call so that the base works with the new program.
    m_pProgram = dynamic_cast<CLedProgramObj*>(object);
    CLedObjPropertyBaseDlg::SetObject(object);
}

void CLedObjPropertyProgram::ObjectDestroyed(CObjHolder* object)
{
    // The pointer is dropped only when the shown program goes, and before the base class does its
    // own clean-up.
    if (object == m_pObject)
        m_pProgram = nullptr;
    CLedObjPropertyBaseDlg::ObjectDestroyed(object);
}

void CLedObjPropertyProgram::SetLockRunner(CLedProgramLockRunner* runner)
{
    // The old runner is cut off first; otherwise its signals would still refresh the page after a
    // new one was set. A null runner is allowed, and OnLockProgram then toggles the lock directly.
    if (m_pRunner)
        m_pRunner->disconnect(this);
    m_pRunner = runner;
    if (!runner)
        return;
    // Runs for other programs are ignored. The pointer from the signal is only compared, not
    // dereferenced.
    auto refresh = [this](CLedProgramObj* program) {
        if (program && program == m_pProgram)
            UpdateProgramControls();
    };
    connect(runner, &CLedProgramLockRunner::started, this, refresh);
    connect(runner, &CLedProgramLockRunner::finished, this, [this, refresh](CLedProgramObj* program, int) {
        refresh(program);
        if (!program) // the program went meanwhile: the button of the one shown may be free again
            UpdateProgramControls();
    });
}

// Text that is not a number, including empty text, gives 1, as do 0 and negative values. "30"
// stays 30, and "999999999", the longest the edit's validator lets through, becomes 65535. The
// comparison is made in 64 bits before narrowing to int.
int CLedObjPropertyProgram::ClampPlayLength(const QString& typed)
{
    bool ok = false;
    const qint64 v = typed.trimmed().toLongLong(&ok);
    if (!ok || v <= 1)
        return 1;
    return v > kMaxPlayLength ? kMaxPlayLength : int(v);
}

void CLedObjPropertyProgram::BuildControls(QWidget* body)
{
    BeginControls();
    // UpdateProgramControls walks these lists, so labels of an earlier build are dropped before
    // new ones are added.
    m_dateLabels.clear();
    m_timeLabels.clear();
    auto* outer = new QVBoxLayout(body);

    auto* group = new QGroupBox(body);
    SetTextId(group, TextId::kProgram);
    auto* grid = new QGridLayout(group);
    auto label = [&](int textId, int row, int column) {
        auto* l = new QLabel(group);
        SetTextId(l, textId);
        grid->addWidget(l, row, column);
        return l;
    };
    // Turns a pointer to member into a getter for the Binder. The field is captured by value
    // because the getter is called long after this function has returned, and m_pProgram is read
    // at each call, so the binding follows a change of program and yields null when there is none.
    auto member = [this](auto field) {
        return FieldMember([this, field] { return m_pProgram ? &(m_pProgram->*field) : nullptr; });
    };
    auto refresh = [this] { UpdateProgramControls(); };
    label(TextId::kName, 0, 0);
    auto* name = new QLineEdit(group);
    name->setObjectName(QStringLiteral("name"));
    grid->addWidget(name, 0, 1, 1, 4);
    BindName(name);

    // Play mode: a fixed length in seconds, or a number of plays ("定时播放" is not offered).
    auto* playMode = new QButtonGroup(group);
    const int modeTexts[] = {TextId::kPlayModeFixedLength, TextId::kPlayModeScheduled,
                             TextId::kPlayModeSequential};
    // The loop index is the button's id in the group. Mode 1 is created but hidden and left out of
    // the grid, which keeps the ids of the other two at 0 and 2.
    for (int mode = 0; mode < 3; ++mode) {
        auto* radio = new QRadioButton(group);
        radio->setObjectName(QStringLiteral("playMode%1").arg(mode));
        SetTextId(radio, modeTexts[mode]);
        playMode->addButton(radio, mode);
        if (mode == 1)
            radio->hide();
    }
    // The mode decides which of the two edits below is usable, so a change also refreshes the
    // enabled states.
    Binder().Radio(playMode, member(&CLedProgramObj::m_nPlayMode)).Then(refresh).Tag(After::Values);
    grid->addWidget(playMode->button(0), 1, 0);
    m_editPlayLength = new QLineEdit(group);
    m_editPlayLength->setObjectName(QStringLiteral("playLength"));
    // Up to nine digits are accepted, which fits an int. The pattern also admits empty text and
    // values above the limit; TidyPlayLength corrects those in the edit.
    m_editPlayLength->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), m_editPlayLength));
    grid->addWidget(m_editPlayLength, 1, 1);
    Binder()
        .Int(m_editPlayLength, member(&CLedProgramObj::m_nPlayLength))
        .OnEdit([this] { TidyPlayLength(); })
        .Tag(After::Values);
    label(TextId::kPageSecondsUnit, 1, 2);
    grid->addWidget(playMode->button(2), 2, 0);
    m_spinPlayCount = new QSpinBox(group);
    m_spinPlayCount->setObjectName(QStringLiteral("playCount"));
    m_spinPlayCount->setRange(1, kMaxPlayCount);
    m_spinPlayCount->findChild<QLineEdit*>()->setReadOnly(true); // the arrows step it
    grid->addWidget(m_spinPlayCount, 2, 1);
    Binder().Int(m_spinPlayCount, member(&CLedProgramObj::m_nPlayCount), 1, kMaxPlayCount).Tag(After::Values);
    label(TextId::kPageTimesUnit, 2, 2);

    // Date and time limits.
    auto check = [&](const char* objectName, int textId, int CLedProgramObj::*field) {
        auto* c = new QCheckBox(group);
        c->setObjectName(QString::fromLatin1(objectName));
        SetTextId(c, textId);
        Binder().Check(c, member(field)).Then(refresh).Tag(After::Values);
        return c;
    };
    // Serves date and time pickers alike, since both derive from QDateTimeEdit. The two flags are
    // captured by value and tell CheckLimit which of the four limits was edited.
    auto limit = [&](QDateTimeEdit* edit, const char* objectName, COleDateTime CLedProgramObj::*field,
                     bool date, bool start) {
        edit->setObjectName(QString::fromLatin1(objectName));
        Binder()
            .DateTime(edit, member(field))
            .OnEdit([this, edit, date, start] { CheckLimit(edit, date, start); })
            .Tag(After::Values);
    };
    grid->addWidget(check("dateLimit", TextId::kPagePlayDates, &CLedProgramObj::m_bDateLimit), 3, 0);
    m_dateLabels << label(TextId::kPageStart, 3, 1);
    m_editStartDate = new QDateEdit(group);
    m_editStartDate->setCalendarPopup(true);
    m_editStartDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    limit(m_editStartDate, "startDate", &CLedProgramObj::m_dtStartDate, true, true);
    grid->addWidget(m_editStartDate, 3, 2);
    m_dateLabels << label(TextId::kPageEnd, 3, 3);
    m_editEndDate = new QDateEdit(group);
    m_editEndDate->setCalendarPopup(true);
    m_editEndDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    limit(m_editEndDate, "endDate", &CLedProgramObj::m_dtEndDate, true, false);
    grid->addWidget(m_editEndDate, 3, 4);

    grid->addWidget(check("timeLimit", TextId::kTimeLimit, &CLedProgramObj::m_bTimeLimit), 4, 0);
    m_timeLabels << label(TextId::kPageStart, 4, 1);
    m_editStartTime = new QTimeEdit(group);
    m_editStartTime->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    limit(m_editStartTime, "startTime", &CLedProgramObj::m_dtStartTime, false, true);
    grid->addWidget(m_editStartTime, 4, 2);
    m_timeLabels << label(TextId::kPageEnd, 4, 3);
    m_editEndTime = new QTimeEdit(group);
    m_editEndTime->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    limit(m_editEndTime, "endTime", &CLedProgramObj::m_dtEndTime, false, false);
    grid->addWidget(m_editEndTime, 4, 4);

    grid->addWidget(check("weekLimit", TextId::kPageWeekdays, &CLedProgramObj::m_bWeekLimit), 5, 0);
    // Two rows of days (Monday to Thursday, Friday to Sunday): seven in one row are wider than
    // the pane in most languages.
    auto* days = new QGridLayout;
    for (int day = 0; day < 7; ++day) {
        m_checkWeekdays[day] = new QCheckBox(group);
        m_checkWeekdays[day]->setObjectName(QStringLiteral("weekday%1").arg(day));
        // Relies on the seven weekday text ids following each other from kMonday.
        SetTextId(m_checkWeekdays[day], TextId::kMonday + day);
        // Four days fit a row: day 3 lands in row 0, column 3, and day 5 in row 1, column 1.
        days->addWidget(m_checkWeekdays[day], day / 4, day % 4);
        // The weekdays are elements of an array, which a pointer to member cannot address singly,
        // so each check gets its own getter with the index captured by value.
        Binder()
            .Check(m_checkWeekdays[day],
                   FieldMember([this, day] { return m_pProgram ? &m_pProgram->m_bWeekdays[day] : nullptr; }))
            .Tag(After::Values);
    }
    // The days occupy columns 0 to 3; the empty fifth column takes the spare width and keeps them
    // together on the left.
    days->setColumnStretch(4, 1);
    grid->addLayout(days, 6, 0, 1, 5);

    m_btnLock = new QPushButton(group);
    m_btnLock->setObjectName(QStringLiteral("lock"));
    SetTextId(m_btnLock, TextId::kLockProgram);
    SetToolTipId(m_btnLock, TextId::kLockProgramDescription);
    grid->addWidget(m_btnLock, 7, 0, 1, 2);
    grid->setColumnStretch(2, 1);
    grid->setColumnStretch(4, 1);
    outer->addWidget(group);
    outer->addWidget(BuildBorderGroup(body));
    outer->addStretch(1);
    connect(m_btnLock, &QPushButton::clicked, this, [this] { OnLockProgram(); });
}

void CLedObjPropertyProgram::FillBorderModeList()
{
    if (!m_comboBorderMode)
        return;
    const CLedScreenObj* screen = Screen();
    // Without a screen the list is the one for CARD_SERIES_K5.
    const int series = screen ? screen->m_nCardSeries : CARD_SERIES_K5;
    // A property that was not set would read as 0 and might be taken for a series number, so its
    // validity is tested first. When the series is unchanged, the list and its selection are left
    // alone.
    if (m_comboBorderMode->property("korvSeries").isValid() &&
        m_comboBorderMode->property("korvSeries").toInt() == series)
        return;
    // Rebuilding the list must not be taken for a choice of the user.
    const QSignalBlocker quiet(m_comboBorderMode);
    m_comboBorderMode->clear();
    // The series decides the length: CARD_SERIES_K6 gets four motions, CARD_SERIES_K5 three and
    // other series the first two. The data of an item is its BorderModeValue, so the stored value
    // does not depend on the row.
    std::vector<int> texts = {TextId::kBorderClockwise, TextId::kBorderCounterClockwise};
    if (series == CARD_SERIES_K5 || series == CARD_SERIES_K6)
        texts.push_back(TextId::kBorderStill);
    if (series == CARD_SERIES_K6)
        texts.push_back(TextId::kBorderFlash);
    for (int textId : texts)
        m_comboBorderMode->addItem(LoadStr(textId), BorderModeValue(textId));
    m_comboBorderMode->setProperty("korvSeries", series);
}

tagBorderInfo* CLedObjPropertyProgram::Border() const
{
    return m_pProgram ? &m_pProgram->m_border : nullptr;
}

void CLedObjPropertyProgram::StoreBorderOn(int on)
{
    if (m_pProgram)
        m_pProgram->m_border.m_bShow = on;
}

// A program without a screen may have its border switched; the refusal applies when a screen with
// card model 11 is present.
bool CLedObjPropertyProgram::BorderCheckAllowed() const
{
    const CLedScreenObj* screen = Screen();
    return m_pProgram && !(screen && screen->m_nCardModel == 11);
}

void CLedObjPropertyProgram::BorderStored()
{
    // Only a border change makes the surface build its area windows again.
    Notify(ObjectChange::ProgramBorder);
}

void CLedObjPropertyProgram::EnableBorderControls(bool enable)
{
    // A card model 11 screen cannot switch a program border on; one already on stays on.
    if (m_checkBorder)
        m_checkBorder->setEnabled(BorderCheckAllowed());
    // The remaining border controls follow the argument alone, not the card model.
    EnableBorderParts(enable);
}

void CLedObjPropertyProgram::ExchangeObject(bool save)
{
    if (!m_pProgram)
        return;
    CLedObjPropertyBaseDlg::ExchangeObject(save);
    // The enabled states are read from the program and not from the controls, so they are set
    // again after a load. A save leaves them to the callbacks of the edited controls.
    if (!save)
        UpdateProgramControls();
}

void CLedObjPropertyProgram::UpdateProgramControls()
{
    // Runner signals can arrive before the page has been built, and most of the controls below are
    // used without a null test.
    if (!IsCreated() || !m_pProgram)
        return;
    const bool dates = m_pProgram->m_bDateLimit;
    const bool times = m_pProgram->m_bTimeLimit;
    for (QWidget* w : std::initializer_list<QWidget*>{m_editStartDate, m_editEndDate})
        w->setEnabled(dates);
    for (const QPointer<QLabel>& l : m_dateLabels)
        if (l)
            l->setEnabled(dates);
    for (QWidget* w : std::initializer_list<QWidget*>{m_editStartTime, m_editEndTime})
        w->setEnabled(times);
    for (const QPointer<QLabel>& l : m_timeLabels)
        if (l)
            l->setEnabled(times);
    // At most one of the two edits is enabled; a mode that is neither length nor count disables
    // both.
    m_editPlayLength->setEnabled(m_pProgram->m_nPlayMode == PLAY_MODE_LENGTH);
    m_spinPlayCount->setEnabled(m_pProgram->m_nPlayMode == PLAY_MODE_COUNT);
    for (const QPointer<QCheckBox>& day : m_checkWeekdays)
        day->setEnabled(m_pProgram->m_bWeekLimit);
    const bool locked = m_pProgram && m_pProgram->m_bLocked;
    m_btnLock->setText(LoadStr(locked ? TextId::kUnlockProgram : TextId::kLockProgram));
    SetTextId(m_btnLock, locked ? TextId::kUnlockProgram : TextId::kLockProgram);
    // The button stays disabled while the runner works on this program, which prevents a second
    // start, and also when the program has no screen.
    const bool running = m_pRunner && m_pProgram && m_pRunner->IsRunning(m_pProgram);
    m_btnLock->setEnabled(m_pProgram && m_pProgram->m_pScreen && !running);
}

void CLedObjPropertyProgram::TidyPlayLength()
{
    const QString typed = m_editPlayLength->text();
    const int length = ClampPlayLength(typed);
    // Comparing texts also catches leading zeros: "007" is rewritten as "7". Text that already
    // matches is left untouched, so the cursor does not jump while the user types.
    if (QString::number(length) != typed.trimmed()) {
        // Empty, 0 or too long: the edit shows the value that is stored.
        const QSignalBlocker quiet(m_editPlayLength);
        m_editPlayLength->setText(QString::number(length));
    }
}

void CLedObjPropertyProgram::CheckLimit(QDateTimeEdit* edit, bool date, bool start)
{
    if (!m_pProgram)
        return;
    // The edited limit is taken by reference because it may be overwritten below; its partner is
    // only read. With date true and start false, for example, these are m_dtEndDate and
    // m_dtStartDate.
    COleDateTime& own = date ? (start ? m_pProgram->m_dtStartDate : m_pProgram->m_dtEndDate)
                             : (start ? m_pProgram->m_dtStartTime : m_pProgram->m_dtEndTime);
    const COleDateTime& other = date ? (start ? m_pProgram->m_dtEndDate : m_pProgram->m_dtStartDate)
                                     : (start ? m_pProgram->m_dtEndTime : m_pProgram->m_dtStartTime);
    // Only two valid values can conflict; equal ones do not.
    if (other.m_status != COleDateTime::valid)
        return;
    const QDateTime shown = edit->dateTime();
    const QDateTime b = other.ToQDateTime();
    // The pair is put in start-to-end order whichever side was edited, so one comparison serves
    // both. With an end time of 09:00:00, a new start of 18:00:00 is refused and becomes 09:00:00.
    const QDateTime& first = start ? shown : b;
    const QDateTime& last = start ? b : shown;
    // Only the date half or the time half is compared, since the other half of the value has no
    // meaning for that limit.
    if (!(date ? first.date() > last.date() : first.time() > last.time()))
        return;
    const int textId = !date   ? TextId::kStartTimeAfterEnd
                       : start ? TextId::kStartDateAfterEnd
                               : TextId::kEndDateBeforeStart;
    ShowMessage(this, LoadStr(textId));
    // The changed value becomes the other one, as the picker now shows.
    own = other;
    // Loading this one control shows the replaced value without touching the rest of the page.
    Binder().Load(edit);
}

void CLedObjPropertyProgram::OnLockProgram()
{
    if (!m_pProgram || !m_pProgram->m_pScreen)
        return;
    // With a runner the lock may still be in progress when Start returns; the update below then
    // disables the button, and the finished signal refreshes it later. Without one the toggle has
    // been made by the time the controls are updated.
    if (m_pRunner)
        m_pRunner->Start(m_pProgram);
    else
        m_pProgram->ToggleLock();
    UpdateProgramControls();
}
