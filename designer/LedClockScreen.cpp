/*
 * Draws an analogue clock in layers: the dial, then the text lines, then the hands. The dial is
 * the costly layer, so it is cached with the line fonts and reused between the ticks of a playing
 * clock, while lines and hands are drawn at every paint. DrawContentInto runs the sequence and
 * checks that a clock object exists, which Params and DrawLines rely on. Drawing also writes back:
 * measured sizes and positions go into the clock object.
 */
#include "designer/LedClockScreen.h"

#include "carddata/LedDateCardWriter.h"
#include "carddata/LedFontMetric.h"
#include "model/LedCalendarConvert.h"
#include "model/LedClockObj.h"
#include "model/ScreenColor.h"
#include "platform/ColorIndex.h"

#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr double kPi = 3.1415926;

QColor IndexColor(int index)
{
    return ColorRefToQColor(ColorIndexToRgb(unsigned(index)));
}

} // namespace

CLedClockScreen::CLedClockScreen(ILedAreaHost* host, const LedRect& rect, COLORREF background)
    : CLedClockLikeScreen(host, rect, background)
{}

CLedClockObj* CLedClockScreen::Clock() const
{
    // Null when the area object is absent or is not a clock.
    return dynamic_cast<CLedClockObj*>(m_pAreaObj);
}

void CLedClockScreen::RefreshContent()
{
    // Cleared before the base call, because that call composes the picture; the other way round, a
    // playing clock could be composed with the old dial.
    m_bDialValid = false;
    CLedClockLikeScreen::RefreshContent();
}

// Zero degrees points right and angles grow counterclockwise, so clock time runs negative. At
// 3:30:00 the minute hand is at 90 - 180 = -90, straight down, and the hour hand at 90 - 90 - 15 =
// -15, halfway between 3 and 4. Hours past 12 need no reduction, as a full turn gives the same
// direction.
CLedClockScreen::HandAngles CLedClockScreen::AnglesAt(int hour, int minute, int second)
{
    HandAngles a;
    a.minute = 90.0 - 6.0 * minute - (second / 60.0) * 6.0;
    a.hour = 90.0 - 30.0 * hour - (minute / 60.0) * 30.0;
    a.second = 90.0 - 6.0 * second;
    return a;
}

QDateTime CLedClockScreen::ShownTime() const
{
    QDateTime t = Now();
    const CLedClockObj* c = Clock();
    if (c && c->m_bTimeOffset) {
        // The difference as the card receives it: 0-23 hours and 0-59 minutes.
        const qint64 secs =
            (qint64(std::clamp(c->m_nOffsetHours, 0, 23)) * 60 + std::clamp(c->m_nOffsetMinutes, 0, 59)) * 60;
        // A sign of 1 sets the clock back, any other value sets it forward; 1 hour 30 minutes
        // gives (60 + 30) * 60 = 5400 seconds.
        t = t.addSecs(c->m_nOffsetSign == 1 ? -secs : secs);
    }
    return t;
}

CLedClockCardWriter::Params CLedClockScreen::Params() const
{
    CLedClockCardWriter::Params p = Clock()->GetCardParams(0, 0, 16);
    // The window's own size: it is the area's rectangle on the surface.
    p.width = m_rect.Width();
    p.height = m_rect.Height();
    p.border = BorderThickness();
    return p;
}

