/*
 * Collects the header words and hex data of a picture in m_pict, then decodes the result, works
 * out its display size and inserts it at the cursor. Data passes from pictureWord and pictureData
 * to finishPicture, which picks a decoder by kind and falls back to a transparent one-pixel image
 * stretched to the display size. EMF data is queued under the resource name of its box, and
 * convertPendingEmfs later replaces that resource. Both stages add to m_picturePixels, so the
 * limit on total pixels spans the whole read.
 */
#include "RtfReader.h"

#include "MetafileDecoder.h"
#include "PictureDecoder.h"
#include "RichEditOleCallback.h"
#include "RtfSyntax.h"

#include <QTextDocument>
#include <QUrl>

#include <algorithm>
#include <cmath>

// Pictures: the {\\pict } destination's words and data, decoding with size limits, and the
// picture placed in the text.

using namespace RtfSyntax;

namespace {

// Reads outside the data give 0, so a header cut short looks like one with zero fields.
quint32 readLe32(const QByteArray& data, int offset)
{
    if (offset < 0 || offset + 4 > data.size())
        return 0;
    const auto* p = reinterpret_cast<const uchar*>(data.constData() + offset);
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}

quint16 readLe16(const QByteArray& data, int offset)
{
    if (offset < 0 || offset + 2 > data.size())
        return 0;
    const auto* p = reinterpret_cast<const uchar*>(data.constData() + offset);
    return quint16(p[0] | (p[1] << 8));
}

// The low byte goes first: 258 is written as 2, 1, 0, 0.
void appendLe32(QByteArray& out, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        out.append(char((v >> (8 * i)) & 0xFF));
}

// A packed device-independent bitmap (header, colours, bits) as a BMP file.
QByteArray dibToBmp(const QByteArray& dib)
{
    const quint32 headerSize = readLe32(dib, 0);
    // Empty or very short data reads as header size 0 and ends here with an empty result.
    if (headerSize < 12 || headerSize > quint32(dib.size()))
        return {};
    // The pixel offset counts from the start of the file, so it includes the 14 bytes of the file
    // header: 54 for a 40-byte header without colours.
    quint32 offBits = 14 + headerSize;
    if (headerSize == 12) {
        const int bitCount = readLe16(dib, 10);
        // This old header form has three bytes per colour: at 8 bits that is 768 bytes, and the
        // pixels start at 794.
        if (bitCount <= 8)
            offBits += 3u << bitCount;
    } else {
        const int bitCount = readLe16(dib, 14);
        const quint32 compression = readLe32(dib, 16);
        quint32 colours = readLe32(dib, 32);
        // A count of 0 means a full palette: 8 bits give 256 colours of four bytes, and with a
        // 40-byte header the pixels start at 1078.
        if (colours == 0 && bitCount <= 8)
            colours = 1u << bitCount;
        if (colours > 256)
            return {};
        offBits += colours * 4;
        // Only the 40-byte header has its colour masks behind it, three or four of four bytes
        // each; longer headers contain them.
        if (headerSize == 40 && compression == 3)
            offBits += 12;
        else if (headerSize == 40 && compression == 6)
            offBits += 16;
    }
    QByteArray bmp;
    bmp.reserve(dib.size() + 14);
    bmp.append("BM", 2);
    appendLe32(bmp, quint32(dib.size()) + 14);
    appendLe32(bmp, 0);
    appendLe32(bmp, offBits);
    bmp.append(dib);
    return bmp;
}

} // namespace

// A word without a parameter counts as 0, which finishPicture treats as not given for goal sizes
// and scales.
void RtfReader::pictureWord(std::string_view w, bool hasParam, int param)
{
    const qint64 v = hasParam ? param : 0;
    if (w == "pngblip") {
        m_pict.blip = Blip::Png;
    } else if (w == "jpegblip") {
        m_pict.blip = Blip::Jpeg;
    } else if (w == "dibitmap") {
        m_pict.blip = Blip::Dib;
    } else if (w == "wbitmap") {
        // Clearing the flag makes the declared size count as pixels, not as hundredths of a
        // millimetre.
        m_pict.blip = Blip::Box;
        m_pict.metafile = false;
    } else if (w == "wmetafile") {
        m_pict.blip = Blip::Wmf;
        m_pict.metafile = true;
    } else if (w == "emfblip") {
        m_pict.blip = Blip::Emf;
        m_pict.metafile = true;
    } else if (w == "macpict" || w == "pmmetafile") {
        m_pict.blip = Blip::Box;
        m_pict.metafile = true;
    } else if (w == "picw") {
        m_pict.picw = v;
    } else if (w == "pich") {
        m_pict.pich = v;
    } else if (w == "picwgoal") {
        m_pict.goalw = v;
    } else if (w == "pichgoal") {
        m_pict.goalh = v;
    } else if (w == "picscalex") {
        m_pict.scalex = v;
    } else if (w == "picscaley") {
        m_pict.scaley = v;
    }
}

