// Reads compiled area bodies back the way a card would, for comparing the previews with them: packed
// pixels into pictures of LED codes, and the records of the frame, clock and part bodies.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>

struct CardReader
{
    QByteArray data;
    qsizetype at = 0;
    bool failed = false;

    int U8();
    int U16();
    unsigned U32();
    bool AtEnd() const { return at >= data.size(); }
};

// How a body's pixels were packed.
struct PackedLayout
{
    int colorMode = 1; // 0 single (red), 1 double
    int align = 16;
    int series = 0;
    bool pairSwapSingle = true; // series 1 and 2 swap the bytes of each pair in single colour too
    bool colorSwap = false;     // "G+R" screens: the planes trade places (read back as the LEDs show them)
};

// Unpacks rows x width pixels packed for card x into an image of LED colours (black, red, green,
// yellow).
QImage UnpackPixels(CardReader& r, int x, int width, int rows, const PackedLayout& layout);

// The LED code of a pixel as the packers read it: bit 0 red, bit 1 green, each from 128.
inline int LedCode(QRgb rgb)
{
    return int((rgb >> 23) & 1) | int((rgb >> 14) & 2);
}
// The pixels of `rect` in `a` and `b` (from rect's corner in both) that differ in their LED code;
// lists the first few in `where`.
int DifferingPixels(const QImage& a, const QImage& b, const QRect& rect, QString* where);

// The four strips of a series 2 border block (after its four setting bytes), tiled round a window of
// width x height as the design surface tiles the border.
QImage ReadBorderBlock(CardReader& r, int width, int height, int tileLength, int thickness,
                       const PackedLayout& layout);

// One part record of a date, count-down or sensor body.
struct PartRecord
{
    int code = 0;
    int colorIndex = 0;
    int x = 0, y = 0, w = 0, h = 0;
};
PartRecord ReadPartRecord(CardReader& r);

// The glyph set: `count` glyphs, each its width and image (lit pixels red).
struct DecodedGlyph
{
    int width = 0;
    int height = 0;
    QImage image;
};
QList<DecodedGlyph> ReadGlyphSet(CardReader& r, int count, int align, int series);

// A part composed as the card does: each glyph text (texts[i] is glyph i) matched longest first,
// drawn from the record's corner (less the area's card position) and clipped to the record.
void ComposePart(QImage& target, const PartRecord& record, int cardX, int areaY, const QString& text,
                 const QList<DecodedGlyph>& glyphs, const QStringList& texts, const QList<int>& usable);
