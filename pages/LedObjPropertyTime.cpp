/*
 * Edits a count-down area. Most controls are made by the Add helpers and reach the area through
 * getters that look at m_pTime when called, so they give null once the object is gone. The target
 * time goes its own way: a loader fills the picker, and OnTargetTimeChange checks an edit before
 * storing it. Code that sets the picker blocks its signals, since each change signal is handled as
 * an edit by the user.
 */
#include "pages/LedObjPropertyTime.h"

#include "forms/LedWidgetText.h"
#include "model/DocumentModified.h"
#include "model/LedTimeObj.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

CLedObjPropertyTime::CLedObjPropertyTime(QWidget* parent) : CLedObjPropertyPartsDlg(parent, true)
{}

bool CLedObjPropertyTime::TakeObject(CObjHolder* object)
{
    // An object of another type leaves m_pTime null and is refused with false.
    m_pTime = dynamic_cast<CLedTimeObj*>(object);
    return m_pTime != nullptr;
}

void CLedObjPropertyTime::UpdateParts()
{
    // The rectangles are worked out for the current time, which is taken anew on each call.
    if (m_pTime)
        m_pTime->UpdatePartRects(COleDateTime::GetCurrentTime());
}

void CLedObjPropertyTime::BuildControls(QWidget* body)
{
    BeginPartControls();
    auto* outer = new QVBoxLayout(body);
    outer->addWidget(BuildAreaGroup(body));

    auto* group = new QGroupBox(body);
    SetTextId(group, TextId::kAreaKindTime);
    auto* grid = new QGridLayout(group);
    auto label = [&](int textId, int row, int column) {
        auto* l = new QLabel(group);
        SetTextId(l, textId);
        grid->addWidget(l, row, column);
    };
    // This and the next two helpers differ only in the member's type. Each turns a member of
    // CLedTimeObj into a getter that returns its address, or null while no area is bound. They
    // capture by value, so the getters remain valid after BuildControls returns.
    auto member = [this](int CLedTimeObj::*field) {
        return [this, field]() -> int* { return m_pTime ? &(m_pTime->*field) : nullptr; };
    };
    auto text = [this](QString CLedTimeObj::*field) {
        return [this, field]() -> QString* { return m_pTime ? &(m_pTime->*field) : nullptr; };
    };
    auto font = [this](LogFontRecord CLedTimeObj::*field) {
        return [this, field]() -> LogFontRecord* { return m_pTime ? &(m_pTime->*field) : nullptr; };
    };

    label(TextId::kCountTargetTime, 0, 0);
    m_editTarget = new QDateTimeEdit(group);
    m_editTarget->setObjectName(QStringLiteral("target"));
    m_editTarget->setDisplayFormat(QStringLiteral("yyyy-M-d HH:mm:ss"));
    m_editTarget->setCalendarPopup(true);
    grid->addWidget(m_editTarget, 0, 1, 1, 3);
    connect(m_editTarget, &QDateTimeEdit::dateTimeChanged, this, [this] { OnTargetTimeChange(); });
    // Runs when the page loads its controls. The blocker keeps setDateTime from calling
    // OnTargetTimeChange, which would store the loaded value back as if it had been edited.
    AddLoader([this] {
        if (!m_pTime || !m_editTarget)
            return;
        const QSignalBlocker quiet(m_editTarget);
        const QDateTime stored = m_pTime->m_dtTarget.ToQDateTime();
        // An invalid stored target shows as the present moment. This is display only: the area
        // keeps its stored value until the user changes the picker.
        m_editTarget->setDateTime(stored.isValid() ? stored : QDateTime::currentDateTime());
    });

    auto* lines = new QHBoxLayout;
    AddLines(group, lines, member(&CLedTimeObj::m_bMultiLine));
    lines->addStretch(1);
    grid->addLayout(lines, 1, 0, 1, 4);

    // Each unit: its check and the text written after it.
    struct Unit
    {
        const char* check;
        const char* edit;
        int CLedTimeObj::*shown;
        QString CLedTimeObj::*text;
    };
    // Object names and members are paired here, so a further unit needs one more entry and no
    // change to the loop. The order of the entries is the order on the page.
    const Unit units[] = {
        {"showDays", "daysUnit", &CLedTimeObj::m_bShowDays, &CLedTimeObj::m_strDayUnit},
        {"showHours", "hoursUnit", &CLedTimeObj::m_bShowHours, &CLedTimeObj::m_strHourUnit},
        {"showMinutes", "minutesUnit", &CLedTimeObj::m_bShowMinutes, &CLedTimeObj::m_strMinuteUnit},
        {"showSeconds", "secondsUnit", &CLedTimeObj::m_bShowSeconds, &CLedTimeObj::m_strSecondUnit},
    };
    auto* unitRow = new QHBoxLayout;
    for (const Unit& u : units) {
        QCheckBox* check = AddCheck(group, u.check, 0, member(u.shown));
        QLineEdit* edit = AddText(group, u.edit, text(u.text));
        edit->setMaximumWidth(60);
        unitRow->addWidget(check);
        unitRow->addWidget(edit);
        // The text of a unit that is off is still stored with its next edit.
        EnableWith(check, {edit});
    }
    unitRow->addStretch(1);
    grid->addLayout(unitRow, 2, 0, 1, 4);

    label(TextId::kTextFont, 3, 0);
    grid->addWidget(AddFace(group, "valueFace", font(&CLedTimeObj::m_lfValue)), 3, 1, 1, 3);
    label(TextId::kPageFontSize, 4, 0);
    grid->addWidget(AddSize(group, "valueSize", font(&CLedTimeObj::m_lfValue)), 4, 1);
    label(TextId::kTextColor, 4, 2);
    grid->addWidget(AddColor(group, "valueColor", member(&CLedTimeObj::m_nValueColor)), 4, 3);
    // The style checks act on both fonts, and without an area the list of fonts is empty. They
    // must be created before the EnableWith call further down, which finds them in the group by
    // object name.
    grid->addLayout(
        AddStyles(group,
                  [this] {
                      if (!m_pTime)
                          return std::vector<LogFontRecord*>{};
                      return std::vector<LogFontRecord*>{&m_pTime->m_lfFixedText, &m_pTime->m_lfValue};
                  }),
        5, 0, 1, 4);

    QCheckBox* fixed =
        AddCheck(group, "fixedText", TextId::kCountFixedText, member(&CLedTimeObj::m_bFixedText));
    grid->addWidget(fixed, 6, 0);
    QLineEdit* fixedText = AddText(group, "text", text(&CLedTimeObj::m_strFixedText));
    grid->addWidget(fixedText, 6, 1, 1, 3);
    label(TextId::kTextFont, 7, 0);
    QComboBox* face = AddFace(group, "textFace", font(&CLedTimeObj::m_lfFixedText));
    grid->addWidget(face, 7, 1, 1, 3);
    label(TextId::kPageFontSize, 8, 0);
    QComboBox* size = AddSize(group, "textSize", font(&CLedTimeObj::m_lfFixedText));
    grid->addWidget(size, 8, 1);
    label(TextId::kTextColor, 8, 2);
    QComboBox* color = AddColor(group, "textColor", member(&CLedTimeObj::m_nFixedTextColor));
    grid->addWidget(color, 8, 3);
    // The style checks follow the fixed-text check too, although they also write the count-down's
    // font.
    EnableWith(fixed, {fixedText, face, size, color, group->findChild<QCheckBox*>(QStringLiteral("bold")),
                       group->findChild<QCheckBox*>(QStringLiteral("italic")),
                       group->findChild<QCheckBox*>(QStringLiteral("underline"))});
    // Columns 1 and 3 hold the controls and share the spare width; the captions keep their natural
    // size.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    outer->addWidget(group);
    outer->addWidget(BuildBorderGroup(body));
    outer->addStretch(1);
}

