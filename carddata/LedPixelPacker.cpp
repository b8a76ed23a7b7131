#include "carddata/LedPixelPacker.h"

#include "carddata/LedCardBuffer.h"

#include <algorithm>
#include <array>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

struct RowLayout
{
    int lead = 0;           // padding before the content
    qint64 total = 0;       // padded pixels of a row
    qsizetype rowBytes = 0; // bytes of a row in one plane
};

// In 64 bits: x + width and the padded row cannot overflow whatever the area says.
RowLayout LayoutOf(int x, int width, int align)
{
    const qint64 a = align > 0 ? align : 16;
    RowLayout l;
    l.lead = int(((x % a) + a) % a);
    const qint64 endMod = (((qint64(x) + width) % a) + a) % a;
    const qint64 tail = endMod ? a - endMod : 0;
    l.total = l.lead + qint64(width) + tail;
    l.rowBytes = qsizetype(l.total / 8);
    return l;
}

constexpr std::array<uint8_t, 256> MakeReversed()
{
    std::array<uint8_t, 256> t{};
    for (int i = 0; i < 256; ++i) {
        int r = 0;
        for (int b = 0; b < 8; ++b)
            r |= ((i >> b) & 1) << (7 - b);
        t[size_t(i)] = uint8_t(r);
    }
    return t;
}
constexpr std::array<uint8_t, 256> kReversed = MakeReversed();

// Lit bits of eight pixels, the first pixel in bit 7: red (bit 23 of the pixel) and green (bit 15).
inline void Gather8(const QRgb* p, unsigned& red, unsigned& green)
{
#if defined(__SSE2__)
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 4));
    const int r = _mm_movemask_ps(_mm_castsi128_ps(_mm_slli_epi32(a, 8))) |
                  (_mm_movemask_ps(_mm_castsi128_ps(_mm_slli_epi32(b, 8))) << 4);
    const int g = _mm_movemask_ps(_mm_castsi128_ps(_mm_slli_epi32(a, 16))) |
                  (_mm_movemask_ps(_mm_castsi128_ps(_mm_slli_epi32(b, 16))) << 4);
    red = kReversed[size_t(r)];
    green = kReversed[size_t(g)];
#else
    red = green = 0;
    for (int j = 0; j < 8; ++j) {
        red = (red << 1) | ((p[j] >> 23) & 1u);
        green = (green << 1) | ((p[j] >> 15) & 1u);
    }
#endif
}

} // namespace

qsizetype CLedPixelPacker::PackedSize(int x, int width, int rows, int colorMode, int align)
{
    if ((colorMode != COLOR_MODE_SINGLE && colorMode != COLOR_MODE_DOUBLE) || width <= 0 || rows <= 0)
        return 0;
    const RowLayout l = LayoutOf(x, width, align);
    // At most a few GB for any int sizes: no overflow; the buffer's limit refuses it.
    return l.rowBytes * rows * (colorMode == COLOR_MODE_DOUBLE ? 2 : 1);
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
    if (!img.isNull() && img.format() != QImage::Format_RGB32 && img.format() != QImage::Format_ARGB32)
        img = img.convertToFormat(QImage::Format_ARGB32);

    const RowLayout l = LayoutOf(x, width, align);
    const bool dbl = colorMode == COLOR_MODE_DOUBLE;
    const bool swap = dbl && colorSwap == 1; // "G+R" screens trade red and green
    const bool packet = series == 1 || series == 2;
    const bool pairSwap = packet && (dbl || source == SourceBitmap || source == SourceDc);
    // Only a decoded image repeats the last pixel read for a pixel it cannot read.
    const bool repeatLast = source == SourceImage;
    const int imgW = img.isNull() ? 0 : img.width();
    const int imgH = img.isNull() ? 0 : img.height();
    const int inside = std::min(width, imgW); // readable content columns of a row
    const qsizetype planeSize = l.rowBytes * rows;
    // Whole groups of eight readable pixels that fill one byte (content starting on a byte).
    const int groups = l.lead % 8 == 0 ? inside / 8 : 0;

    std::vector<uint8_t> redLit(size_t(l.rowBytes) + 1), greenLit(size_t(l.rowBytes) + 1);
    int lastCode = 0; // opaque black before the first pixel read
    for (int r = 0; r < rows; ++r) {
        if (r % 64 == 63 && buf.CheckCancel())
            return;
        std::fill(redLit.begin(), redLit.end(), uint8_t(0));
        std::fill(greenLit.begin(), greenLit.end(), uint8_t(0));
        const QRgb* line = r < imgH ? reinterpret_cast<const QRgb*>(img.constScanLine(r)) : nullptr;
        int col = 0;
        if (line) {
            for (int g = 0; g < groups; ++g) {
                unsigned red, green;
                Gather8(line + 8 * g, red, green);
                redLit[size_t(l.lead / 8 + g)] = uint8_t(red);
                greenLit[size_t(l.lead / 8 + g)] = uint8_t(green);
            }
            col = 8 * groups;
            if (inside > 0)
                lastCode = int((line[inside - 1] >> 23) & 1) | int((line[inside - 1] >> 14) & 2);
        }
        for (; col < width; ++col) {
            int code;
            if (line && col < inside)
                code = int((line[col] >> 23) & 1) | int((line[col] >> 14) & 2);
            else
                code = repeatLast ? lastCode : 0;
            const int at = l.lead + col;
            const uint8_t bit = uint8_t(0x80 >> (at & 7));
            if (code & 1)
                redLit[size_t(at >> 3)] |= bit;
            if (code & 2)
                greenLit[size_t(at >> 3)] |= bit;
        }
        const uint8_t* redRow = swap ? greenLit.data() : redLit.data();
        const uint8_t* greenRow = swap ? redLit.data() : greenLit.data();

        for (qsizetype k = 0; k < l.rowBytes; ++k) {
            const uint8_t red = uint8_t(~redRow[k]); // a lit LED is a 0 bit
            const uint8_t green = uint8_t(~greenRow[k]);
            // Byte k of the row, or its partner when the pairs are swapped.
            const qsizetype kk = (pairSwap && (k ^ 1) < l.rowBytes) ? (k ^ 1) : k;
            if (!dbl) {
                out[qsizetype(r) * l.rowBytes + kk] = red;
            } else if (!packet) {
                uint8_t* rowOut = out + qsizetype(r) * l.rowBytes * 2;
                rowOut[2 * k] = green;
                rowOut[2 * k + 1] = red;
            } else {
                out[qsizetype(r) * l.rowBytes + kk] = red;
                out[planeSize + qsizetype(r) * l.rowBytes + kk] = green;
            }
        }
    }
}

uint16_t CLedPixelPacker::SplitPlanes(uint16_t codes)
{
    unsigned red = 0;
    unsigned green = 0;
    for (int k = 0; k < 8; ++k) {
        const unsigned code = (codes >> (2 * k)) & 3u;
        red |= (code & 1u) << k;
        green |= ((code >> 1) & 1u) << k;
    }
    return uint16_t(~(red | (green << 8)));
}
