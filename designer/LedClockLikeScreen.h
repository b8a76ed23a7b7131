// What the clock, date, count-down and sensor previews share: they always have something to draw
// (drawn whole at every paint from the current time), and while previewing they redraw at every whole
// second of the wall clock through the surface's one second timer.
#pragma once

#include "designer/LedAreaScreen.h"
#include "platform/OleDateTime.h"

#include <QDateTime>
#include <functional>

class CLedClockLikeScreen : public CLedAreaScreen
{
    Q_OBJECT
public:
    CLedClockLikeScreen(CLedScreen* surface, const LedRect& rect, COLORREF background);
    ~CLedClockLikeScreen() override;

    void RefreshContent() override;
    void StartPlay(int flag) override;
    void StopPlay(int flag) override;
    void DetachArea() override;

    // One whole second while previewing: the picture is drawn again.
    void SecondTick();
    int SecondTicks() const { return m_nSecondTicks; }

    // The wall clock the windows draw (local time); tests give a fixed one.
    using Clock = std::function<QDateTime()>;
    void SetClock(Clock clock);
    QDateTime Now() const { return m_now(); }
    COleDateTime NowOle() const { return COleDateTime::FromQDateTime(m_now()); }

protected:
    bool HasContent() const override { return true; }
    // Dials, parts and hands are drawn in the shown colour indexes (ShownColorIndex), once a
    // second while previewing: no reduction pass.
    bool DrawsInLedColours() const override { return true; }

private:
    Clock m_now;
    int m_nSecondTicks = 0;
};
