/*
 * Builds the card data of an analogue clock area: a header of fields, then the dial face as packed
 * pixels. WriteBody calls RenderDial first, because the header carries the dial's radius, and
 * packs the image last. Radius, point positions and text position come from the same bounded inner
 * size. Image coordinates start inside the border, while the text's y counts from the area's edge.
 */
#include "carddata/LedClockCardWriter.h"

#include "carddata/LedCardBuffer.h"
#include "carddata/LedPixelPacker.h"
#include "carddata/LedTextCardWriter.h"
#include "carddata/LedTextMetric.h"
#include "platform/ColorRef.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// sin 6i° and -cos 6i°, rounded to seven places; the four quarter rows keep the values
// the card's dials were drawn with.
std::array<float, 60> MakeTable(bool sine)
{
    std::array<float, 60> t{};
    for (int i = 0; i < 60; ++i) {
        const double a = i * 6.0 * M_PI / 180.0;
        const double v = sine ? std::sin(a) : -std::cos(a);
        t[size_t(i)] = float(std::round(v * 1e7) / 1e7);
    }
    // DialPosition truncates, so these small offsets decide the pixel: with centre 32 and radius
    // 30, row 30 gives x = 32 - 0.019, which becomes 31, and y just under 62, which becomes 61.
    // The quarter-point shifts in RenderDial depend on these values.
    if (sine) {
        t[0] = 0.0018973f;
        t[15] = 1.0f;
        t[30] = -0.0006324f;
        t[45] = -0.9999992f;
    } else {
        t[0] = -0.9999982f;
        t[15] = 0.0f;
        t[30] = 0.9999998f;
        t[45] = -0.0012649f;
    }
    return t;
}

QColor IndexColor(int index)
{
    return ColorRefToQColor(CLedTextCardWriter::TextColor(index));
}

void Cross(QPainter& painter, int x, int y, const QColor& c)
{
    painter.fillRect(x, y, 1, 1, c);
    painter.fillRect(x - 1, y, 1, 1, c);
    painter.fillRect(x + 1, y, 1, 1, c);
    painter.fillRect(x, y - 1, 1, 1, c);
    painter.fillRect(x, y + 1, 1, 1, c);
}

// The inner side of the area, in 64 bits and bounded, so that no border or size overflows.
int Inner(int size, int border)
{
    return int(std::clamp<qint64>(qint64(size) - 2 * qint64(border), -(qint64(1) << 30), qint64(1) << 30));
}

} // namespace

const std::array<float, 60> g_clockSin = MakeTable(true);
const std::array<float, 60> g_clockCos = MakeTable(false);
const std::array<const char*, 12> g_clockNumerals = {"12", "1", "2", "3", "4",  "5",
                                                     "6",  "7", "8", "9", "10", "11"};

int CLedClockCardWriter::PointRadius(int radius)
{
    return std::min(radius, kMaxPointRadius);
}

int CLedClockCardWriter::DialRadius(const Params& p)
{
    const int w = Inner(p.width, p.border);
    const int h = Inner(p.height, p.border);
    // The radii count even with hidePoints set, so hiding the points does not change the circle.
    // An inner area of 64 x 64 with radii 1, 2 and 0 gives 32 - 2 = 30.
    const int r = std::max({PointRadius(p.hourPointRadius), PointRadius(p.quarterPointRadius),
                            PointRadius(p.minutePointRadius), 1});
    return std::max(0, std::min(w, h) / 2 - r);
}

void CLedClockCardWriter::DialPosition(const Params& p, int i, int* x, int* y)
{
    // i must be 0 to 59, since the tables are read without a check. With centre 32 and radius 30,
    // i = 5 gives x = int(32 + 15) = 47 and y = int(32 - 25.98) = 6.
    const int cx = Inner(p.width, p.border) / 2;
    const int cy = Inner(p.height, p.border) / 2;
    const int r = DialRadius(p);
    *x = int(float(cx) + g_clockSin[size_t(i)] * float(r));
    *y = int(float(cy) + g_clockCos[size_t(i)] * float(r));
}

void CLedClockCardWriter::BackTextPosition(const Params& p, const Metrics& m, int* x, int* y)
{
    const int w = Inner(p.width, p.border);
    const int h = Inner(p.height, p.border);
    const int tw = m.backText ? m.backText->ClampedTextWidth(p.backText) : 0;
    const int th = m.backText ? m.backText->Height() : 0;
    *x = (w - tw) / 2;
    *y = p.textY != 0 ? p.textY : p.border + std::max(0, (h / 2 - th) / 2);
}

