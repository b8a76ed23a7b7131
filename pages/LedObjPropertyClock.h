#pragma once

#include "pages/LedObjPropertyPartsDlg.h"

class CLedClockObj;

// The page of an analogue clock area: the radius, colour and shape of the hour marks, of the
// 3/6/9/12 marks and of the marks between the hours, the width and colour of the three hands,
// the fill of the hour and minute hands, an optional fixed text with its font, colour and style
// and the buttons that move it, the date and weekday lines (shown, face, size, colour, bold) and
// an offset added to the clock. The page writes no italic or underline into the date and weekday
// fonts: styles set in the grid stay.
class CLedObjPropertyClock : public CLedObjPropertyPartsDlg
{
    Q_OBJECT
public:
    explicit CLedObjPropertyClock(QWidget* parent = nullptr);

protected:
    void BuildControls(QWidget* body) override;
    bool TakeObject(CObjHolder* object) override;
    void ForgetObject() override { m_pClock = nullptr; }

private:
    void OnMoveText(bool up);
    // "粗体" of one font.
    QCheckBox* AddBold(QWidget* parent, const char* name, FontMember font);

    CLedClockObj* m_pClock = nullptr;
};
