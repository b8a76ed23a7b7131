/*
 * Turns Windows metafiles into images along two routes. A WMF goes from WmfToSvg to a separate
 * process and comes back through SvgFromReply, where checkSvg inspects the drawing before
 * RenderWmf hands it to the SVG renderer. An EMF goes through RenderEmfs, which writes temporary
 * files, runs an external converter and decodes the PNGs it gets; RenderEmf is the same for a
 * single one. Nothing is kept between calls. Failure shows as an empty or null result, and where a
 * reason is given, it goes through the optional error pointer.
 */
#include "MetafileDecoder.h"

#include "DecoderProcess.h"
#include "MetafileWire.h"
#include "PictureDecoder.h"
#include "WordDocConverter.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtEndian>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace {

const QString kReader = QStringLiteral("the metafile reader");

// Lets a caller report and return in one statement: T() is an empty QByteArray or a null QImage,
// which stands for failure. RenderEmfs uses it with int just to set the text and drops the result.
template <typename T>
T refuse(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return T();
}

// The size a base64 PNG tells in its header, from the data URI's text after the comma.
bool pngSize(QStringView base64, QSize* size)
{
    // Only the start is decoded, however large the image: base64 packs 3 bytes into 4 characters,
    // so 32 characters yield the 24 bytes needed.
    QByteArray head;
    for (QChar c : base64) {
        if (c.isSpace())
            continue;
        // A character outside ASCII becomes '!', which is not in the base64 alphabet, so the
        // strict decoding below fails; a bare cast could turn it into a valid letter.
        head.append(char(c.unicode() < 128 ? c.unicode() : '!'));
        if (head.size() == 32) // 24 bytes: signature, IHDR length, type, width, height
            break;
    }
    const auto decoded = QByteArray::fromBase64Encoding(head, QByteArray::AbortOnBase64DecodingErrors);
    const QByteArray bytes = decoded.decoded;
    if (!decoded || bytes.size() < 24 || !bytes.startsWith("\x89PNG\r\n\x1a\n") || bytes.mid(12, 4) != "IHDR")
        return false;
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
    const quint32 w = qFromBigEndian<quint32>(p + 16), h = qFromBigEndian<quint32>(p + 20);
    // Both sides must fit a positive int, or the casts below could give negative sizes that slip
    // under the limits in checkSvg.
    if (w == 0 || h == 0 || w > quint32(INT_MAX) || h > quint32(INT_MAX))
        return false;
    *size = QSize(int(w), int(h));
    return true;
}

// Drops a namespace prefix: "xlink:href" gives "href". Without a colon lastIndexOf returns -1, so
// mid starts at 0 and the whole name stays.
QStringView localName(QStringView qualified)
{
    return qualified.mid(qualified.lastIndexOf(u':') + 1);
}

// Whether the SVG is one the renderer may be given: well-formed, without entity declarations,
// and with no link but images given as inline PNGs whose sides and pixels (all of them together)
// are within the limits. Empty when it is; the reason when not.
QString checkSvg(const QByteArray& svg, const MetafileDecoder::Limits& limits)
{
    // The player names the link attribute with a prefix it never declares.
    QXmlStreamReader xml(svg);
    // With namespace processing on, the undeclared prefix would be a parse error and the drawing
    // would be refused.
    xml.setNamespaceProcessing(false);
    // Runs over the whole drawing, so that many images, each within the limit, cannot add up past
    // it.
    qint64 pixels = 0;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD:
            // A document type without entities passes; declared entities could expand a short text
            // into a huge one.
            if (!xml.entityDeclarations().isEmpty())
                return QStringLiteral("the metafile's drawing declares entities");
            break;
        case QXmlStreamReader::StartElement:
            for (const QXmlStreamAttribute& attribute : xml.attributes()) {
                if (localName(attribute.qualifiedName()) != u"href")
                    continue;
                constexpr QLatin1StringView kPng("data:image/png;base64,");
                const QStringView href = attribute.value();
                QSize size;
                if (localName(xml.qualifiedName()) != u"image" || !href.startsWith(kPng) ||
                    !pngSize(href.mid(kPng.size()), &size))
                    return QStringLiteral(
                        "the metafile's drawing links to something other than an inline PNG");
                // Widened to 64 bits before multiplying: 65536 x 65536 would already overflow an
                // int.
                pixels += qint64(size.width()) * size.height();
                if (size.width() > limits.maxSide || size.height() > limits.maxSide ||
                    pixels > limits.maxPixels)
                    return QStringLiteral("the metafile holds a bitmap of %1 x %2 pixels, refused")
                        .arg(size.width())
                        .arg(size.height());
            }
            break;
        default: break;
        }
    }
    // A syntax error or a premature end also ends the loop, so it has to be told from a normal
    // finish here.
    if (xml.hasError())
        return QStringLiteral("the metafile's drawing could not be read");
    return {};
}

} // namespace