CLedClockCardWriter::Dial CLedClockCardWriter::RenderDial(const Params& p, const Metrics& m)
{
    Dial dial;
    const int w = Inner(p.width, p.border);
    const int h = Inner(p.height, p.border);
    dial.radius = DialRadius(p);
    if (w <= 0 || h <= 0)
        return dial;
    dial.image = QImage(w, h, QImage::Format_RGB32);
    dial.image.fill(Qt::black);
    QPainter painter(&dial.image);
    painter.setRenderHint(QPainter::Antialiasing, false);

    BackTextPosition(p, m, &dial.textX, &dial.textY);
    if (m.backText) {
        dial.textWidth = m.backText->ClampedTextWidth(p.backText);
        dial.textHeight = m.backText->Height();
    }
    // The text goes on first, so the points cover it where they meet. Subtracting the border turns
    // the area's y into the image's.
    if (p.showBackText && m.backText) {
        painter.setPen(IndexColor(p.backTextColor));
        m.backText->Draw(painter, dial.textX, dial.textY - p.border, p.backText);
    }
    if (p.hidePoints)
        return dial;

    // The rectangle runs from x - r to x + r - 1, so its side is even. Numerals need i to be a
    // multiple of 5 and a points font; without the font a round point is drawn. Each call
    // overwrites the point size, which is the 2r square even for a numeral.
    auto byShape = [&](int x, int y, int r, int shape, const QColor& c, int i) {
        const QRect rect(x - r, y - r, 2 * r, 2 * r);
        if (shape == 1) {
            painter.fillRect(rect, c);
        } else if (shape == 2 && m.points) {
            const QString numeral = QString::fromLatin1(g_clockNumerals[size_t(i / 5)]);
            painter.setPen(c);
            m.points->Draw(painter, x - m.points->ClampedTextWidth(numeral) / 2, y - m.points->Height() / 2,
                           numeral);
        } else {
            painter.setPen(Qt::NoPen);
            painter.setBrush(c);
            painter.drawEllipse(rect);
            painter.setBrush(Qt::NoBrush);
        }
        dial.pointWidth = rect.width();
        dial.pointHeight = rect.height();
    };

    for (int i = 0; i < 60; ++i) {
        int x, y;
        DialPosition(p, i, &x, &y);
        if (i % 15 == 0) {
            const QColor c = IndexColor(p.quarterPointColor);
            const int r = PointRadius(p.quarterPointRadius);
            if (i == 15)
                --y;
            // Makes up for the truncation at the bottom: with centre 32 and radius 30, (31, 61)
            // becomes (32, 62).
            if (i == 30) {
                ++x;
                ++y;
            }
            // With radius 31 in a 64-pixel area the left and top points lie at 1. Moving them by
            // one puts these single pixels on 0, opposite the right and bottom ones on 63.
            if (r <= 0) {
                painter.fillRect(i == 45 ? x - 1 : x, i == 0 ? y - 1 : y, 1, 1, c);
            } else if (r == 1) {
                // In the same area the right and bottom crosses move from 63 to 62, so that their
                // arms end on 63, inside the image.
                Cross(painter, i == 15 ? x - 1 : x, i == 30 ? y - 1 : y, c);
            } else {
                byShape(x, y, r, p.quarterPointShape, c, i);
            }
        } else if (i % 5 == 0) {
            const QColor c = IndexColor(p.hourPointColor);
            const int r = PointRadius(p.hourPointRadius);
            if (r <= 0)
                painter.fillRect(x, y, 1, 1, c);
            else if (r == 1)
                Cross(painter, x, y, c);
            else
                byShape(x, y, r, p.hourPointShape, c, i);
        } else {
            const QColor c = IndexColor(p.minutePointColor);
            const int r = PointRadius(p.minutePointRadius);
            // Minute points are one step smaller than the others: radius 0 draws nothing and
            // radius 1 a single pixel.
            if (r == 1)
                painter.fillRect(x, y, 1, 1, c);
            else if (r > 1)
                byShape(x, y, r, p.minutePointShape == 1 ? 1 : 0, c, i);
        }
    }
    return dial;
}

bool CLedClockCardWriter::WriteBody(CLedCardBuffer& buf, const Params& p, const Metrics& m, Dial* dialOut)
{
    const int t = p.border;
    const int w = Inner(p.width, t);
    const int h = Inner(p.height, t);
    Dial dial = RenderDial(p, m);
    // The low 16 bits of each position, computed without overflow.
    buf.PutU16(int((qint64(p.cardX) + t + w / 2) & 0xFFFF));
    buf.PutU16(int((qint64(p.y) + t + h / 2) & 0xFFFF));
    buf.PutU16(dial.radius);
    buf.PutU8(p.secondHandColor);
    buf.PutU8(p.secondHandWidth);
    buf.PutU8(p.minuteHandColor);
    buf.PutU8(p.minuteHandWidth);
    buf.PutU8(p.hourHandColor);
    buf.PutU8(p.hourHandWidth);
    // 0xFF stands for no time difference; the hours and minutes are written regardless, so the
    // fields after them keep their place.
    buf.PutU8(p.timeOffset ? p.offsetSign : 0xFF);
    buf.PutU8(std::clamp(p.offsetHours, 0, 23));
    buf.PutU8(std::clamp(p.offsetMinutes, 0, 59));
    if (p.series == 1 || p.series == 2)
        buf.PutU8(0);
    if (buf.Failed())
        return false;
    CLedPixelPacker::Pack(CLedPixelPacker::SourceDc, dial.image, buf, int(qint64(p.cardX) + t), w, h,
                          p.colorMode, p.colorSwap, p.align, p.series);
    if (dialOut)
        *dialOut = std::move(dial);
    return !buf.Failed();
}