void CLedObjPropertyTime::OnTargetTimeChange()
{
    if (!m_pTime || !m_editTarget)
        return;
    const COleDateTime target = COleDateTime::FromQDateTime(m_editTarget->dateTime());
    // The test comes before the first write, so a refused target leaves the area as it was.
    if (!m_pTime->IsTargetAccepted(target)) {
        // A year the card's fields cannot carry: refused, the picker shows the stored target.
        QString text = LoadStr(TextId::kTargetTimeOutOfRange);
        // The area's name takes the place of %s in the message; a text without %s is shown
        // unchanged.
        text.replace(QLatin1String("%s"), m_pTime->m_strName);
        {
            // Without the blocker, putting the old value back would call this method again, and
            // for an invalid stored target it would offer the current time as a new one. The inner
            // braces end the block before the message is shown, so later edits are signalled
            // again.
            const QSignalBlocker quiet(m_editTarget);
            const QDateTime stored = m_pTime->m_dtTarget.ToQDateTime();
            m_editTarget->setDateTime(stored.isValid() ? stored : QDateTime::currentDateTime());
        }
        ShowMessage(this, text);
        return;
    }
    // Both members are written together, so after an edit m_dtAccepted equals the target that has
    // just passed IsTargetAccepted.
    m_pTime->m_dtTarget = target;
    m_pTime->m_dtAccepted = target;
    // The picker is connected by hand and not through an Add helper, so the handler itself has to
    // report the change once both values are in place.
    Stored(After::Preview);
}