bool MetafileDecoder::IsWmf(const QByteArray& bytes)
{
    // The plain header is nine 16-bit words, 18 bytes; a placeable file puts 22 bytes in front of
    // it, hence the 40 asked for below.
    if (bytes.size() < 18)
        return false;
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
    if (qFromLittleEndian<quint32>(p) == 0x9AC6CDD7u)
        return bytes.size() >= 22 + 18;
    const quint16 type = qFromLittleEndian<quint16>(p);
    const quint16 headerWords = qFromLittleEndian<quint16>(p + 2);
    return (type == 1 || type == 2) && headerWords == 9;
}

bool MetafileDecoder::IsEmf(const QByteArray& bytes)
{
    // 88 bytes is the smallest EMF header, so reading the signature at offsets 40 to 43 stays
    // inside the data.
    if (bytes.size() < 88)
        return false;
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
    return qFromLittleEndian<quint32>(p) == 1 && std::memcmp(p + 40, " EMF", 4) == 0;
}

QByteArray MetafileDecoder::WmfToSvg(const QByteArray& wmf, QSizeF* naturalSize, QString* error,
                                     const CancelCheck& cancel, const Limits& limits)
{
    if (wmf.size() > limits.maxBytes)
        return refuse<QByteArray>(error, QStringLiteral("metafile of %1 bytes, refused").arg(wmf.size()));
    if (!IsWmf(wmf))
        return refuse<QByteArray>(error, QStringLiteral("not a Windows metafile"));

    // The limits are signed here and unsigned on the wire; a negative one becomes 0 instead of
    // wrapping to a huge allowance.
    const std::string head = MetafileWire::RequestHead(quint64(std::max<qint64>(limits.maxSvgBytes, 0)),
                                                       quint32(std::max(limits.maxSide, 0)));
    QByteArray request;
    request.reserve(qsizetype(head.size()) + wmf.size());
    request.append(head.data(), qsizetype(head.size()));
    request.append(wmf);
    DecoderProcess::Limits run;
    run.memoryBytes = limits.playerMemoryBytes;
    run.timeoutMs = limits.timeoutMs;
    // The reply carries a 20-byte head before the drawing, so a drawing of exactly maxSvgBytes
    // still fits.
    run.maxReplyBytes = limits.maxSvgBytes + qint64(MetafileWire::kReplyHead);
    const DecoderProcess::Result result = DecoderProcess::Run("wmf", request, run, cancel);
    switch (result.outcome) {
    case DecoderProcess::Outcome::Replied: break;
    case DecoderProcess::Outcome::Stopped:
        return refuse<QByteArray>(error, QStringLiteral("metafile playing stopped"));
    case DecoderProcess::Outcome::TimedOut:
        return refuse<QByteArray>(
            error, QStringLiteral("metafile not played within %1 ms, refused").arg(limits.timeoutMs));
    default:
        return refuse<QByteArray>(error,
                                  QStringLiteral("the metafile cannot be read: %1")
                                      .arg(DecoderProcess::Describe(result, kReader, limits.timeoutMs)));
    }
    return SvgFromReply(result.reply, naturalSize, error, limits);
}