// Two hex digits make one byte: 4 is held in nibble until D arrives, and 4 * 16 + 13 gives 77.
// Other characters, such as line breaks, are passed over and may even fall between the two digits.
void RtfReader::pictureData(char c)
{
    const int v = hexValue(c);
    if (v < 0)
        return;
    if (m_pict.nibble < 0) {
        m_pict.nibble = v;
        return;
    }
    // Checked before the append, so data of exactly the limit is still accepted.
    if (m_pict.data.size() >= m_limits.maxPictureBytes) {
        fail(Error::PictureTooLarge);
        return;
    }
    m_pict.data.append(char(m_pict.nibble * 16 + v));
    m_pict.nibble = -1;
}

// A null image alone means the picture could not be decoded and becomes an empty box; only
// tooLarge makes the caller fail the read.
QImage RtfReader::decodePicture(const QByteArray& data, bool* tooLarge)
{
    // Through the bounded decoder, by the content whatever the control word said: a picture
    // it refuses (its scans, its deadline) stays an empty box.
    CPictureDecoder::Frames frames(data, QStringLiteral("RTF picture"));
    // The size is checked before the frame is requested, and multiplied in 64 bits so that the
    // product cannot overflow.
    const QSize size = frames.Size();
    if (frames.Refused() || !size.isValid())
        return {};
    if (size.width() > m_limits.maxPictureSide || size.height() > m_limits.maxPictureSide ||
        qint64(size.width()) * size.height() > m_limits.maxPicturePixels) {
        *tooLarge = true;
        return {};
    }
    return frames.Next();
}

