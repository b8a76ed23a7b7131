/*
 * Turns packed card data back into pictures and records. CardReader moves through the bytes and
 * the readers share its position, so they must be called in the order of the body's fields.
 * UnpackPixels does the bit work for both the border strips and the glyphs; ComposePart then draws
 * the glyphs into a picture, which DifferingPixels can compare with another by LED code.
 */
#include "CardDecode.h"

#include <QPainter>
#include <algorithm>

namespace {

// Indexed by LED code, with bit 0 for red and bit 1 for green, so code 3 is yellow.
const QRgb kColours[4] = {qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(255, 255, 0)};

} // namespace

int CardReader::U8()
{
    // Past the end the position stays put, the read gives 0 and `failed` is set. Nothing here
    // clears the flag, so one check after a run of reads is enough.
    if (at >= data.size()) {
        failed = true;
        return 0;
    }
    return uint8_t(data[at++]);
}

int CardReader::U16()
{
    // The low byte is read in a statement of its own, as C++ does not fix which operand of | runs
    // first. Bytes 0x34, 0x12 give 0x1234.
    const int lo = U8();
    return lo | (U8() << 8);
}

unsigned CardReader::U32()
{
    const unsigned lo = unsigned(U16());
    return lo | (unsigned(U16()) << 16);
}

QImage UnpackPixels(CardReader& r, int x, int width, int rows, const PackedLayout& l)
{
    const int a = l.align;
    // The second % keeps the result positive: x = -3 with align 16 gives 13. For x = 5 and width =
    // 20 the lead is 5, the end is padded by 7, and a row is 32 bits or 4 bytes.
    const int lead = ((x % a) + a) % a;
    const int endMod = (((x + width) % a) + a) % a;
    const int total = lead + width + (endMod ? a - endMod : 0);
    const int rowBytes = total / 8;
    const bool dbl = l.colorMode == 1;
    const bool packet = l.series == 1 || l.series == 2;
    const bool pairSwap = packet && (dbl || l.pairSwapSingle);
    const qsizetype planeSize = qsizetype(rowBytes) * rows;
    const qsizetype size = planeSize * (dbl ? 2 : 1);
    QImage image(std::max(width, 1), std::max(rows, 1), QImage::Format_RGB32);
    image.fill(kColours[0]);
    // With too little data the picture stays black and the position does not move.
    if (r.at + size > r.data.size()) {
        r.failed = true;
        return image;
    }
    const auto* base = reinterpret_cast<const uint8_t*>(r.data.constData() + r.at);
    for (int y = 0; y < rows; ++y) {
        for (int c = 0; c < width; ++c) {
            const int pos = lead + c;
            const int k = pos >> 3;
            const uint8_t bit = uint8_t(0x80 >> (pos & 7));
            // Bytes trade places as 0-1, 2-3 and so on; in a row of 3 bytes the last has no
            // partner and stays.
            const int kk = (pairSwap && (k ^ 1) < rowBytes) ? (k ^ 1) : k;
            uint8_t red, green = 0xFF;
            if (!dbl) {
                red = base[qsizetype(y) * rowBytes + kk];
            } else if (!packet) {
                // Here green and red bytes alternate, green first; series 1 and 2 hold the whole
                // red plane and then the green one.
                red = base[qsizetype(y) * rowBytes * 2 + 2 * k + 1];
                green = base[qsizetype(y) * rowBytes * 2 + 2 * k];
            } else {
                red = base[qsizetype(y) * rowBytes + kk];
                green = base[planeSize + qsizetype(y) * rowBytes + kk];
            }
            // A clear bit is a lit LED. In single colour green stays 0xFF, so its bit adds nothing
            // to the code.
            int code = ((red & bit) ? 0 : 1) | ((green & bit) ? 0 : 2);
            if (dbl && l.colorSwap)
                code = ((code & 1) << 1) | (code >> 1);
            image.setPixel(c, y, kColours[code]);
        }
    }
    r.at += size;
    return image;
}

int DifferingPixels(const QImage& a, const QImage& b, const QRect& rect, QString* where)
{
    int bad = 0;
    for (int y = 0; y < rect.height(); ++y) {
        for (int x = 0; x < rect.width(); ++x) {
            const QPoint p(rect.left() + x, rect.top() + y);
            // A pixel outside its image counts as -1: it differs from a pixel present in the other
            // image, but two missing ones match.
            const int ca = a.valid(p) ? LedCode(a.pixel(p)) : -1;
            const int cb = b.valid(p) ? LedCode(b.pixel(p)) : -1;
            if (ca != cb) {
                if (++bad <= 5 && where)
                    *where += QStringLiteral(" (%1,%2): %3 vs %4").arg(p.x()).arg(p.y()).arg(ca).arg(cb);
            }
        }
    }
    return bad;
}