QByteArray MetafileDecoder::SvgFromReply(const QByteArray& bytes, QSizeF* naturalSize, QString* error,
                                         const Limits& limits)
{
    // ParseReply leaves reply.svg pointing into bytes, so the drawing is copied into a QByteArray
    // of its own before it is returned.
    MetafileWire::Reply reply;
    if (!MetafileWire::ParseReply(std::string_view(bytes.constData(), size_t(bytes.size())), reply))
        return refuse<QByteArray>(
            error, QStringLiteral("the metafile cannot be read: %1 gave a malformed answer").arg(kReader));
    using MetafileWire::Status;
    // No default is needed: ParseReply has already refused values above Status::Last, and each
    // status but Ok returns.
    switch (reply.status) {
    case Status::Ok: break;
    case Status::BadRequest:
        return refuse<QByteArray>(error, QStringLiteral("%1 did not understand its request").arg(kReader));
    case Status::NoPlayer:
        return refuse<QByteArray>(error, QStringLiteral("the metafile player could not start"));
    case Status::Damaged:
        return refuse<QByteArray>(error, QStringLiteral("damaged metafile (error %1)").arg(reply.detail));
    case Status::SizeRefused:
        return refuse<QByteArray>(
            error, QStringLiteral("metafile of %1 x %2 pixels, refused").arg(reply.width).arg(reply.height));
    case Status::SvgTooLarge:
        return refuse<QByteArray>(
            error, QStringLiteral("metafile drawing larger than %1 bytes, refused").arg(limits.maxSvgBytes));
    case Status::OutOfMemory:
        return refuse<QByteArray>(
            error, QStringLiteral("the metafile needs more memory than %1 may use, refused").arg(kReader));
    }
    // An Ok status does not settle it: the sides and the length are compared again with the
    // caller's limits. With maxSide 8192, a width of 8193 is refused as malformed.
    if (reply.width == 0 || reply.height == 0 || reply.width > quint32(std::max(limits.maxSide, 0)) ||
        reply.height > quint32(std::max(limits.maxSide, 0)) || reply.svg.empty() ||
        qint64(reply.svg.size()) > limits.maxSvgBytes)
        return refuse<QByteArray>(
            error, QStringLiteral("the metafile cannot be read: %1 gave a malformed answer").arg(kReader));
    QByteArray svg(reply.svg.data(), qsizetype(reply.svg.size()));
    const QString why = checkSvg(svg, limits);
    if (!why.isEmpty())
        return refuse<QByteArray>(error, why);
    // Written only after the checks, so a refused drawing leaves the caller's value as it was.
    if (naturalSize)
        *naturalSize = QSizeF(reply.width, reply.height);
    return svg;
}

QImage MetafileDecoder::RenderWmf(const QByteArray& wmf, QSize size, QString* error,
                                  const CancelCheck& cancel, const Limits& limits)
{
    QSizeF natural;
    const QByteArray svg = WmfToSvg(wmf, &natural, error, cancel, limits);
    // Empty can only mean failure, since SvgFromReply refuses an empty drawing; the reason is
    // already in error.
    if (svg.isEmpty())
        return {};
    // QSize counts as empty when either side is zero or less, so 300 x 0 takes both sides from the
    // drawing, not just the height.
    if (size.isEmpty())
        size = QSize(std::max(1, int(std::lround(natural.width()))),
                     std::max(1, int(std::lround(natural.height()))));
    // Comes after the natural size is filled in, so it covers both cases. By default 8192 x 8192
    // is exactly the 67,108,864 pixels allowed.
    if (size.width() > limits.maxSide || size.height() > limits.maxSide ||
        qint64(size.width()) * size.height() > limits.maxPixels)
        return refuse<QImage>(error, QStringLiteral("metafile picture of %1 x %2 pixels, refused")
                                         .arg(size.width())
                                         .arg(size.height()));
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return refuse<QImage>(error, QStringLiteral("the metafile's drawing could not be read"));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return refuse<QImage>(error, QStringLiteral("no memory for the metafile picture"));
    // A new QImage holds uninitialized pixels, which would show wherever the drawing leaves gaps.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    return image;
}

