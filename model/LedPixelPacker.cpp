/*
 * Packs an image into one-bit-per-pixel rows for the card, with one plane for red and, in
 * double-colour mode, a second for green. PackedSize and Pack share LayoutOf, so the size reserved
 * matches the bytes written. Each row is first reduced to two-bit codes in a scratch line, then
 * gathered eight pixels at a time, inverted and stored in the byte order the card series needs.
 */
#include "model/LedPixelPacker.h"

#include "model/LedCardBuffer.h"

#include <algorithm>
#include <vector>

namespace {

struct RowLayout
{
    int lead = 0;     // padding before the content
    int total = 0;    // padded pixels of a row
    int rowBytes = 0; // bytes of a row in one plane
};

// Widens a row at both ends to whole alignment units. With x 5, width 20 and align 16, lead is 5,
// the end 25 leaves 9, tail is 7, and total is 32 pixels or 4 bytes. An align of 0 or less counts
// as 16.
RowLayout LayoutOf(int x, int width, int align)
{
    if (align <= 0)
        align = 16;
    RowLayout l;
    // Adding align before the second remainder keeps the result non-negative: x -3 with align 16
    // gives 13.
    l.lead = ((x % align) + align) % align;
    const int endMod = (((x + width) % align) + align) % align;
    const int tail = endMod ? align - endMod : 0;
    l.total = l.lead + width + tail;
    l.rowBytes = l.total / 8;
    return l;
}

} // namespace

// Returns 0 for an unknown colour mode or an empty area, which Pack takes as nothing to write.
// Four bytes a row, 10 rows and two colours give 80.
qsizetype CLedPixelPacker::PackedSize(int x, int width, int rows, int colorMode, int align)
{
    if ((colorMode != COLOR_MODE_SINGLE && colorMode != COLOR_MODE_DOUBLE) || width <= 0 || rows <= 0)
        return 0;
    const RowLayout l = LayoutOf(x, width, align);
    return qsizetype(l.rowBytes) * rows * (colorMode == COLOR_MODE_DOUBLE ? 2 : 1);
}

void CLedPixelPacker::Pack(Source source, const QImage& image, CLedCardBuffer& buf, int x, int width,
                           int rows, int colorMode, int colorSwap, int align, int series)
{
    const qsizetype size = PackedSize(x, width, rows, colorMode, align);
    if (size == 0)
        return;
    uint8_t* out = buf.Grow(size);
    if (!out)
        return;

    QImage img = image;
    // The row loop reads pixels as 32-bit QRgb values, so other formats must be converted first. A
    // null image stays null and counts as 0 by 0.
    if (!img.isNull() && img.format() != QImage::Format_RGB32 && img.format() != QImage::Format_ARGB32)
        img = img.convertToFormat(QImage::Format_ARGB32);

    const RowLayout l = LayoutOf(x, width, align);
    const bool dbl = colorMode == COLOR_MODE_DOUBLE;
    const bool swap = dbl && colorSwap == 1;
    const bool packet = series == 1 || series == 2;
    // On series 1 and 2, double-colour data always has its byte pairs exchanged; single-colour
    // data only when it comes from a bitmap or a DC.
    const bool pairSwap = packet && (dbl || source == SourceBitmap || source == SourceDc);
    // Only a decoded image repeats the last pixel read for a pixel it cannot read.
    const bool repeatLast = source == SourceImage;
    const int imgW = img.isNull() ? 0 : img.width();
    const int imgH = img.isNull() ? 0 : img.height();
    const int inside = std::min(width, imgW); // readable content columns of a row
    const qsizetype planeSize = qsizetype(l.rowBytes) * rows;

    // Zeroed once and reused for every row: only the content part is rewritten, so the padding
    // codes remain 0.
    std::vector<uint8_t> codes(size_t(l.rowBytes) * 8, 0);
    int lastCode = 0; // opaque black before the first pixel read
    for (int r = 0; r < rows; ++r) {
        // Codes of the padded row: padding is 0.
        uint8_t* c = codes.data() + l.lead;
        if (r < imgH) {
            const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(r));
            if (swap) {
                for (int i = 0; i < inside; ++i)
                    c[i] = uint8_t(PixelCode(line[i], true));
            } else {
                // Keeps the top bit of each channel: red goes to bit 0 and green to bit 1. A red
                // of 0x7F with a green of 0xFF gives code 2.
                for (int i = 0; i < inside; ++i)
                    c[i] = uint8_t(((line[i] >> 23) & 1) | ((line[i] >> 14) & 2));
            }
            // Carried over to the next rows, so rows below a decoded image repeat the last pixel
            // of its last row.
            if (inside > 0)
                lastCode = c[inside - 1];
            for (int i = inside; i < width; ++i)
                c[i] = uint8_t(repeatLast ? lastCode : 0);
        } else {
            for (int i = 0; i < width; ++i)
                c[i] = uint8_t(repeatLast ? lastCode : 0);
        }

        for (int k = 0; k < l.rowBytes; ++k) {
            const uint8_t* p = codes.data() + 8 * k;
            unsigned red = 0, green = 0;
            // The leftmost pixel ends up in bit 7.
            for (int j = 0; j < 8; ++j) {
                red = (red << 1) | (p[j] & 1u);
                green = (green << 1) | (p[j] >> 1);
            }
            // The output is active low: a lit pixel is a 0 bit and padding becomes 1 bits. A byte
            // with only its first pixel red goes from 0x80 to 0x7F.
            red = ~red & 0xFF;
            green = ~green & 0xFF;
            // Byte k of the row, or its partner when the pairs are swapped.
            const int kk = (pairSwap && (k ^ 1) < l.rowBytes) ? (k ^ 1) : k;
            if (!dbl) {
                out[qsizetype(r) * l.rowBytes + kk] = uint8_t(red);
            } else if (!packet) {
                // Other series interleave the colours, green before red: with 4 bytes a row, byte
                // 2 of row 1 lands at offsets 12 and 13.
                uint8_t* rowOut = out + qsizetype(r) * l.rowBytes * 2;
                rowOut[2 * k] = uint8_t(green);
                rowOut[2 * k + 1] = uint8_t(red);
            } else {
                // Series 1 and 2 hold the whole red plane first, then the whole green plane,
                // planeSize bytes later.
                out[qsizetype(r) * l.rowBytes + kk] = uint8_t(red);
                out[planeSize + qsizetype(r) * l.rowBytes + kk] = uint8_t(green);
            }
        }
    }
}