QImage ReadBorderBlock(CardReader& r, int width, int height, int tileLength, int thickness,
                       const PackedLayout& layout)
{
    PackedLayout strips = layout;
    strips.pairSwapSingle = false; // the border strips are packed as decoded images
    QImage sides[4];
    for (int q = 0; q < 4; ++q) {
        const int w = r.U8();
        const int h = r.U8();
        sides[q] = UnpackPixels(r, 0, w, h, strips);
    }
    QImage out(width, height, QImage::Format_RGB32);
    out.fill(kColours[0]);
    QPainter p(&out);
    // L must be above 0, since the loops below advance by it.
    const int L = tileLength, T = thickness;
    // Top, right, bottom, left, in this order; each side in tiles of its strip.
    for (int x = 0; x < width; x += L)
        p.drawImage(x, 0, sides[0]);
    for (int y = 0; y < height; y += L)
        p.drawImage(width - T, y, sides[1]);
    for (int x = 0; x < width; x += L)
        p.drawImage(x, height - T, sides[2]);
    for (int y = 0; y < height; y += L)
        p.drawImage(0, y, sides[3]);
    return out;
}

PartRecord ReadPartRecord(CardReader& r)
{
    PartRecord p;
    p.code = r.U8();
    p.colorIndex = r.U8();
    p.x = r.U16();
    p.y = r.U16();
    p.w = r.U16();
    p.h = r.U16();
    // These two bytes are dropped, which leaves the reader at the next 12-byte record.
    r.U8();
    r.U8();
    return p;
}

QList<DecodedGlyph> ReadGlyphSet(CardReader& r, int count, int align, int series)
{
    if (series == 1 || series == 2)
        r.at += 4 * count; // the offset table
    PackedLayout l;
    l.colorMode = 0;
    l.align = align;
    l.series = series;
    QList<DecodedGlyph> glyphs;
    for (int i = 0; i < count; ++i) {
        DecodedGlyph g;
        g.width = r.U16();
        const int padded = r.U16();
        g.height = r.U16();
        if (padded > 0 && g.height > 0)
            g.image = UnpackPixels(r, 0, padded, g.height, l);
        // A glyph without pixels is appended too, so that indices keep matching the texts in
        // ComposePart.
        glyphs.append(g);
    }
    return glyphs;
}

void ComposePart(QImage& target, const PartRecord& record, int cardX, int areaY, const QString& text,
                 const QList<DecodedGlyph>& glyphs, const QStringList& texts, const QList<int>& usable)
{
    const QRect rect(record.x - cardX, record.y - areaY, record.w, record.h);
    const QRect clip = rect.intersected(target.rect());
    const QRgb colour = kColours[record.colorIndex == 1   ? 2
                                 : record.colorIndex == 2 ? 3
                                 : record.colorIndex == 3 ? 0
                                                          : 1];
    int x = rect.left();
    for (qsizetype at = 0; at < text.size();) {
        int best = -1;
        for (int i : usable) {
            // An empty text would match without moving `at`, and the loop would not end. With the
            // texts "1" and "12", the input "12" takes the second glyph, not the first one twice.
            if (!texts[i].isEmpty() && QStringView(text).mid(at).startsWith(texts[i]) &&
                (best < 0 || texts[i].size() > texts[best].size()))
                best = i;
        }
        if (best < 0) {
            // A character without a glyph is skipped and takes no width.
            ++at;
            continue;
        }
        at += texts[best].size();
        const DecodedGlyph& g = glyphs[best];
        for (int gy = 0; gy < g.height && !g.image.isNull(); ++gy) {
            for (int gx = 0; gx < g.width; ++gx) {
                const QPoint p(x + gx, rect.top() + gy);
                // & binds tighter than &&, so this tests the red bit. Unlit glyph pixels leave the
                // target as it was.
                if (clip.contains(p) && LedCode(g.image.pixel(gx, gy)) & 1)
                    target.setPixel(p, colour);
            }
        }
        x += g.width;
    }
}
