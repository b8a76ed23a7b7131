/*
 * Collects bitmaps with their delays and writes them as one animated GIF. BitmapToIndexed brings a
 * frame into the form the writer needs: palette bitmaps keep their indices, while others go
 * through TrueColorPixels and the octree quantizer. Save checks the sizes and converts the first
 * frame before it opens a file, then writes a header and, for each frame, a control block, a
 * palette of its own and the LZW-packed indices. The bytes go through CKNAtomicFile, so an
 * existing target changes only at the final Commit.
 */
#include "KNGifFile.h"

#include "KNAtomicFile.h"
#include "KNLzwEncoder.h"
#include "OctreeQuantizer.h"
#include <QImage>

namespace {

// GIF stores words low byte first: 300 becomes 0x2C, 0x01.
void PutWord(std::vector<uint8_t>& out, int value)
{
    out.push_back(uint8_t(value & 0xFF));
    out.push_back(uint8_t((value >> 8) & 0xFF));
}

// Widths and heights are 16-bit fields in a GIF; a larger value would lose its upper bits in
// PutWord.
bool FitsGif(const QImage& image)
{
    return image.width() <= 0xFFFF && image.height() <= 0xFFFF;
}

// The colours of a true-colour bitmap as 32-bit RGB: 16-bit pixels as 5-5-5 with each component
// times 8, other depths by their red, green and blue, the fourth byte ignored.
QImage TrueColorPixels(const QImage& bitmap)
{
    switch (bitmap.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return bitmap; // read as 0xAARRGGBB words; the alpha byte is not used
    case QImage::Format_RGB555: {
        QImage rgb(bitmap.size(), QImage::Format_RGB32);
        if (rgb.isNull())
            return rgb;
        for (int y = 0; y < bitmap.height(); ++y) {
            const uint16_t* src = reinterpret_cast<const uint16_t*>(bitmap.constScanLine(y));
            QRgb* dst = reinterpret_cast<QRgb*>(rgb.scanLine(y));
            for (int x = 0; x < bitmap.width(); ++x) {
                const uint16_t v = src[x];
                // The largest component, 31, becomes 248, so white in 5-5-5 is not quite 255.
                dst[x] = qRgb(((v >> 10) & 0x1F) * 8, ((v >> 5) & 0x1F) * 8, (v & 0x1F) * 8);
            }
        }
        return rgb;
    }
    default: return bitmap.convertToFormat(QImage::Format_RGB32);
    }
}

} // namespace

void CKNGifFile::AddFrame(QImage* bitmap, uint16_t delay)
{
    // Keeps the pointer, not a copy: the bitmap must live until the last Save. Clear(true) deletes
    // it, Clear(false) leaves it to its owner.
    m_aFrames.push_back(KNFrame{bitmap, delay});
}

void CKNGifFile::Clear(bool deleteBitmaps)
{
    if (deleteBitmaps) {
        for (KNFrame& f : m_aFrames)
            delete f.m_pImage;
    }
    m_aFrames.clear();
}

int CKNGifFile::BitsForColors(int colorCount)
{
    // The count starts at 3, so even two colours get a table of 8 entries; 9 colours need 4 bits
    // and 129 need 8, the upper limit.
    int bits = 3;
    while (bits < 8 && colorCount > (1 << bits))
        ++bits;
    return bits;
}

bool CKNGifFile::BitmapToIndexed(const QImage& bitmap, KNIndexedFrame& frame)
{
    if (bitmap.isNull())
        return false;
    frame.width = bitmap.width();
    frame.height = bitmap.height();
    std::vector<QRgb> palette;
    frame.indices.resize(size_t(frame.width) * size_t(frame.height));

    if (bitmap.format() == QImage::Format_Indexed8 || bitmap.format() == QImage::Format_Mono ||
        bitmap.format() == QImage::Format_MonoLSB) {
        // Palette bitmaps keep their own table (2^depth entries) and pixel values.
        const QImage indexed = bitmap.format() == QImage::Format_Indexed8
                                   ? bitmap
                                   : bitmap.convertToFormat(QImage::Format_Indexed8, bitmap.colorTable());
        const QList<QRgb> table = indexed.colorTable();
        palette.assign(table.begin(), table.end());
        // The depth is that of the source bitmap, so a mono one gets 2 entries although its pixels
        // now take a byte each. Entries the table lacks become black.
        palette.resize(size_t(1) << bitmap.depth(), 0);
        for (int y = 0; y < frame.height; ++y) {
            const uchar* line = indexed.constScanLine(y);
            // Goes row by row because QImage pads its scan lines to 4 bytes, while the index
            // buffer has no gaps.
            std::copy(line, line + frame.width, frame.indices.begin() + ptrdiff_t(y) * frame.width);
        }
    } else {
        const QImage rgb = TrueColorPixels(bitmap);
        if (rgb.isNull())
            return false;
        COctreeQuantizer octree;
        // The tree takes in the whole image first; the table and the indices must then come from
        // that same tree to match.
        octree.ProcessImage(rgb);
        palette = octree.GetColorTable();
        for (int y = 0; y < frame.height; ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
            uint8_t* dst = frame.indices.data() + size_t(y) * size_t(frame.width);
            QRgb previous = 0;
            uint8_t index = 0;
            for (int x = 0; x < frame.width; ++x) {
                const QRgb c = line[x] & 0xFFFFFF;
                // Runs of one colour reuse the last index and skip the tree. The test for x == 0
                // is needed because previous starts as 0, which is also black: a row starting with
                // black would otherwise take index 0 unchecked.
                if (x == 0 || c != previous) {
                    index = uint8_t(
                        octree.GetColorIndex(uint8_t(qRed(c)), uint8_t(qGreen(c)), uint8_t(qBlue(c))));
                    previous = c;
                }
                dst[x] = index;
            }
        }
    }

    frame.bits = BitsForColors(int(palette.size()));
    // The table has a full power of two entries, three bytes each: 200 colours give 8 bits and 768
    // bytes, with the last 56 entries left black.
    frame.palette.assign(size_t(3) << frame.bits, 0);
    for (size_t i = 0; i < palette.size() && i < (size_t(1) << frame.bits); ++i) {
        frame.palette[3 * i] = uint8_t(qRed(palette[i]));
        frame.palette[3 * i + 1] = uint8_t(qGreen(palette[i]));
        frame.palette[3 * i + 2] = uint8_t(qBlue(palette[i]));
    }
    return true;
}