QImage MetafileDecoder::RenderEmf(const QByteArray& emf, QString* error, const Limits& limits)
{
    // RenderEmfs passes over a bad entry and then gives one general reason, so size and type are
    // tested here first to name the right one.
    if (emf.size() > limits.maxBytes)
        return refuse<QImage>(error, QStringLiteral("metafile of %1 bytes, refused").arg(emf.size()));
    if (!IsEmf(emf))
        return refuse<QImage>(error, QStringLiteral("not an enhanced metafile"));
    QString why;
    const std::vector<QImage> images = RenderEmfs({emf}, &why, limits);
    // The text in why stays empty when the conversion worked but the resulting PNG gave no image,
    // hence the fallback.
    if (images.empty() || images.front().isNull())
        return refuse<QImage>(error,
                              why.isEmpty() ? QStringLiteral("converted metafile picture refused") : why);
    return images.front();
}

std::vector<QImage> MetafileDecoder::RenderEmfs(const std::vector<QByteArray>& emfs, QString* error,
                                                const Limits& limits)
{
    // Starts as one null image per input, so an early return still matches emfs in length and
    // order.
    std::vector<QImage> images(emfs.size());
    if (emfs.empty())
        return images;
    if (WordDocConverter::program().isEmpty()) {
        refuse<int>(error, QStringLiteral("no converter for enhanced metafiles is installed"));
        return images;
    }
    // The folder is deleted when this goes out of scope, so it must live until the converter is
    // done with the inputs.
    QTemporaryDir work;
    if (!work.isValid()) {
        refuse<int>(error, QStringLiteral("no temporary folder"));
        return images;
    }
    // Only the metafiles that pass go to the converter, each under its own number.
    QStringList inputs;
    // Maps converter order back to caller order: if the second of three metafiles is skipped, this
    // holds 0 and 2, and pngs[1] lands in images[2].
    std::vector<size_t> which;
    for (size_t i = 0; i < emfs.size(); ++i) {
        if (emfs[i].size() > limits.maxBytes || !IsEmf(emfs[i]))
            continue;
        const QString input = work.filePath(QStringLiteral("picture-%1.emf").arg(i));
        QFile file(input);
        // The flush forces buffered bytes out, so that a full disk shows here; one failed write
        // abandons the whole batch.
        if (!file.open(QIODevice::WriteOnly) || file.write(emfs[i]) != emfs[i].size() || !file.flush()) {
            refuse<int>(error, QStringLiteral("the metafile could not be written for conversion"));
            return images;
        }
        inputs << input;
        which.push_back(i);
    }
    if (inputs.isEmpty()) {
        refuse<int>(error, QStringLiteral("not an enhanced metafile"));
        return images;
    }
    std::vector<QByteArray> pngs;
    if (WordDocConverter::ConvertFiles(inputs, QStringLiteral("png"), &pngs, limits.maxSvgBytes) != 0) {
        refuse<int>(error, QStringLiteral("the enhanced metafile could not be converted"));
        return images;
    }
    for (size_t k = 0; k < which.size(); ++k) {
        CPictureDecoder::Frames frames(pngs[k], QStringLiteral("converted metafile"));
        // The size is tested first, so that an oversized picture is skipped before Next is called
        // for it.
        const QSize size = frames.Size();
        if (!size.isValid() || size.width() > limits.maxSide || size.height() > limits.maxSide ||
            qint64(size.width()) * size.height() > limits.maxPixels)
            continue; // refused: stays null
        images[which[k]] = frames.Next();
    }
    return images;
}
