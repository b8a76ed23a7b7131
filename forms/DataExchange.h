#pragma once

#include "platform/OleDateTime.h"

#include <QString>
#include <functional>

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QObject;
class QPlainTextEdit;
class QSpinBox;
class QWidget;

// Moves values between a window's controls and its members, one direction per run. A load
// (save false) shows each member in its control under a signal blocker, so no change handler
// fires; a save reads each control into its member after its checks. With an only-control,
// just that control's binding runs: a change handler writes the member of the control that
// changed and nothing else.
//
// A stored value a control cannot show (an index outside the list, a number outside the spin's
// range, an invalid date-time, a text longer than the edit takes) is shown as near as the
// control can, and a save keeps the stored value until the user changes that control: nothing
// is written back as -1, a clamp or a default.
//
// A failed check on save (no integer, or one outside its range) shows the standard message,
// focuses the control, leaves its member unchanged and stops the run: later bindings do
// nothing and Failed() is true. Members bound before the failing control keep what they read.
class CDataExchange
{
public:
    using MessageSink = std::function<void(QWidget* window, const QString& text)>;

    CDataExchange(QWidget* window, bool save, QWidget* onlyControl = nullptr);

    bool IsSaving() const { return m_bSave; }
    bool Failed() const { return m_bFailed; }

    // An integer typed in an edit; with a range, the save refuses a number outside it.
    void Int(QLineEdit* edit, int& value);
    void Int(QLineEdit* edit, int& value, int minimum, int maximum);
    // An integer held in a range: a number outside it is stored and shown as the nearer end; an
    // empty edit counts as 0 (held too) and stays empty; what is no number keeps the value,
    // without a message.
    void IntHeld(QLineEdit* edit, int& value, int minimum, int maximum);
    // An integer in a spin box (whose own range the caller sets), checked against the range.
    void Int(QSpinBox* spin, int& value, int minimum, int maximum);
    // Text; with maxLength >= 0 the edit takes at most that many characters.
    void Text(QLineEdit* edit, QString& value, int maxLength = -1);
    void Text(QPlainTextEdit* edit, QString& value);
    // The selected index of a list; without a valid selection the save keeps the value.
    void ComboIndex(QComboBox* combo, int& index);
    // The selected item's data (an int); a value no item carries shows no selection.
    void ComboData(QComboBox* combo, int& value);
    void ComboData(QComboBox* combo, QString& value); // the item data as text
    void Check(QAbstractButton* box, bool& value);
    void Check(QAbstractButton* box, int& value); // 1 checked, 0 not
    // The id of the group's checked button (add the buttons with their index as id).
    void Radio(QButtonGroup* group, int& index);
    // A date-time edit or time edit; the parts the edit does not show keep their stored values.
    void DateTime(QDateTimeEdit* edit, COleDateTime& value);

    // Runs `exchange` over `window` in one direction: true when no check failed.
    static bool Run(QWidget* window, bool save, QWidget* onlyControl,
                    const std::function<void(CDataExchange&)>& exchange);
    // Where the check messages go (a warning box by default; tests record them).
    static void SetMessageSink(MessageSink sink);

private:
    bool Skip(const QObject* control) const;
    void Fail(QWidget* control, const QString& text);

    QWidget* m_pWindow;
    QWidget* m_pOnly;
    bool m_bSave;
    bool m_bFailed = false;
};