void CLedClockScreen::DrawContentInto(QImage& image, const QRect& inner)
{
    CLedClockObj* clock = Clock();
    if (!clock)
        return;
    const CLedClockCardWriter::Params p = Params();
    // The dial is drawn again for every design-view paint; while playing only when it changed.
    const bool rebuild = !m_bDialValid || !m_bPlaying || m_dialSize != inner.size();
    if (rebuild) {
        const CLedFontMetric backText(clock->m_fontBackText.lf);
        const CLedFontMetric points(clock->m_fontPoints.lf);
        m_dial = CLedClockCardWriter::RenderDial(p, {&backText, &points});
        // Kept as members because DrawLines needs these fonts at every redraw, whereas the two
        // dial fonts serve only the rendering above.
        m_lineFonts[0] = std::make_unique<CLedFontMetric>(clock->m_fontDate.lf);
        m_lineFonts[1] = std::make_unique<CLedFontMetric>(clock->m_fontLunar.lf);
        m_lineFonts[2] = std::make_unique<CLedFontMetric>(clock->m_fontWeek.lf);
        m_dialSize = inner.size();
        m_bDialValid = true;
        // The measures the card data and the pages read.
        clock->m_nDialRadius = m_dial.radius;
        clock->m_nTextX = m_dial.textX;
        clock->m_nBackTextWidth = m_dial.textWidth;
        clock->m_nBackTextHeight = m_dial.textHeight;
        // When no point size was measured, the clock object keeps its earlier one.
        if (m_dial.pointWidth > 0) {
            clock->m_nPointWidth = m_dial.pointWidth;
            clock->m_nPointHeight = m_dial.pointHeight;
        }
    }
    if (m_dial.image.isNull())
        return;
    QPainter painter(&image);
    painter.drawImage(inner.topLeft(), m_dial.image);
    // DrawLines opens its own painter on the same image, and Qt allows one active painter per
    // device at a time.
    painter.end();
    // The first paint always rebuilds, so the line fonts exist by the time they are used here.
    DrawLines(image, inner, m_dial.radius, rebuild);
    Hands h;
    h.cx = inner.left() + inner.width() / 2;
    h.cy = inner.top() + inner.height() / 2;
    h.radius = m_dial.radius;
    h.hourWidth = p.hourHandWidth;
    h.minuteWidth = p.minuteHandWidth;
    h.secondWidth = p.secondHandWidth;
    h.hourColor = p.hourHandColor;
    h.minuteColor = p.minuteHandColor;
    h.secondColor = p.secondHandColor;
    // The card params carry the other colours as the screen shows them; the fills are the preview's.
    h.hourFill = ShownColorIndex(*clock, clock->m_nHourHandFill);
    h.minuteFill = ShownColorIndex(*clock, clock->m_nMinuteHandFill);
    h.hourShape = clock->m_nHourHandShape;
    h.minuteShape = clock->m_nMinuteHandShape;
    DrawHands(image, inner, h, ShownTime().time());
}

void CLedClockScreen::DrawLines(QImage& image, const QRect& inner, int radius, bool measureAll)
{
    CLedClockObj* c = Clock();
    const COleDateTime t = COleDateTime::FromQDateTime(ShownTime());
    struct Line
    {
        bool shown;
        int color;
        int *x, *y, *w, *h;
    };
    // The pointers lead straight into the clock object, so measuring and placing a line updates
    // it. The order date, lunar date, week must match m_lineFonts and the index tests in textOf.
    Line lines[3] = {
        {c->m_bShowDate != 0, ShownColorIndex(*c, c->m_nDateColor), &c->m_nDateX, &c->m_nDateY,
         &c->m_nDateWidth, &c->m_nDateHeight},
        {c->m_bShowLunar != 0, ShownColorIndex(*c, c->m_nLunarColor), &c->m_nLunarX, &c->m_nLunarY,
         &c->m_nLunarWidth, &c->m_nLunarHeight},
        {c->m_bShowWeek != 0, ShownColorIndex(*c, c->m_nWeekColor), &c->m_nWeekX, &c->m_nWeekY,
         &c->m_nWeekWidth, &c->m_nWeekHeight},
    };
    const auto textOf = [&](int i) {
        if (i == 0)
            return CLedDateCardWriter::DateText(c->m_nDateFormat, t);
        if (i == 2)
            return CLedDateCardWriter::WeekText(c->m_nWeekFormat, t);
        // The lunar date is the PC's own day: the time difference does not shift it.
        const COleDateTime local = NowOle();
        SYSTEMTIME solar;
        solar.wYear = local.GetYear();
        solar.wMonth = local.GetMonth();
        solar.wDay = local.GetDay();
        SYSTEMTIME lunar;
        int leap = 0;
        QString text;
        CLedCalendarConvert convert;
        // If the conversion fails the text stays empty, but a shown line still takes up its font's
        // height in the block.
        if (convert.SolarToLunar(&solar, &lunar, &leap))
            convert.FormatLunarDate(text, lunar, leap, c->m_nLunarFormat);
        return text;
    };
    QString texts[3];
    int total = 0;
    for (int i = 0; i < 3; ++i) {
        // Every line is measured with the dial (the page reads the measures); a redraw of the
        // running clock measures only what it shows.
        if (!lines[i].shown && !measureAll)
            continue;
        texts[i] = textOf(i);
        *lines[i].w = m_lineFonts[i]->TextWidth(texts[i]);
        *lines[i].h = m_lineFonts[i]->Height();
        // Hidden lines may be measured, but they take no room in the block.
        if (lines[i].shown)
            total += *lines[i].h;
    }
    if (total == 0)
        return;
    // The block is centred between the centre and the bottom of the ring; each line in the width.
    const int W = inner.width();
    const int H = inner.height();
    int y = H / 2 + radius / 2 - total / 2;
    QPainter painter(&image);
    painter.setClipRect(inner);
    for (int i = 0; i < 3; ++i) {
        const Line& line = lines[i];
        if (!line.shown)
            continue;
        *line.x = inner.left() + W / 2 - *line.w / 2;
        *line.y = inner.top() + y;
        painter.setPen(IndexColor(line.color));
        m_lineFonts[i]->Draw(painter, *line.x, *line.y, texts[i]);
        y += *line.h;
    }
}

