// The preview window of an analogue clock area: the dial face exactly as the compile draws it (the
// background text and the sixty dial points, CLedClockCardWriter::RenderDial), the hands at the
// current time (shifted by the area's time difference) as the card draws them from the centre and
// radius it receives, and the date, lunar-date and weekday lines that only the preview shows.
#pragma once

#include "carddata/LedClockCardWriter.h"
#include "designer/LedClockLikeScreen.h"

#include <QImage>

class CLedClockObj;

class CLedClockScreen : public CLedClockLikeScreen
{
    Q_OBJECT
public:
    CLedClockScreen(CLedScreen* surface, const LedRect& rect, COLORREF background);

    void RefreshContent() override;

    // Hand angles in degrees counterclockwise from 3 o'clock, with real division, so the minute hand
    // moves with the seconds and the hour hand with the minutes.
    struct HandAngles
    {
        double hour;
        double minute;
        double second;
    };
    static HandAngles AnglesAt(int hour, int minute, int second);
    // The time the clock shows: the wall clock shifted by the area's time difference.
    QDateTime ShownTime() const;
    // The dial drawn for the current settings (rebuilt when they change).
    const CLedClockCardWriter::Dial& DialFace() const { return m_dial; }

protected:
    void DrawContentInto(QImage& image, const QRect& inner) override;

private:
    CLedClockObj* Clock() const;
    CLedClockCardWriter::Params Params() const;
    void DrawHands(QImage& image, const QRect& inner, const CLedClockCardWriter::Params& p, int radius);
    void DrawLines(QImage& image, const QRect& inner, int radius);

    CLedClockCardWriter::Dial m_dial;
    bool m_bDialValid = false;
    QSize m_dialSize;
};
