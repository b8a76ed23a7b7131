#include "pages/LedObjPropertyProgram.h"

#include "carddata/BorderInfo.h"
#include "carddata/CardModel.h"
#include "forms/DataExchange.h"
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
constexpr int kMaxPlayCount = 255;

} // namespace

CLedObjPropertyProgram::CLedObjPropertyProgram(QWidget* parent) : CLedObjPropertyBaseDlg(parent)
{
    const COleDateTime now = COleDateTime::GetCurrentTime();
    m_dtStartDate = m_dtEndDate = m_dtStartTime = m_dtEndTime = now;
}

void CLedObjPropertyProgram::SetObject(CObjHolder* object)
{
    m_pProgram = dynamic_cast<CLedProgramObj*>(object);
    CLedObjPropertyBaseDlg::SetObject(object);
}

void CLedObjPropertyProgram::ObjectDestroyed(CObjHolder* object)
{
    if (object == m_pObject)
        m_pProgram = nullptr;
    CLedObjPropertyBaseDlg::ObjectDestroyed(object);
}

void CLedObjPropertyProgram::SetLockRunner(CLedProgramLockRunner* runner)
{
    if (m_pRunner)
        m_pRunner->disconnect(this);
    m_pRunner = runner;
    if (!runner)
        return;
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
    label(TextId::kName, 0, 0);
    m_editName = new QLineEdit(group);
    m_editName->setObjectName(QStringLiteral("name"));
    grid->addWidget(m_editName, 0, 1, 1, 4);

    // Play mode: a fixed length in seconds, or a number of plays ("定时播放" is not offered).
    m_groupPlayMode = new QButtonGroup(group);
    const int modeTexts[] = {TextId::kPlayModeFixedLength, TextId::kPlayModeScheduled,
                             TextId::kPlayModeSequential};
    for (int mode = 0; mode < 3; ++mode) {
        auto* radio = new QRadioButton(group);
        radio->setObjectName(QStringLiteral("playMode%1").arg(mode));
        SetTextId(radio, modeTexts[mode]);
        m_groupPlayMode->addButton(radio, mode);
        if (mode == 1)
            radio->hide();
    }
    grid->addWidget(m_groupPlayMode->button(0), 1, 0);
    m_editPlayLength = new QLineEdit(group);
    m_editPlayLength->setObjectName(QStringLiteral("playLength"));
    m_editPlayLength->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), m_editPlayLength));
    grid->addWidget(m_editPlayLength, 1, 1);
    label(TextId::kPageSecondsUnit, 1, 2);
    grid->addWidget(m_groupPlayMode->button(2), 2, 0);
    m_spinPlayCount = new QSpinBox(group);
    m_spinPlayCount->setObjectName(QStringLiteral("playCount"));
    m_spinPlayCount->setRange(1, kMaxPlayCount);
    m_spinPlayCount->findChild<QLineEdit*>()->setReadOnly(true); // the arrows step it
    grid->addWidget(m_spinPlayCount, 2, 1);
    label(TextId::kPageTimesUnit, 2, 2);

    // Date and time limits.
    m_checkDateLimit = new QCheckBox(group);
    m_checkDateLimit->setObjectName(QStringLiteral("dateLimit"));
    SetTextId(m_checkDateLimit, TextId::kPagePlayDates);
    grid->addWidget(m_checkDateLimit, 3, 0);
    m_dateLabels << label(TextId::kPageStart, 3, 1);
    m_editStartDate = new QDateEdit(group);
    m_editStartDate->setObjectName(QStringLiteral("startDate"));
    m_editStartDate->setCalendarPopup(true);
    m_editStartDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    grid->addWidget(m_editStartDate, 3, 2);
    m_dateLabels << label(TextId::kPageEnd, 3, 3);
    m_editEndDate = new QDateEdit(group);
    m_editEndDate->setObjectName(QStringLiteral("endDate"));
    m_editEndDate->setCalendarPopup(true);
    m_editEndDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    grid->addWidget(m_editEndDate, 3, 4);

    m_checkTimeLimit = new QCheckBox(group);
    m_checkTimeLimit->setObjectName(QStringLiteral("timeLimit"));
    SetTextId(m_checkTimeLimit, TextId::kTimeLimit);
    grid->addWidget(m_checkTimeLimit, 4, 0);
    m_timeLabels << label(TextId::kPageStart, 4, 1);
    m_editStartTime = new QTimeEdit(group);
    m_editStartTime->setObjectName(QStringLiteral("startTime"));
    m_editStartTime->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    grid->addWidget(m_editStartTime, 4, 2);
    m_timeLabels << label(TextId::kPageEnd, 4, 3);
    m_editEndTime = new QTimeEdit(group);
    m_editEndTime->setObjectName(QStringLiteral("endTime"));
    m_editEndTime->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    grid->addWidget(m_editEndTime, 4, 4);

    m_checkWeekLimit = new QCheckBox(group);
    m_checkWeekLimit->setObjectName(QStringLiteral("weekLimit"));
    SetTextId(m_checkWeekLimit, TextId::kPageWeekdays);
    grid->addWidget(m_checkWeekLimit, 5, 0);
    // Two rows of days (Monday to Thursday, Friday to Sunday): seven in one row are wider than
    // the pane in most languages.
    auto* days = new QGridLayout;
    for (int day = 0; day < 7; ++day) {
        m_checkWeekdays[day] = new QCheckBox(group);
        m_checkWeekdays[day]->setObjectName(QStringLiteral("weekday%1").arg(day));
        SetTextId(m_checkWeekdays[day], TextId::kMonday + day);
        days->addWidget(m_checkWeekdays[day], day / 4, day % 4);
    }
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

    connect(m_editName, &QLineEdit::textChanged, this, [this] { OnChangeName(); });
    Bind(
        m_groupPlayMode,
        [this] {
            m_pProgram->m_nPlayMode = m_nPlayMode;
            UpdateProgramControls();
        },
        After::Values);
    connect(m_editPlayLength, &QLineEdit::textChanged, this, [this] { OnChangePlayLength(); });
    Bind(
        m_spinPlayCount, [this] { m_pProgram->m_nPlayCount = m_nPlayCount; }, After::Values);
    Bind(
        m_checkDateLimit,
        [this] {
            m_pProgram->m_bDateLimit = m_bDateLimit;
            UpdateProgramControls();
        },
        After::Values);
    Bind(
        m_checkTimeLimit,
        [this] {
            m_pProgram->m_bTimeLimit = m_bTimeLimit;
            UpdateProgramControls();
        },
        After::Values);
    Bind(
        m_checkWeekLimit,
        [this] {
            m_pProgram->m_bWeekLimit = m_bWeekLimit;
            UpdateProgramControls();
        },
        After::Values);
    for (int day = 0; day < 7; ++day)
        Bind(
            m_checkWeekdays[day], [this, day] { m_pProgram->m_bWeekdays[day] = m_bWeekdays[day]; },
            After::Values);
    for (QDateTimeEdit* edit : std::initializer_list<QDateTimeEdit*>{m_editStartDate, m_editEndDate,
                                                                     m_editStartTime, m_editEndTime})
        connect(edit, &QDateTimeEdit::dateTimeChanged, this, [this, edit] { OnChangeLimit(edit); });
    connect(m_btnLock, &QPushButton::clicked, this, [this] { OnLockProgram(); });
}

