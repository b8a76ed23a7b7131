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

// How the lit bits are read from one pixel layout: a red LED is lit by the top bit of the
// pixel's red channel, a green one by the top bit of its green channel (the bits that stay
// the top bits when Qt widens a 16-bit pixel to 32 bits).
struct Rgb32Pixels
{
    using Pixel = QRgb;
    static int Code(Pixel p) { return int((p >> 23) & 1) | int((p >> 14) & 2); }
    // Lit bits of eight pixels, the first pixel in bit 7.
    static void Gather8(const Pixel* p, unsigned& red, unsigned& green)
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
};

// 16-bit pixels: red's top bit at redBit, green's at greenBit.
template <int redBit, int greenBit>
struct Rgb16Pixels
{
    using Pixel = quint16;
    static int Code(Pixel p) { return int((p >> redBit) & 1) | (int((p >> greenBit) & 1) << 1); }
    static void Gather8(const Pixel* p, unsigned& red, unsigned& green)
    {
#if defined(__SSE2__)
        // Each bit shifted into the sign of its 16-bit lane; the signed pack keeps the signs.
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i zero = _mm_setzero_si128();
        const int r = _mm_movemask_epi8(_mm_packs_epi16(_mm_slli_epi16(a, 15 - redBit), zero)) & 0xFF;
        const int g = _mm_movemask_epi8(_mm_packs_epi16(_mm_slli_epi16(a, 15 - greenBit), zero)) & 0xFF;
        red = kReversed[size_t(r)];
        green = kReversed[size_t(g)];
#else
        red = green = 0;
        for (int j = 0; j < 8; ++j) {
            red = (red << 1) | ((p[j] >> redBit) & 1u);
            green = (green << 1) | ((p[j] >> greenBit) & 1u);
        }
#endif
    }
};
using Rgb555Pixels = Rgb16Pixels<14, 9>;
using Rgb565Pixels = Rgb16Pixels<15, 10>;

struct PackJob
{
    const QImage* img;
    uint8_t* out;
    CLedCardBuffer* buf;
    RowLayout l;
    int width;
    int rows;
    bool dbl;
    bool swap;
    bool packet;
    bool pairSwap;
    bool repeatLast;
};

template <typename Pixels>
void PackRows(const PackJob& job)
{
    using Pixel = typename Pixels::Pixel;
    const QImage& img = *job.img;
    const RowLayout& l = job.l;
    uint8_t* out = job.out;
    const int width = job.width;
    const int imgW = img.isNull() ? 0 : img.width();
    const int imgH = img.isNull() ? 0 : img.height();
    const int inside = std::min(width, imgW); // readable content columns of a row
    const qsizetype planeSize = l.rowBytes * job.rows;
    // Whole groups of eight readable pixels that fill one byte (content starting on a byte).
    const int groups = l.lead % 8 == 0 ? inside / 8 : 0;

    std::vector<uint8_t> redLit(size_t(l.rowBytes) + 1), greenLit(size_t(l.rowBytes) + 1);
    int lastCode = 0; // opaque black before the first pixel read
    for (int r = 0; r < job.rows; ++r) {
        if (r % 64 == 63 && job.buf->CheckCancel())
            return;
        std::fill(redLit.begin(), redLit.end(), uint8_t(0));
        std::fill(greenLit.begin(), greenLit.end(), uint8_t(0));
        const Pixel* line = r < imgH ? reinterpret_cast<const Pixel*>(img.constScanLine(r)) : nullptr;
        int col = 0;
        if (line) {
            for (int g = 0; g < groups; ++g) {
                unsigned red, green;
                Pixels::Gather8(line + 8 * g, red, green);
                redLit[size_t(l.lead / 8 + g)] = uint8_t(red);
                greenLit[size_t(l.lead / 8 + g)] = uint8_t(green);
            }
            col = 8 * groups;
            if (inside > 0)
                lastCode = Pixels::Code(line[inside - 1]);
        }
        for (; col < width; ++col) {
            int code;
            if (line && col < inside)
                code = Pixels::Code(line[col]);
            else
                code = job.repeatLast ? lastCode : 0;
            const int at = l.lead + col;
            const uint8_t bit = uint8_t(0x80 >> (at & 7));
            if (code & 1)
                redLit[size_t(at >> 3)] |= bit;
            if (code & 2)
                greenLit[size_t(at >> 3)] |= bit;
        }
        const uint8_t* redRow = job.swap ? greenLit.data() : redLit.data();
        const uint8_t* greenRow = job.swap ? redLit.data() : greenLit.data();

        for (qsizetype k = 0; k < l.rowBytes; ++k) {
            const uint8_t red = uint8_t(~redRow[k]); // a lit LED is a 0 bit
            const uint8_t green = uint8_t(~greenRow[k]);
            // Byte k of the row, or its partner when the pairs are swapped.
            const qsizetype kk = (job.pairSwap && (k ^ 1) < l.rowBytes) ? (k ^ 1) : k;
            if (!job.dbl) {
                out[qsizetype(r) * l.rowBytes + kk] = red;
            } else if (!job.packet) {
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

// The LED colour of each 2-bit code (black, red, green, yellow) as 16-bit pixels, exact in both layouts.
constexpr quint16 kLedColours555[4] = {0x0000, 0x7C00, 0x03E0, 0x7FE0};
constexpr quint16 kLedColours565[4] = {0x0000, 0xF800, 0x07E0, 0xFFE0};

// Rewrites rect of dst (of src's layout) with the LED colours of src's pixels there.
template <typename Pixels>
void LightRows(const QImage& src, QImage& dst, const QRect& rect, int mask, const quint16* colours)
{
    using Pixel = typename Pixels::Pixel;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        const Pixel* in = reinterpret_cast<const Pixel*>(src.constScanLine(y));
        Pixel* out = reinterpret_cast<Pixel*>(dst.scanLine(y));
        for (int x = rect.left(); x <= rect.right(); ++x)
            out[x] = colours[Pixels::Code(in[x]) & mask];
    }
}

// 32-bit pixels, four at a time where SSE2 is there. A lit bit b (bit 23 red, bit 15 green) becomes
// its whole channel as (b << 1) - (b >> 7): 0x800000 gives 0xFF0000 and 0x8000 gives 0xFF00. The
// destination rect reads the source `from` pixels up and to the left (none when both are one image).
void LightRows32(const QImage& src, QImage& dst, const QRect& rect, int mask, QPoint from = {})
{
    const quint32 lit = (mask & 2) ? 0x00808000u : 0x00800000u;
#if defined(__SSE2__)
    const __m128i bits = _mm_set1_epi32(int(lit));
    const __m128i alpha = _mm_set1_epi32(int(0xFF000000u));
#endif
    const int dx = from.x();
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        const QRgb* in = reinterpret_cast<const QRgb*>(src.constScanLine(y - from.y())) - dx;
        QRgb* out = reinterpret_cast<QRgb*>(dst.scanLine(y));
        int x = rect.left();
#if defined(__SSE2__)
        for (; x + 4 <= rect.right() + 1; x += 4) {
            const __m128i b = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x)), bits);
            const __m128i channels = _mm_sub_epi32(_mm_slli_epi32(b, 1), _mm_srli_epi32(b, 7));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_or_si128(channels, alpha));
        }
