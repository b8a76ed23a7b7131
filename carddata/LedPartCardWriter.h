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

    // Places the shown parts inside an area of width x height with a border of thickness b; W and H
    // are the inner size, and divisions truncate toward zero. Each rectangle is the size of the
    // part's text measured in its font, at client coordinates of the area (border included).
    // - Several lines: the n shown parts are stacked with an even gap g = (H - n h) / (n - 1)
    //   (0 for one part), h the last shown part's height; part k stands at y = b + k (g + h),
    //   centred in the inner width: x = b + (W - w) / 2.
    // - One line: the parts follow each other from x0, each centred on its own height at
    //   y = b + H / 2 - h / 2; x0 = b, or for a centred line b + (0 when W < T, else
    //   W / 2 - T / 2) with T = b + the widths of the parts.
    // Parts not shown get a zero rectangle.
    static QList<tagPartRect> Layout(const QList<PartText>& parts, bool multiLine, int width, int height,
                                     int border, bool centreLine = false);
    // The size the shown parts need without a border: one line, the sum of their widths by the
    // tallest; several lines, the widest by the sum of their heights.
    static void ContentSize(const QList<PartText>& parts, bool multiLine, int* width, int* height);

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

    // A glyph drawn once for composing parts: its text, the image of RenderGlyph and its text size.
    struct RenderedGlyph
    {
        QString text;
        QImage image;
        int width = 0;
        int height = 0;
    };
    static QList<RenderedGlyph> RenderGlyphs(const QList<Glyph>& glyphs, int align);
    // Draws a part as the card composes it from its glyph set: the text is cut into glyphs (the
    // longest that matches first; a character no glyph holds is skipped), each drawn where the one
    // before it ended, from the rectangle's top-left corner and clipped to the rectangle, its lit
    // pixels in the text colour of the colour index.
    static void DrawPart(QImage& target, const tagPartRect& rect, const QString& text,
                         const QList<RenderedGlyph>& glyphs, int colorIndex);

    // The alignment used: align when positive, else the card's word of 16 pixels.
    static int Align(int align) { return align > 0 ? align : 16; }
};
