/*
 * Copies values between a window's controls and variables, one call per pair, in the direction
 * given to the constructor. Each binding first decides whether it applies, then either loads under
 * signal blockers or checks and saves. The first failure sets a flag that makes the later bindings
 * of that run return at once. Where a load could not show a value exactly, some bindings leave a
 * mark on the control as a dynamic property, and a later run's save reads it. The message sink is
 * shared by all runs.
 */
#include "forms/DataExchange.h"

#include "platform/StringTable.h"
#include "platform/TextIds.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <algorithm>
#include <memory>
#include <vector>

namespace {

// What a control showed for a value it could not show exactly; a save keeps the stored value
// while the control still shows this.
const char* const kShownInstead = "korvShownInstead";

CDataExchange::MessageSink& Sink()
{
    static CDataExchange::MessageSink sink = [](QWidget* window, const QString& text) {
        QMessageBox::warning(window, QCoreApplication::applicationName(), text);
    };
    return sink;
}

void MarkShownInstead(QObject* control, bool exact, const QVariant& shown)
{
    // An invalid QVariant removes the dynamic property, so an exact load also clears the mark of
    // an earlier one.
    control->setProperty(kShownInstead, exact ? QVariant() : shown);
}

// True while the control still shows what it showed instead of the stored value; once the
// user changed it, the mark goes and the control's value is written from then on.
bool StillShownInstead(QObject* control, const QVariant& now)
{
    const QVariant shown = control->property(kShownInstead);
    if (!shown.isValid())
        return false;
    // With a spin of 0 to 100, a stored 250 shows 100, and a save that finds 100 keeps 250. If a
    // save finds 50, the mark goes and 50 is written; from then on 100 is written as 100 too.
    if (shown == now)
        return true;
    control->setProperty(kShownInstead, QVariant());
    return false;
}

QString RangeText(int minimum, int maximum)
{
    return LoadStr(TextId::kEnterIntegerBetween)
        .replace(QLatin1String("%1"), QString::number(minimum))
        .replace(QLatin1String("%2"), QString::number(maximum));
}

} // namespace

CDataExchange::CDataExchange(QWidget* window, bool save, QWidget* onlyControl)
    : m_pWindow(window), m_pOnly(onlyControl), m_bSave(save)
{}

// The exchange function runs before this returns, so it may capture the caller's locals by
// reference.
bool CDataExchange::Run(QWidget* window, bool save, QWidget* onlyControl,
                        const std::function<void(CDataExchange&)>& exchange)
{
    CDataExchange dx(window, save, onlyControl);
    exchange(dx);
    return !dx.Failed();
}

void CDataExchange::SetMessageSink(MessageSink sink)
{
    Sink() = std::move(sink);
}

// A null control is skipped like one outside the only-control, so a window may bind controls it
// did not create.
bool CDataExchange::Skip(const QObject* control) const
{
    return m_bFailed || !control || (m_pOnly && control != m_pOnly);
}

void CDataExchange::Fail(QWidget* control, const QString& text)
{
    m_bFailed = true;
    // An empty sink makes failures silent; the flag and the focus still work.
    if (Sink())
        Sink()(m_pWindow, text);
    // Focus moves after the message has been shown, so it ends on the control at fault; the
    // selected text is replaced by the next typing.
    control->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->selectAll();
}

void CDataExchange::Int(QLineEdit* edit, int& value)
{
    if (Skip(edit))
        return;
    if (!m_bSave) {
        const QSignalBlocker quiet(edit);
        const QString text = QString::number(value);
        if (edit->text() != text) // an edit that shows the value already is left alone
            edit->setText(text);
        return;
    }
    bool ok = false;
    // Parsed into a local, since a failed toInt gives 0, which must not reach the member. Empty
    // text and numbers beyond int, such as 3000000000, fail here as well.
    const int typed = edit->text().trimmed().toInt(&ok);
    if (!ok) {
        Fail(edit, LoadStr(TextId::kEnterInteger));
        return;
    }
    value = typed;
}

