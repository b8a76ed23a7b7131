/*
 * Ties a preview's redraws to the host's second timer: StartPlay subscribes, each tick composes
 * the picture again, and StopPlay, DetachArea and the destructor unsubscribe.
 */
#include "designer/LedClockLikeScreen.h"

#include "designer/LedAreaHost.h"
#include "designer/LedSecondTimer.h"

CLedClockLikeScreen::CLedClockLikeScreen(ILedAreaHost* host, const LedRect& rect, COLORREF background)
    : CLedAreaScreen(host, rect, background), m_now([] { return QDateTime::currentDateTime(); })
{}

CLedClockLikeScreen::~CLedClockLikeScreen()
{
    // The subscribed callback captures this object, so it must be gone before the object is.
    if (m_pHost)
        m_pHost->SecondTimer().Unsubscribe(this);
}

void CLedClockLikeScreen::SetClock(Clock clock)
{
    // An empty function falls back to the system clock, which keeps m_now callable for Now and
    // NowOle.
    m_now = clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTime(); });
}

void CLedClockLikeScreen::RefreshContent()
{
    Compose();
}

void CLedClockLikeScreen::StartPlay(int flag)
{
    CLedAreaScreen::StartPlay(flag);
    // Nothing is drawn at once; the first redraw comes with the next whole second.
    if (m_pHost)
        m_pHost->SecondTimer().Subscribe(this, [this] { SecondTick(); });
}

void CLedClockLikeScreen::StopPlay(int flag)
{
    if (m_pHost)
        m_pHost->SecondTimer().Unsubscribe(this);
    CLedAreaScreen::StopPlay(flag);
    // Composes once more after the base class has stopped, so the picture doesn't stay at the last
    // tick.
    Compose();
}

void CLedClockLikeScreen::DetachArea()
{
    if (m_pHost)
        m_pHost->SecondTimer().Unsubscribe(this);
    CLedAreaScreen::DetachArea();
}

void CLedClockLikeScreen::SecondTick()
{
    if (!m_bPlaying)
        return;
    ++m_nSecondTicks;
    Compose();
}
