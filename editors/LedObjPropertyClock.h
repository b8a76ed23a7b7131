#pragma once

#include "editors/LedObjPropertyPartsDlg.h"

class CLedClockObj;

// The page of an analogue clock area: the radius, colour and shape of the hour marks, of the
// 3/6/9/12 marks and of the marks between the hours, the width and colour of the three hands,
// an optional fixed text with its font, colour and style and the buttons that move it, and an
// offset added to the clock. The date and weekday lines of the area are not edited here: their
// fonts keep their styles.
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

    CLedClockObj* m_pClock = nullptr;
};
