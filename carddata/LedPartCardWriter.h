#pragma once

#include "carddata/PartRect.h"

#include <QImage>
#include <QList>
#include <QString>

class CLedCardBuffer;
class CLedTextMetric;

// What the date, count-down and sensor areas share in their card data: the part record
// (where one part stands, its code and colour index), the glyph set (one-bit bitmaps of
// every digit, sign and word the card composes its display from) and the layout that
// places the parts, for the previews and the compile alike.
class CLedPartCardWriter
{
public:
    // One part of an area as the layout measures it.
    struct PartText
    {
        QString text;                           // a sample of what the part shows
        const CLedTextMetric* metric = nullptr; // its font
        bool shown = false;
    };

    // Places the shown parts inside an area of width x height with a border of the given
    // thickness: on one line, left to right from the border, each centred in the inner
    // height; or one part per line, top to bottom from the border. Each rectangle is the
    // size of the part's text measured in its font. Parts not shown get a zero rectangle.
    static QList<tagPartRect> Layout(const QList<PartText>& parts, bool multiLine, int width, int height,
                                     int border);

    // The text with every digit replaced by the font's widest digit, so that a part measured
    // once holds every value the card will draw in it.
    static QString WidestDigits(const QString& text, const CLedTextMetric* metric);

    // Appends a 12-byte part record: code, colour index, x, y, w, h (u16 each) and the two
    // alignment bytes. x = cardX + left and y = areaY + top, each 0 when negative; w and h
    // are the rectangle's size, at most maxWidth and maxHeight when these are positive.
    static bool WritePartRecord(CLedCardBuffer& buf, int code, int colorIndex, const tagPartRect& rect,
                                int cardX, int areaY, int maxWidth, int maxHeight, int align);

    // One glyph: its text and its font.
    struct Glyph
    {
        QString text;
        const CLedTextMetric* metric = nullptr;
    };

    // Appends the glyph set: on series 1 and 2 first a table of one u32 per glyph, each the
    // position at which the glyph's record begins minus 2 (the record's offset behind the two
    // leading bytes of the buffer the body goes into); then per glyph the text width, the
    // width padded to a multiple of align and the height (u16 each) and the glyph's pixels
    // packed as one bit plane.
    // A glyph set that cannot fit what is left of the buffer (or a glyph whose size passes
    // 16 bits) is refused from the measured sizes before any glyph is drawn.
    static bool WriteGlyphSet(CLedCardBuffer& buf, const QList<Glyph>& glyphs, int align, int series);
    // The bytes WriteGlyphSet appends, from the measured sizes; -1 when a glyph's width,
    // padded width or height does not fit its 16-bit field.
    static qint64 GlyphSetSize(const QList<Glyph>& glyphs, int align, int series);

    // The glyph drawn in red on black into an image of exactly its padded size.
    static QImage RenderGlyph(const Glyph& glyph, int align, int* width, int* paddedWidth, int* height);

    // The alignment used: align when positive, else the card's word of 16 pixels.
    static int Align(int align) { return align > 0 ? align : 16; }
};
