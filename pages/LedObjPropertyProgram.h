#pragma once

#include "pages/LedObjPropertyBaseDlg.h"

class CLedProgramLockRunner;
class CLedProgramObj;
class QDateEdit;
class QDateTimeEdit;
class QPushButton;
class QTimeEdit;

// The page of a program: its name, how long or how often it plays, the date, time and weekday
// limits of its playing, the program border (drawn around the whole screen) and the lock
// command. A border change makes the design surface build its area windows again, and only a
// border change does. The lock command runs without blocking the interface (the button is
// disabled until it has ended).
class CLedObjPropertyProgram : public CLedObjPropertyBaseDlg
{
    Q_OBJECT
public:
    explicit CLedObjPropertyProgram(QWidget* parent = nullptr);

    void SetObject(CObjHolder* object) override;
    void ObjectDestroyed(CObjHolder* object) override;
    void ExchangeObject(bool save) override;

    // The runner of the lock command (owned by the page host).
    void SetLockRunner(CLedProgramLockRunner* runner);
    // The border motion list by the program's screen: clockwise, anticlockwise, then still on
    // series 1 and 2, then flash on series 2.
    void FillBorderModeList() override;

    // The play-length rule: empty is 1, below 1 is 1, above 65535 is 65535.
    static int ClampPlayLength(const QString& typed);

protected:
    void BuildControls(QWidget* body) override;
    tagBorderInfo* Border() const override;
    void StoreBorderOn(int on) override;
    bool BorderCheckAllowed() const override;
    void BorderStored() override;
    void EnableBorderControls(bool enable) override;

private:
    void UpdateProgramControls();
    // Play length: empty, 0 or too long, the edit shows the value that is stored.
    void TidyPlayLength();
    // A date or time picker: a start after its end (or an end before its start) is refused with
    // a message and set to the other value, which is stored.
    void CheckLimit(QDateTimeEdit* edit, bool date, bool start);
    void OnLockProgram();

    CLedProgramObj* m_pProgram = nullptr;
    QPointer<CLedProgramLockRunner> m_pRunner;

    QPointer<QLineEdit> m_editPlayLength;
    QPointer<QSpinBox> m_spinPlayCount;
    QPointer<QDateEdit> m_editStartDate;
    QPointer<QDateEdit> m_editEndDate;
    QPointer<QTimeEdit> m_editStartTime;
    QPointer<QTimeEdit> m_editEndTime;
    QPointer<QCheckBox> m_checkWeekdays[7];
    QPointer<QPushButton> m_btnLock;
    QList<QPointer<QLabel>> m_dateLabels;
    QList<QPointer<QLabel>> m_timeLabels;
};