void RtfReader::finishPicture()
{
    // Taking the picture out first leaves m_pict empty on every return below.
    Picture p = std::move(m_pict);
    m_pict = Picture();
    // The picture's own group is still on top of the stack, so the one beneath it decides whether
    // the picture belongs to shown text. Pictures dropped here are neither decoded nor counted.
    if (m_stack.size() < 2 || m_stack[m_stack.size() - 2].dest != Dest::Text || top().chr.hidden)
        return;

    QImage image;
    bool tooLarge = false;
    switch (p.blip) {
    case Blip::Png:
    case Blip::Jpeg: image = decodePicture(p.data, &tooLarge); break;
    case Blip::Dib: image = decodePicture(dibToBmp(p.data), &tooLarge); break;
    case Blip::Emf: break; // converted with the document's other EMFs when the read ends
    case Blip::Wmf:
    case Blip::Box:
    case Blip::None: break;
    }
    if (tooLarge) {
        fail(Error::PictureTooLarge);
        return;
    }

    // Natural size: the decoded picture's; a metafile's frame is in hundredths of a
    // millimetre, other kinds in pixels.
    qreal naturalW = 0, naturalH = 0;
    if (!image.isNull()) {
        naturalW = image.width();
        naturalH = image.height();
    } else if (p.blip == Blip::Wmf && (p.picw <= 0 || p.pich <= 0)) {
        // No frame given: the metafile's own extent.
        QSizeF natural;
        if (!MetafileDecoder::WmfToSvg(p.data, &natural).isEmpty()) {
            naturalW = natural.width();
            naturalH = natural.height();
        }
    } else if (p.blip == Blip::Emf && (p.picw <= 0 || p.pich <= 0)) {
        // No frame given: the frame the metafile's header declares.
        naturalW = qreal(std::clamp<qint64>(
                       qint64(qint32(readLe32(p.data, 32))) - qint32(readLe32(p.data, 24)), 0, INT_MAX)) *
                   96.0 / 2540.0;
        // Subtracting in 64 bits keeps two extreme 32-bit edges from overflowing, and reversed
        // edges give 0.
        naturalH = qreal(std::clamp<qint64>(
                       qint64(qint32(readLe32(p.data, 36))) - qint32(readLe32(p.data, 28)), 0, INT_MAX)) *
                   96.0 / 2540.0;
    } else if (p.metafile) {
        // At 96 pixels per inch, a declared width of 2540 is one inch, or 96 pixels.
        naturalW = qreal(std::clamp<qint64>(p.picw, 0, INT_MAX)) * 96.0 / 2540.0;
        naturalH = qreal(std::clamp<qint64>(p.pich, 0, INT_MAX)) * 96.0 / 2540.0;
    } else {
        naturalW = qreal(std::clamp<qint64>(p.picw, 0, INT_MAX));
        naturalH = qreal(std::clamp<qint64>(p.pich, 0, INT_MAX));
    }
    // A goal size overrides the natural one, each side by itself: a goal of 1440 twips is 96
    // pixels, and a scale of 50 then halves it to 48.
    qreal width = p.goalw > 0 ? p.goalw / kTwipsPerPixel : naturalW;
    qreal height = p.goalh > 0 ? p.goalh / kTwipsPerPixel : naturalH;
    if (p.scalex > 0)
        width = width * qreal(p.scalex) / 100.0;
    if (p.scaley > 0)
        height = height * qreal(p.scaley) / 100.0;
    // Tested after scaling, because a modest goal with a large scale can still pass the limit.
    if (width > m_limits.maxPictureSide || height > m_limits.maxPictureSide) {
        fail(Error::PictureTooLarge);
        return;
    }
    // Only a picture below one pixel both ways is dropped; a thin line keeps its length and is
    // raised to one pixel across.
    if (width < 1 && height < 1)
        return; // nothing to show
    width = std::max<qreal>(width, 1);
    height = std::max<qreal>(height, 1);

    if (image.isNull() && p.blip == Blip::Wmf) {
        // Drawn at its display size; a metafile that cannot be played stays an empty box.
        const QSize size(int(std::ceil(width)), int(std::ceil(height)));
        MetafileDecoder::Limits limits;
        limits.maxSide = m_limits.maxPictureSide;
        limits.maxPixels = m_limits.maxPicturePixels;
        image = MetafileDecoder::RenderWmf(p.data, size, nullptr, {}, limits);
    }
    qint64 counted = 0;
    if (p.blip == Blip::Emf) {
        // Counted at the size it declares, converted or not: the converter draws it at that
        // size, so a picture the reader would refuse is refused before any conversion.
        const qint64 w = std::max<qint64>(1, qint64(std::ceil(naturalW)));
        const qint64 h = std::max<qint64>(1, qint64(std::ceil(naturalH)));
        if (w > m_limits.maxPictureSide || h > m_limits.maxPictureSide || w * h > m_limits.maxPicturePixels) {
            fail(Error::PictureTooLarge);
            return;
        }
        counted = w * h;
    }
    if (image.isNull()) {
        // A picture nothing here decodes (or not yet): an empty box of its size.
        image = QImage(1, 1, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
    }
    // Other kinds count the pixels they really hold, so an empty box adds just 1.
    if (counted == 0)
        counted = qint64(image.width()) * image.height();
    m_picturePixels += counted;
    if (m_picturePixels > m_limits.maxTotalPicturePixels) {
        fail(Error::PictureTooLarge);
        return;
    }
    const QString name = insertPicture(image, width, height);
    // The name is empty when the insertion failed. Beyond the conversion limit the data is dropped
    // and the box remains.
    if (p.blip == Blip::Emf && !name.isEmpty() && int(m_pendingEmfs.size()) < m_limits.maxConvertedPictures)
        m_pendingEmfs.push_back({name, std::move(p.data), counted});
}

// Images are matched to boxes by position, so the order of m_pendingEmfs must not change during
// the run.
bool RtfReader::convertPendingEmfs()
{
    std::vector<QByteArray> emfs;
    emfs.reserve(m_pendingEmfs.size());
    for (PendingEmf& e : m_pendingEmfs)
        emfs.push_back(std::move(e.data));
    MetafileDecoder::Limits limits;
    limits.maxSide = m_limits.maxPictureSide;
    limits.maxPixels = m_limits.maxPicturePixels;
    const std::vector<QImage> images = MetafileDecoder::RenderEmfs(emfs, nullptr, limits);
    emfs.clear();
    for (size_t i = 0; i < images.size() && i < m_pendingEmfs.size(); ++i) {
        if (images[i].isNull())
            continue; // not converted: the box stays empty
        // Only the excess over what the box counted is added: a box counted at 10000 pixels whose
        // image has 12000 adds 2000. A smaller image gives nothing back.
        const qint64 pixels = qint64(images[i].width()) * images[i].height();
        if (pixels > m_pendingEmfs[i].countedPixels) {
            m_picturePixels += pixels - m_pendingEmfs[i].countedPixels;
            if (m_picturePixels > m_limits.maxTotalPicturePixels)
                return fail(Error::PictureTooLarge);
        }
        // Reusing the box's resource name swaps the image while the text keeps its format and
        // display size.
        m_doc->addResource(QTextDocument::ImageResource, QUrl(m_pendingEmfs[i].name), QVariant(images[i]));
    }
    m_pendingEmfs.clear();
    return true;
}

QString RtfReader::insertPicture(const QImage& image, qreal width, qreal height)
{
    // This may start a pending paragraph and so pass the paragraph limit; the error is therefore
    // checked before anything is added to the document.
    beginContent();
    if (m_error != Error::None)
        return QString();
    const QString name = RichEditOleCallback::attach(m_doc)->GetNewStorage();
    // The text refers to the image only by name. Width and height in the format set the displayed
    // size, whatever the pixel size of the resource.
    m_doc->addResource(QTextDocument::ImageResource, QUrl(name), QVariant(image));
    QTextImageFormat format;
    format.setName(name);
    format.setWidth(width);
    format.setHeight(height);
    m_cur.insertImage(format);
    return name;
}