bool CKNGifFile::Save(const QString& path) const
{
    if (path.isEmpty() || m_aFrames.empty())
        return false;
    for (const KNFrame& f : m_aFrames) {
        if (f.m_pImage && !FitsGif(*f.m_pImage))
            return false;
    }
    // The first frame sets the screen size, so it must exist and convert; a later entry without a
    // bitmap is merely skipped.
    const QImage* first = m_aFrames.front().m_pImage;
    KNIndexedFrame firstFrame;
    if (!first || !BitmapToIndexed(*first, firstFrame))
        return false;

    CKNAtomicFile file(path);
    if (!file.Open())
        return false;

    std::vector<uint8_t> out;
    out.reserve(1 << 16);
    static const char kSignature[] = "GIF89a";
    out.insert(out.end(), kSignature, kSignature + 6);
    PutWord(out, firstFrame.width);
    PutWord(out, firstFrame.height);
    // The top bit stays clear because there is no global palette; each frame brings its own.
    out.push_back(uint8_t((firstFrame.bits - 1) << 4));
    out.push_back(0); // background colour index
    out.push_back(0); // pixel aspect ratio
    static const uint8_t kLoop[19] = {0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S', 'C', 'A', 'P',
                                      'E',  '2',  '.',  '0', 3,   1,   0,   0,   0};
    out.insert(out.end(), kLoop, kLoop + sizeof(kLoop));

    CKNLzwEncoder lzw;
    const size_t last = m_aFrames.size() - 1;
    for (size_t i = 0; i < m_aFrames.size(); ++i) {
        const KNFrame& entry = m_aFrames[i];
        if (!entry.m_pImage)
            continue;
        KNIndexedFrame converted;
        // The first and the last frame show the first frame's picture.
        const bool reuse = i == 0 || i == last;
        if (!reuse && !BitmapToIndexed(*entry.m_pImage, converted))
            return false; // the temporary file goes with `file`
        // The last entry adds just its delay: its bitmap must be non-null, but its pixels are not
        // read.
        const KNIndexedFrame& frame = reuse ? firstFrame : converted;

        // The delay goes in low byte first, and GIF players count it in hundredths of a second.
        const uint8_t control[8] = {
            0x21, 0xF9, 0x04, 0x04, uint8_t(entry.m_wDelay & 0xFF), uint8_t(entry.m_wDelay >> 8), 0x00, 0x00};
        out.insert(out.end(), control, control + sizeof(control));
        out.push_back(0x2C);
        PutWord(out, 0);
        PutWord(out, 0);
        PutWord(out, frame.width);
        PutWord(out, frame.height);
        // The high bit announces the frame's own palette and the low bits give its size as bits -
        // 1: 8 bits make 0x87, for 256 entries.
        out.push_back(uint8_t(0x80 | (frame.bits - 1)));
        out.insert(out.end(), frame.palette.begin(), frame.palette.end());
        // Decoders take their starting code size from this byte, so it must equal the bits passed
        // to Encode.
        out.push_back(uint8_t(frame.bits));
        lzw.Encode(frame.indices.data(), frame.indices.size(), frame.bits, out);

        if (!file.Write(out.data(), out.size()))
            return false;
        // Written frame by frame, so the buffer holds one frame at a time, plus the header in the
        // first round.
        out.clear();
    }
    out.push_back(0x3B);
    if (!file.Write(out.data(), out.size()))
        return false;
    return file.Commit();
}
