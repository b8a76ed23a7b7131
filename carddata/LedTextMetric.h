#pragma once

#include <QString>
#include <QStringView>

class QPainter;

// How the text renderers measure and draw characters. The renderers lay text out with
// it and never ask a font themselves, so layouts can be tested with a fixed metric.
// Text is drawn without kerning: a line is as wide as the sum of its characters.
class CLedTextMetric
{
public:
    virtual ~CLedTextMetric() = default;

    // Advance width of one character (a code point), in pixels.
    virtual int CharWidth(char32_t ch) const = 0;
    // Height of a line of text as the font draws it (the cell height).
    virtual int Height() const = 0;
    // Height of the characters themselves (the font's pixel size, without the room that
    // the cell keeps above and below them): an area lower than this cannot show a line.
    virtual int CharHeight() const { return Height(); }
    // Draws the text with its cell's top-left corner at (x, y) in the painter's pen colour.
    virtual void Draw(QPainter& painter, int x, int y, const QString& text) const = 0;

    // Sum of the characters' widths, in 64 bits: a long text in a wide font passes any int.
    qint64 TextWidth(QStringView text) const;
    // The same held at kMaxTextWidth, for layouts in int coordinates (the writers refuse
    // a text that wide before drawing it).
    int ClampedTextWidth(QStringView text) const;
    static constexpr int kMaxTextWidth = 1 << 28;
};