#endif
        for (; x <= rect.right(); ++x) {
            const quint32 b = in[x] & lit;
            out[x] = ((b << 1) - (b >> 7)) | 0xFF000000u;
        }
    }
}

void Light(const QImage& src, QImage& dst, const QRect& rect, bool singleColour)
{
    const int mask = singleColour ? 1 : 3; // one colour: the red plane alone
    switch (src.format()) {
    case QImage::Format_RGB555: LightRows<Rgb555Pixels>(src, dst, rect, mask, kLedColours555); break;
    case QImage::Format_RGB16: LightRows<Rgb565Pixels>(src, dst, rect, mask, kLedColours565); break;
    default: LightRows32(src, dst, rect, mask); break;
    }
}

} // namespace

QImage CLedPixelPacker::LitImage(const QImage& image, bool singleColour)
{
    if (image.isNull())
        return QImage();
    // The layouts Pack reads as they are; the others widened first, as Pack widens them.
    QImage src = image;
    const QImage::Format format = src.format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
        format != QImage::Format_RGB555 && format != QImage::Format_RGB16)
        src = src.convertToFormat(QImage::Format_ARGB32);
    const bool sixteen = src.format() == QImage::Format_RGB555 || src.format() == QImage::Format_RGB16;
    QImage out(src.size(), sixteen ? src.format() : QImage::Format_RGB32);
    if (out.isNull())
        return out;
    Light(src, out, src.rect(), singleColour);
    return out;
}

void CLedPixelPacker::LightImage(QImage& image, const QRect& rect, bool singleColour)
{
    const QRect r = rect & image.rect();
    if (r.isEmpty() || (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32))
        return;
    Light(image, image, r, singleColour);
}

bool CLedPixelPacker::LightInto(const QImage& src, QImage& dst, const QRect& target, bool singleColour)
{
    const auto wide = [](const QImage& i) {
        return i.format() == QImage::Format_RGB32 || i.format() == QImage::Format_ARGB32;
    };
    if (!wide(src) || !wide(dst))
        return false;
    const QRect r = QRect(target.topLeft(), src.size()) & target & dst.rect();
    if (!r.isEmpty())
        LightRows32(src, dst, r, singleColour ? 1 : 3, target.topLeft());
    return true;
}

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

    // 32-bit and 16-bit pixels are read as they are; other layouts are widened first.
    QImage img = image;
    const QImage::Format format = img.format();
    const bool direct = format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
                        format == QImage::Format_RGB555 || format == QImage::Format_RGB16;
    if (!img.isNull() && !direct)
        img = img.convertToFormat(QImage::Format_ARGB32);

    PackJob job;
    job.img = &img;
    job.out = out;
    job.buf = &buf;
    job.l = LayoutOf(x, width, align);
    job.width = width;
    job.rows = rows;
    job.dbl = colorMode == COLOR_MODE_DOUBLE;
    job.swap = job.dbl && colorSwap == 1; // "G+R" screens trade red and green
    job.packet = series == 1 || series == 2;
    job.pairSwap = job.packet && (job.dbl || source == SourceBitmap || source == SourceDc);
    // Only a decoded image repeats the last pixel read for a pixel it cannot read.
    job.repeatLast = source == SourceImage;
    switch (img.format()) {
    case QImage::Format_RGB555: PackRows<Rgb555Pixels>(job); break;
    case QImage::Format_RGB16: PackRows<Rgb565Pixels>(job); break;
    default: PackRows<Rgb32Pixels>(job); break;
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
