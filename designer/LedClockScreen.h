// The preview window of an analogue clock area: the dial face exactly as the compile draws it (the
// background text and the sixty dial points, CLedClockCardWriter::RenderDial), the hands at the
// current time (shifted by the area's time difference) as the card draws them from the centre and
// radius it receives, and the date, lunar-date and weekday lines that only the preview shows.
#pragma once

#include "carddata/LedClockCardWriter.h"
#include "carddata/LedFontMetric.h"
#include "designer/LedClockLikeScreen.h"

#include <QImage>
#include <memory>

class CLedClockObj;

class CLedClockScreen : public CLedClockLikeScreen
{
    Q_OBJECT
public:
    CLedClockScreen(ILedAreaHost* host, const LedRect& rect, COLORREF background);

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
    // The hands as the card draws them from what it receives (centre, radius, widths and colour
    // indexes) and from the preview's own hand shapes and fills, clipped to `clip`.
    struct Hands
    {
        int cx = 0, cy = 0, radius = 0;
        int hourWidth = 3, minuteWidth = 2, secondWidth = 1;
        int hourColor = 0, minuteColor = 0, secondColor = 0;
        int hourFill = 3, minuteFill = 3;
        int hourShape = 0, minuteShape = 0; // 1 a straight line, else the four-point hand
    };
    static void DrawHands(QImage& image, const QRect& clip, const Hands& hands, const QTime& time);
    // The time the clock shows: the wall clock shifted by the area's time difference.
    QDateTime ShownTime() const;
    // The dial drawn for the current settings (rebuilt when they change).
    const CLedClockCardWriter::Dial& DialFace() const { return m_dial; }

protected:
    void DrawContentInto(QImage& image, const QRect& inner) override;

private:
    CLedClockObj* Clock() const;
    CLedClockCardWriter::Params Params() const;
    void DrawLines(QImage& image, const QRect& inner, int radius, bool measureAll);

    CLedClockCardWriter::Dial m_dial;
    std::unique_ptr<CLedFontMetric> m_lineFonts[3]; // date, lunar date, weekday
    bool m_bDialValid = false;
    QSize m_dialSize;
};
