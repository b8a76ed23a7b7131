#include "designer/LedVideoScreen.h"

#include "designer/LedTextTransition.h"

CLedVideoScreen::CLedVideoScreen(ILedAreaHost* host, const LedRect& rect, COLORREF background)
    : CLedPlayListScreen(host, rect, background)
{}

bool CLedVideoScreen::PlayStep()
{
    if (m_nPlayState == 0) {
        if (!m_cursor.Settle(PlayList())) {
            m_timer.stop();
            return false;
        }
        const QImage* frame = FrameOf(m_cursor.EntryId(), m_cursor.Frame());
        if (!frame)
            return true;
        m_frameIn = *frame;
        m_frameOut = QImage();
        const EntrySettings s = SettingsOf(m_cursor.EntryId());
        const QRect inner = InnerRect();
        // Every frame is shown at once, whatever the entry's effect; the hold runs from here.
        BeginTransition(nullptr, &m_frameIn, CLedTextTransition::kLeaveEffect,
                        (inner.width() / 64) * CLedTextTransition::BaseSteps(s.speed));
        m_nStay = HoldMs(s.speed);
        m_stayStart = m_clock();
        m_nPlayState = 1;
        ++m_nFramesPlayed;
        return false;
    }
    // The frame leaves without blanking once its hold is over.
    return m_clock() - m_stayStart >= std::int64_t(m_nStay);
}
