#pragma once

#include "pages/LedObjPropertyPartsDlg.h"

class CLedTimeObj;
class QDateTimeEdit;

// The page of a count-down area: the target time, which of days, hours, minutes and seconds
// are shown and the text after each, the count-down's font and colour, one or several lines,
// and an optional fixed text with its own font and colour. The style checks write into both
// fonts. A target whose year the card cannot carry is refused with a message and the picker
// goes back to the stored target. Each change fits the area to its content.
class CLedObjPropertyTime : public CLedObjPropertyPartsDlg
{
    Q_OBJECT
public:
    explicit CLedObjPropertyTime(QWidget* parent = nullptr);

protected:
    void BuildControls(QWidget* body) override;
    bool TakeObject(CObjHolder* object) override;
    void ForgetObject() override { m_pTime = nullptr; }
    void UpdateParts() override;

private:
    void OnTargetTimeChange();

    CLedTimeObj* m_pTime = nullptr;
    QPointer<QDateTimeEdit> m_editTarget;
};
