#pragma once

#include "pages/LedObjPropertyPartsDlg.h"

class CLedDateObj;

// The page of a date and time area: which of date, weekday and time are shown with the format
// and colour of each, one font for the three, one or several lines, an optional fixed text with
// its own font and colour, and an offset added to the clock. The style checks write into both
// fonts. Each change renders the area again (its size stays).
class CLedObjPropertyDate : public CLedObjPropertyPartsDlg
{
    Q_OBJECT
public:
    explicit CLedObjPropertyDate(QWidget* parent = nullptr);

protected:
    void BuildControls(QWidget* body) override;
    bool TakeObject(CObjHolder* object) override;
    void ForgetObject() override { m_pDate = nullptr; }
    void UpdateParts() override;

private:
    CLedDateObj* m_pDate = nullptr;
};