void CDataExchange::Int(QLineEdit* edit, int& value, int minimum, int maximum)
{
    if (Skip(edit))
        return;
    if (!m_bSave) {
        // The range is not applied on a load: a stored number outside it is shown as it is and
        // refused only when saved.
        Int(edit, value);
        return;
    }
    bool ok = false;
    const int typed = edit->text().trimmed().toInt(&ok);
    if (!ok) {
        Fail(edit, LoadStr(TextId::kEnterInteger));
        return;
    }
    if (typed < minimum || typed > maximum) {
        Fail(edit, RangeText(minimum, maximum));
        return;
    }
    value = typed;
}

void CDataExchange::IntHeld(QLineEdit* edit, int& value, int minimum, int maximum)
{
    if (Skip(edit))
        return;
    if (!m_bSave) {
        Int(edit, value);
        return;
    }
    const QString typed = edit->text().trimmed();
    bool ok = false;
    // Parsing in 64 bits lets 3000000000 be held at the maximum instead of counting as no number.
    const qlonglong number = typed.toLongLong(&ok);
    // A lone "-", as when a negative number is being typed, leaves the member and the edit alone.
    if (!ok && !typed.isEmpty())
        return;
    // In a range of 1 to 255, "300" stores 255 and an empty edit stores 1. The minimum must not
    // exceed the maximum, which std::clamp requires.
    const int held = int(std::clamp<qlonglong>(ok ? number : 0, minimum, maximum));
    // The edit is rewritten only when the number was moved, so the cursor stays put while valid
    // numbers are typed.
    if (ok && held != number) {
        const QSignalBlocker quiet(edit);
        edit->setText(QString::number(held));
    }
    value = held;
}

void CDataExchange::Int(QSpinBox* spin, int& value, int minimum, int maximum)
{
    if (Skip(spin))
        return;
    if (!m_bSave) {
        const QSignalBlocker quiet(spin);
        spin->setValue(value);
        // setValue clamps to the spin's own range, so reading the value back tells whether it
        // fitted.
        MarkShownInstead(spin, spin->value() == value, spin->value());
        return;
    }
    // Comes before the checks, so a stored number outside the range does not fail a save while its
    // control is untouched.
    if (StillShownInstead(spin, spin->value()))
        return;
    if (!spin->hasAcceptableInput()) {
        Fail(spin, LoadStr(TextId::kEnterInteger));
        return;
    }
    const int shown = spin->value();
    if (shown < minimum || shown > maximum) {
        Fail(spin, RangeText(minimum, maximum));
        return;
    }
    value = shown;
}

void CDataExchange::Text(QLineEdit* edit, QString& value, int maxLength)
{
    if (Skip(edit))
        return;
    if (!m_bSave) {
        const QSignalBlocker quiet(edit);
        // The limit is set before the text, so the edit cuts the text and the comparison below
        // notices. With a limit of 4, "ABCDEF" shows "ABCD", and an untouched save keeps "ABCDEF".
        if (maxLength >= 0)
            edit->setMaxLength(maxLength);
        if (edit->text() != value)
            edit->setText(value);
        MarkShownInstead(edit, edit->text() == value, edit->text());
        return;
    }
    if (StillShownInstead(edit, edit->text()))
        return;
    value = edit->text();
}

void CDataExchange::Text(QPlainTextEdit* edit, QString& value)
{
    if (Skip(edit))
        return;
    if (!m_bSave) {
        const QSignalBlocker quiet(edit);
        // setPlainText resets the cursor and the undo history, so equal text is not set again.
        if (edit->toPlainText() != value)
            edit->setPlainText(value);
        return;
    }
    value = edit->toPlainText();
}

void CDataExchange::ComboIndex(QComboBox* combo, int& index)
{
    if (Skip(combo))
        return;
    if (!m_bSave) {
        const QSignalBlocker quiet(combo);
        // An index outside the list selects nothing, and the save then keeps the member: 7 in a
        // list of five stays 7.
        combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
        return;
    }
    if (combo->currentIndex() >= 0)
        index = combo->currentIndex();
}

void CDataExchange::ComboData(QComboBox* combo, int& value)
{
    if (Skip(combo))
        return;
    if (!m_bSave) {
        const QSignalBlocker quiet(combo);
        // findData returns -1 for a value that no item carries, which clears the selection.
        combo->setCurrentIndex(combo->findData(value));
        return;
    }
    bool ok = false;
    // An item whose data is no integer leaves `ok` false, and the member keeps its value.
    const int data = combo->currentIndex() >= 0 ? combo->currentData().toInt(&ok) : 0;
    if (ok)
        value = data;
}