void CLedObjPropertyProgram::DoDataExchange(CDataExchange& dx)
{
    CLedObjPropertyBaseDlg::DoDataExchange(dx);
    dx.Radio(m_groupPlayMode, m_nPlayMode);
    dx.Int(m_editPlayLength, m_nPlayLength);
    dx.Int(m_spinPlayCount, m_nPlayCount, 1, kMaxPlayCount);
    dx.Check(m_checkDateLimit, m_bDateLimit);
    dx.DateTime(m_editStartDate, m_dtStartDate);
    dx.DateTime(m_editEndDate, m_dtEndDate);
    dx.Check(m_checkTimeLimit, m_bTimeLimit);
    dx.DateTime(m_editStartTime, m_dtStartTime);
    dx.DateTime(m_editEndTime, m_dtEndTime);
    dx.Check(m_checkWeekLimit, m_bWeekLimit);
    for (int day = 0; day < 7; ++day)
        dx.Check(m_checkWeekdays[day], m_bWeekdays[day]);
}

void CLedObjPropertyProgram::FillBorderModeList()
{
    if (!m_comboBorderMode)
        return;
    const CLedScreenObj* screen = Screen();
    const int series = screen ? screen->m_nCardSeries : CARD_SERIES_K5;
    if (m_comboBorderMode->property("korvSeries").isValid() &&
        m_comboBorderMode->property("korvSeries").toInt() == series)
        return;
    const QSignalBlocker quiet(m_comboBorderMode);
    m_comboBorderMode->clear();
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

void CLedObjPropertyProgram::StoreBorderOn()
{
    if (m_pProgram)
        m_pProgram->m_border.m_bShow = m_bBorder;
}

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
    EnableBorderParts(enable);
}

