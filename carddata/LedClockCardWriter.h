#pragma once

#include "carddata/CardAreaFrame.h"

#include <QImage>
#include <QString>
#include <array>

class CLedCardBuffer;
class CLedTextMetric;

// The dial position tables: the unit vector of dial position i (0 at 12 o'clock, counting
// clockwise in minutes) is (g_clockSin[i], g_clockCos[i]) in screen coordinates (y down).
extern const std::array<float, 60> g_clockSin;
extern const std::array<float, 60> g_clockCos;
// The dial numerals "12", "1" .. "11" (index i / 5).
extern const std::array<const char*, 12> g_clockNumerals;

// The card-data body of an analogue clock area: the dial's centre and radius, the hands'
// colours and widths, the time difference and the dial face (background text and the 60
// dial points) as packed pixels. The card draws the hands from its own clock.
class CLedClockCardWriter
{
public:
    struct Params : CardAreaFrame
    {
        int hidePoints = 0;
        int hourPointRadius = 1;
        int quarterPointRadius = 2;
        int minutePointRadius = 0;
        int hourHandWidth = 3;
        int minuteHandWidth = 2;
        int secondHandWidth = 1;
        int hourPointColor = 0; // colour indexes: 0 red, 1 green, 2 yellow, 3 black, other red
        int quarterPointColor = 0;
        int minutePointColor = 0;
        int hourHandColor = 0;
        int minuteHandColor = 0;
        int secondHandColor = 0;
        int hourPointShape = 0;    // 0 round, 1 square, 2 numeral
        int quarterPointShape = 0; // as the hour points
        int minutePointShape = 0;  // 1 square, other round
        int showBackText = 1;
        QString backText;
        int backTextColor = 0;
        int textY = 0; // y of the background text in the area, border included; 0: placed by the layout
        int timeOffset = 0;
        int offsetSign = 0;
        int offsetHours = 0;
        int offsetMinutes = 0;
    };

    struct Metrics
    {
        const CLedTextMetric* backText = nullptr;
        const CLedTextMetric* points = nullptr; // the numerals
    };

    // What the dial drawing measured.
    struct Dial
    {
        QImage image;   // inner width x height
        int radius = 0; // of the circle of dial positions
        int textX = 0;  // where the background text stands in the inner area
        int textY = 0;  // y in the area, border included
        int textWidth = 0;
        int textHeight = 0;
        int pointWidth = 0; // rectangle of the last point drawn by its shape
        int pointHeight = 0;
    };

    // A point radius as drawn and measured: stored radii stay as they are, and one beyond any
    // dial is taken as kMaxPointRadius, so that no size or position computed from it overflows.
    static constexpr int kMaxPointRadius = 1 << 16;
    static int PointRadius(int radius);
    // The radius of the circle of dial positions: half the smaller inner side less the
    // largest point radius (at least 1), never below 0.
    static int DialRadius(const Params& p);
    // Where dial position i lies in the inner area.
    static void DialPosition(const Params& p, int i, int* x, int* y);
    // The background text's place: centred in the inner width; at textY when set, else
    // centred in the upper half of the dial.
    static void BackTextPosition(const Params& p, const Metrics& m, int* x, int* y);
    // Draws the dial face into an image of the inner size.
    static Dial RenderDial(const Params& p, const Metrics& m);
    // Appends the body (without the border block, which the area writes first on series 2).
    static bool WriteBody(CLedCardBuffer& buf, const Params& p, const Metrics& m, Dial* dial = nullptr);
};
