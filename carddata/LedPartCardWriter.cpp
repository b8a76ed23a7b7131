/*
 * Lays out text parts in an area and appends to a card buffer the records that place them and the
 * one-bit glyphs they are composed from. The rectangles Layout measures are in area coordinates,
 * and WritePartRecord shifts them to the card. WriteGlyphSet asks GlyphSetSize for the byte count
 * first, then has each glyph drawn by RenderGlyph and packed by CLedPixelPacker. Measuring,
 * drawing and packing have to round widths with the same alignment, or the size checked beforehand
 * would differ from the bytes written.
 */
#include "carddata/LedPartCardWriter.h"

#include "carddata/LedCardBuffer.h"
#include "carddata/LedPixelPacker.h"
#include "carddata/LedTextMetric.h"

#include <QPainter>
#include <algorithm>

QList<tagPartRect> CLedPartCardWriter::Layout(const QList<PartText>& parts, bool multiLine, int /*width*/,
                                              int height, int border)
{
    // One rectangle is appended per part, shown or not, so indices match the input. A part that is
    // hidden or has no font takes no room.
    QList<tagPartRect> rects;
    rects.reserve(parts.size());
    const int innerHeight = height - 2 * border;
    int x = border;
    int y = border;
    for (const PartText& part : parts) {
        tagPartRect r;
        if (part.shown && part.metric) {
            r.m_nWidth = part.metric->ClampedTextWidth(part.text);
            r.m_nHeight = part.metric->Height();
            if (multiLine) {
                r.m_nLeft = border;
                r.m_nTop = y;
                y += r.m_nHeight;
            } else {
                r.m_nLeft = x;
                // A part taller than the inner height starts at the border and overruns below.
                // With height 32, border 1 and a 16-pixel part, the top is 1 + (30 - 16) / 2 = 8.
                r.m_nTop = border + std::max(0, (innerHeight - r.m_nHeight) / 2);
                x += r.m_nWidth;
            }
        }
        rects.append(r);
    }
    return rects;
}

QString CLedPartCardWriter::WidestDigits(const QString& text, const CLedTextMetric* metric)
{
    if (!metric)
        return text;
    char16_t widest = u'0';
    for (char16_t d = u'1'; d <= u'9'; ++d) {
        // Strictly greater, so on a tie the lowest digit stays; a font with equal digit widths
        // gives all zeros.
        if (metric->CharWidth(d) > metric->CharWidth(widest))
            widest = d;
    }
    QString out = text;
    for (QChar& c : out) {
        if (c >= u'0' && c <= u'9')
            c = QChar(widest);
    }
    return out;
}

bool CLedPartCardWriter::WritePartRecord(CLedCardBuffer& buf, int code, int colorIndex,
                                         const tagPartRect& rect, int cardX, int areaY, int maxWidth,
                                         int maxHeight, int align)
{
    const int a = Align(align);
    const int x = std::max(0, cardX + rect.m_nLeft);
    const int y = std::max(0, areaY + rect.m_nTop);
    int w = rect.m_nWidth;
    int h = rect.m_nHeight;
    if (maxWidth > 0)
        w = std::min(w, maxWidth);
    if (maxHeight > 0)
        h = std::min(h, maxHeight);
    // Both alignment bytes lie in 1..a, a full word standing for a remainder of 0. For x = 5, w =
    // 20, a = 16 the left byte is 16 - 5 = 11 and the right one 25 mod 16 = 9.
    const int right = (((x + w) % a) + a) % a;
    return buf.PutU8(code) && buf.PutU8(colorIndex) && buf.PutU16(x) && buf.PutU16(y) && buf.PutU16(w) &&
           buf.PutU16(h) && buf.PutU8(a - x % a) && buf.PutU8(right ? right : a);
}

QImage CLedPartCardWriter::RenderGlyph(const Glyph& glyph, int align, int* width, int* paddedWidth,
                                       int* height)
{
    const int a = Align(align);
    const int cx = glyph.metric ? glyph.metric->ClampedTextWidth(glyph.text) : 0;
    const int cy = glyph.metric ? glyph.metric->Height() : 0;
    const int p = (cx + a - 1) / a * a;
    *width = cx;
    *paddedWidth = p;
    *height = cy;
    // The sizes are already set here, so an empty glyph still gets its record, just without
    // pixels.
    if (p <= 0 || cy <= 0)
        return QImage();
    QImage image(p, cy, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    // Single-colour packing reads only the red channel's top bit, so red text is lit and the black
    // padding stays dark.
    painter.setPen(QColor(255, 0, 0));
    glyph.metric->Draw(painter, 0, 0, glyph.text);
    return image;
}

qint64 CLedPartCardWriter::GlyphSetSize(const QList<Glyph>& glyphs, int align, int series)
{
    const qint64 a = Align(align);
    qint64 size = (series == 1 || series == 2) ? 4 * qint64(glyphs.size()) : 0;
    for (const Glyph& glyph : glyphs) {
        const qint64 cx = glyph.metric ? glyph.metric->TextWidth(glyph.text) : 0;
        const qint64 cy = glyph.metric ? glyph.metric->Height() : 0;
        const qint64 p = cx > 0 ? (cx + a - 1) / a * a : 0;
        // The record carries each size in 16 bits: a larger glyph has no record.
        if (cx > 0xFFFF || p > 0xFFFF || cy > 0xFFFF)
            return -1;
        // Three 16-bit sizes plus one bit plane: a glyph 13 wide and 16 high at alignment 16 pads
        // to 16 and takes 6 + 2 * 16 = 38 bytes.
        size += 6 + CLedPixelPacker::PackedSize(0, int(p), int(cy), COLOR_MODE_SINGLE, int(a));
    }
    return size;
}

bool CLedPartCardWriter::WriteGlyphSet(CLedCardBuffer& buf, const QList<Glyph>& glyphs, int align, int series)
{
    if (buf.Failed())
        return false;
    // Measured before anything is drawn: a fixed text in a huge font would otherwise take
    // gigabytes of glyph image only to be refused while it is packed.
    const qint64 need = GlyphSetSize(glyphs, align, series);
    if (need < 0 || need > buf.Limit() - buf.Size()) {
        buf.Fail(CLedCardBuffer::kStatusDataTooLarge);
        return false;
    }
    const bool table = series == 1 || series == 2;
    const qsizetype tableAt = buf.Size();
    if (table && !glyphs.isEmpty() && !buf.Grow(4 * glyphs.size()))
        return false;
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        if (buf.CheckCancel())
            return false;
        // Taken before the record's first byte is written. With two bytes already in the buffer
        // and two glyphs, the table ends at 10 and the first entry is 8.
        if (table)
            buf.PatchU32(tableAt + 4 * i, uint32_t(buf.Size() - 2));
        int cx = 0, p = 0, cy = 0;
        const QImage image = RenderGlyph(glyphs[i], align, &cx, &p, &cy);
        if (!buf.PutU16(cx) || !buf.PutU16(p) || !buf.PutU16(cy))
            return false;
        // The padded width is packed, not the text width, to match GlyphSetSize. Pack returns
        // nothing, so a failure shows only in the buffer's state.
        CLedPixelPacker::Pack(CLedPixelPacker::SourceDc, image, buf, 0, p, cy, COLOR_MODE_SINGLE, 0,
                              Align(align), series);
        if (buf.Failed())
            return false;
    }
    return !buf.Failed();
}