void CLedObjPropertyProgram::ExchangeObject(bool save)
{
    if (!m_pProgram)
        return;
    if (save) {
        CLedObjPropertyBaseDlg::ExchangeObject(true);
        return;
    }
    m_nPlayMode = m_pProgram->m_nPlayMode;
    m_nPlayLength = m_pProgram->m_nPlayLength;
    m_nPlayCount = m_pProgram->m_nPlayCount;
    m_bDateLimit = m_pProgram->m_bDateLimit;
    m_dtStartDate = m_pProgram->m_dtStartDate;
    m_dtEndDate = m_pProgram->m_dtEndDate;
    m_bTimeLimit = m_pProgram->m_bTimeLimit;
    m_dtStartTime = m_pProgram->m_dtStartTime;
    m_dtEndTime = m_pProgram->m_dtEndTime;
    m_bWeekLimit = m_pProgram->m_bWeekLimit;
    for (int day = 0; day < 7; ++day)
        m_bWeekdays[day] = m_pProgram->m_bWeekdays[day];
    CLedObjPropertyBaseDlg::ExchangeObject(false);
    UpdateProgramControls();
}

void CLedObjPropertyProgram::UpdateProgramControls()
{
    if (!IsCreated())
        return;
    for (QWidget* w : std::initializer_list<QWidget*>{m_editStartDate, m_editEndDate})
        w->setEnabled(m_bDateLimit);
    for (const QPointer<QLabel>& l : m_dateLabels)
        if (l)
            l->setEnabled(m_bDateLimit);
    for (QWidget* w : std::initializer_list<QWidget*>{m_editStartTime, m_editEndTime})
        w->setEnabled(m_bTimeLimit);
    for (const QPointer<QLabel>& l : m_timeLabels)
        if (l)
            l->setEnabled(m_bTimeLimit);
    m_editPlayLength->setEnabled(m_nPlayMode == PLAY_MODE_LENGTH);
    m_spinPlayCount->setEnabled(m_nPlayMode == PLAY_MODE_COUNT);
    for (const QPointer<QCheckBox>& day : m_checkWeekdays)
        day->setEnabled(m_bWeekLimit);
    const bool locked = m_pProgram && m_pProgram->m_bLocked;
    m_btnLock->setText(LoadStr(locked ? TextId::kUnlockProgram : TextId::kLockProgram));
    SetTextId(m_btnLock, locked ? TextId::kUnlockProgram : TextId::kLockProgram);
    const bool running = m_pRunner && m_pProgram && m_pRunner->IsRunning(m_pProgram);
    m_btnLock->setEnabled(m_pProgram && m_pProgram->m_pScreen && !running);
}

void CLedObjPropertyProgram::OnChangePlayLength()
{
    if (!m_pProgram)
        return;
    const QString typed = m_editPlayLength->text();
    const int length = ClampPlayLength(typed);
    if (QString::number(length) != typed.trimmed()) {
        // Empty, 0 or too long: the edit shows the value that is stored.
        const QSignalBlocker quiet(m_editPlayLength);
        m_editPlayLength->setText(QString::number(length));
    }
    if (!ReadControl(m_editPlayLength))
        return;
    m_pProgram->m_nPlayLength = m_nPlayLength;
    Stored(After::Values);
}

void CLedObjPropertyProgram::OnChangeLimit(QDateTimeEdit* edit)
{
    if (!m_pProgram || !ReadControl(edit))
        return;
    const bool date = edit == m_editStartDate || edit == m_editEndDate;
    const bool start = edit == m_editStartDate || edit == m_editStartTime;
    COleDateTime& first = date ? m_dtStartDate : m_dtStartTime;
    COleDateTime& last = date ? m_dtEndDate : m_dtEndTime;
    // Only two valid values can conflict; equal ones do not.
    const QDateTime a = first.ToQDateTime();
    const QDateTime b = last.ToQDateTime();
    const bool conflict = first.m_status == COleDateTime::valid && last.m_status == COleDateTime::valid &&
                          (date ? a.date() > b.date() : a.time() > b.time());
    if (conflict) {
        const int textId = !date   ? TextId::kStartTimeAfterEnd
                           : start ? TextId::kStartDateAfterEnd
                                   : TextId::kEndDateBeforeStart;
        ShowMessage(this, LoadStr(textId));
        // The changed value becomes the other one, as the picker now shows.
        (start ? first : last) = start ? last : first;
        UpdateData(false, edit);
    }
    COleDateTime& stored = date ? (start ? m_pProgram->m_dtStartDate : m_pProgram->m_dtEndDate)
                                : (start ? m_pProgram->m_dtStartTime : m_pProgram->m_dtEndTime);
    stored = start ? first : last;
    Stored(After::Values);
}

void CLedObjPropertyProgram::OnLockProgram()
{
    if (!m_pProgram || !m_pProgram->m_pScreen)
        return;
    if (m_pRunner)
        m_pRunner->Start(m_pProgram);
    else
        m_pProgram->ToggleLock();
    UpdateProgramControls();
}