// Draws the minute hand, the hour hand and the second hand in that order, so later ones cover
// earlier ones where they cross. It uses only its arguments, not a window's state.
void CLedClockScreen::DrawHands(QImage& image, const QRect& clip, const Hands& h, const QTime& time)
{
    const HandAngles a = AnglesAt(time.hour(), time.minute(), time.second());
    const int r = h.radius;
    const int cx = h.cx;
    const int cy = h.cy;
    QPainter painter(&image);
    // The picture gets no colour reduction afterwards, so blended edge pixels would remain as
    // colours outside the index palette.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setClipRect(clip);
    const auto hand = [&](double degrees, int length, int tail, int width, int color, int fill, int shape) {
        const double rad = degrees * kPi / 180.0;
        const float co = float(std::cos(rad));
        const float si = float(std::sin(rad));
        // Screen y grows downwards, hence the minus before the sine. The casts cut towards zero,
        // so a tip is never farther out than its length.
        const QPoint tip(cx + int(length * co), cy - int(length * si));
        if (shape == 1) {
            painter.setPen(QPen(IndexColor(color), std::max(width, 1)));
            painter.drawLine(QPoint(cx, cy), tip);
            return;
        }
        // The four corners are the tip, one point at each side of the centre and a tail behind it.
        // For a hand pointing straight up with width 2 and tail 6, the sides lie at cx - 2 and cx
        // + 2 and the tail at cy + 6. The width is thus a half-width here, unlike the pen width of
        // the straight shape.
        const QPoint pa(cx - int(width * si), cy - int(width * co));
        const QPoint pb(cx - int(tail * co), cy + int(tail * si));
        const QPoint pc(cx + int(width * si), cy + int(width * co));
        painter.setPen(QPen(IndexColor(color), 1));
        painter.setBrush(IndexColor(fill));
        painter.drawPolygon(QPolygon({tip, pa, pb, pc}));
        painter.setBrush(Qt::NoBrush);
    };
    // Integer division sets the proportions: radius 28 gives a minute hand of 20 with a tail of 6,
    // and an hour hand of 16 with a tail of 8.
    hand(a.minute, 5 * r / 7, (5 * r / 7) / 3, h.minuteWidth, h.minuteColor, h.minuteFill, h.minuteShape);
    hand(a.hour, 4 * r / 7, 2 * r / 7, h.hourWidth, h.hourColor, h.hourFill, h.hourShape);
    const double rad = a.second * kPi / 180.0;
    const int l = r - 4;
    const int w = std::max(h.secondWidth, 0);
    const QColor second = IndexColor(h.secondColor);
    painter.setPen(QPen(second, std::max(w, 1)));
    painter.drawLine(QPoint(cx, cy),
                     QPoint(cx + int(l * float(std::cos(rad))), cy - int(l * float(std::sin(rad)))));
    painter.setPen(QPen(second, 1));
    painter.setBrush(second);
    // The hub comes last, so it covers the middle of all three hands. Its size follows the second
    // hand: width 1 gives a 6 by 6 box around the centre.
    painter.drawEllipse(QRect(cx - 3 * w, cy - 3 * w, 6 * w, 6 * w));
}