void CDataExchange::ComboData(QComboBox* combo, QString& value)
{
    if (Skip(combo))
        return;
    if (!m_bSave) {
        const QSignalBlocker quiet(combo);
        combo->setCurrentIndex(combo->findData(value));
        return;
    }
    if (combo->currentIndex() >= 0)
        value = combo->currentData().toString();
}

void CDataExchange::Check(QAbstractButton* box, bool& value)
{
    if (Skip(box))
        return;
    if (!m_bSave) {
        const QSignalBlocker quiet(box);
        box->setChecked(value);
        return;
    }
    value = box->isChecked();
}

void CDataExchange::Check(QAbstractButton* box, int& value)
{
    if (Skip(box))
        return;
    if (!m_bSave) {
        const QSignalBlocker quiet(box);
        box->setChecked(value != 0);
        // A value such as 2 shows as checked and is marked; it stays 2 until a save finds the box
        // unchecked and writes 0.
        MarkShownInstead(box, value == 0 || value == 1, box->isChecked());
        return;
    }
    if (StillShownInstead(box, box->isChecked()))
        return;
    value = box->isChecked() ? 1 : 0;
}

void CDataExchange::Radio(QButtonGroup* group, int& index)
{
    if (m_bFailed || !group)
        return;
    const QList<QAbstractButton*> buttons = group->buttons();
    // Skip compares a single control, but here the only-control may be any button of the group.
    if (m_pOnly && !buttons.contains(m_pOnly))
        return;
    if (!m_bSave) {
        const QSignalBlocker quietGroup(group);
        // Buttons signal on their own besides the group, so each gets a blocker; the vector holds
        // them until the load ends.
        std::vector<std::unique_ptr<QSignalBlocker>> quiet;
        for (QAbstractButton* b : buttons)
            quiet.push_back(std::make_unique<QSignalBlocker>(b));
        if (QAbstractButton* b = group->button(index)) {
            b->setChecked(true);
        } else {
            // No button of that index: none checked.
            const bool exclusive = group->exclusive();
            // An exclusive group does not let its checked button be unchecked, so exclusivity is
            // lifted for the loop and then put back.
            group->setExclusive(false);
            for (QAbstractButton* other : buttons)
                other->setChecked(false);
            group->setExclusive(exclusive);
        }
        return;
    }
    // With no button checked the id is -1, and the member keeps its index.
    if (group->checkedId() != -1)
        index = group->checkedId();
}

void CDataExchange::DateTime(QDateTimeEdit* edit, COleDateTime& value)
{
    if (Skip(edit))
        return;
    const bool showsDate = edit->displayedSections() & QDateTimeEdit::DateSections_Mask;
    const bool showsTime = edit->displayedSections() & QDateTimeEdit::TimeSections_Mask;
    if (!m_bSave) {
        const QSignalBlocker quiet(edit);
        const QDateTime stored = value.ToQDateTime();
        // An invalid stored value shows the current time, but the mark set below keeps that from
        // being saved while untouched.
        edit->setDateTime(stored.isValid() ? stored : QDateTime::currentDateTime());
        // Only the visible parts have to match; a date moved by the edit's own limits counts as
        // not exact.
        const bool exact = stored.isValid() && (!showsDate || edit->date() == stored.date()) &&
                           (!showsTime || edit->time() == stored.time());
        MarkShownInstead(edit, exact, edit->dateTime());
        return;
    }
    if (StillShownInstead(edit, edit->dateTime()))
        return;
    const QDateTime stored = value.ToQDateTime();
    // An edit showing only HH:mm, set to 15:00 over a stored 2024-03-05 14:30, gives 2024-03-05
    // 15:00. Without a valid stored value both parts come from the edit.
    const QDate date = showsDate || !stored.isValid() ? edit->date() : stored.date();
    const QTime time = showsTime || !stored.isValid() ? edit->time() : stored.time();
    value = COleDateTime::FromQDateTime(QDateTime(date, time));
}
