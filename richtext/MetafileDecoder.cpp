#include "MetafileDecoder.h"

#include "PictureDecoder.h"
#include "WordDocConverter.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QMutex>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QtEndian>

#include <libwmf/api.h>
#include <libwmf/svg.h>

#include <cmath>
#include <cstring>

namespace {

QMutex g_playMutex;

template <typename T>
T refuse(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return T();
}

// What libwmf writes goes into a byte array that stops growing at its cap.
struct SvgSink
{
    QByteArray bytes;
    qint64 cap = 0;
    bool overflow = false;
};

int sinkPuts(char* text, void* context)
{
    auto* sink = static_cast<SvgSink*>(context);
    const qint64 n = qint64(std::strlen(text));
    if (sink->overflow || sink->bytes.size() + n > sink->cap) {
        sink->overflow = true;
        return EOF;
    }
    sink->bytes.append(text, n);
    return 0;
}

int sinkReset(void* context)
{
    static_cast<SvgSink*>(context)->bytes.clear();
    return 0;
}

// Asked by the player as it goes: a passed deadline or a stop request ends the play.
struct PlayWatch
{
    QElapsedTimer timer;
    int timeoutMs = 0;
    const MetafileDecoder::CancelCheck* cancel = nullptr;
    bool timedOut = false;
    bool cancelled = false;
};

int playStatus(void* context, float)
{
    auto* watch = static_cast<PlayWatch*>(context);
    if (*watch->cancel && (*watch->cancel)())
        watch->cancelled = true;
    else if (watch->timer.elapsed() >= watch->timeoutMs)
        watch->timedOut = true;
    return watch->cancelled || watch->timedOut ? 1 : 0;
}

} // namespace

bool MetafileDecoder::IsWmf(const QByteArray& bytes)
{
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

    QMutexLocker lock(&g_playMutex);
    wmfAPI_Options options;
    std::memset(&options, 0, sizeof options);
    options.function = wmf_svg_function;
    wmfAPI* api = nullptr;
    const unsigned long flags =
        WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
    if (wmf_api_create(&api, flags, &options) != wmf_E_None) {
        if (api)
            wmf_api_destroy(api);
        return refuse<QByteArray>(error, QStringLiteral("the metafile player could not start"));
    }

    PlayWatch watch;
    watch.timer.start();
    watch.timeoutMs = limits.timeoutMs;
    watch.cancel = &cancel;
    wmf_status_function(api, &watch, playStatus);

    // libwmf reads the buffer only; it takes a non-const pointer.
    QByteArray input = wmf;
    SvgSink sink;
    sink.cap = limits.maxSvgBytes;
    wmfStream stream{&sink, sinkPuts, sinkReset};
    wmfD_Rect bbox{};
    unsigned int width = 0, height = 0;
    wmf_error_t err = wmf_mem_open(api, reinterpret_cast<unsigned char*>(input.data()), long(input.size()));
    if (err == wmf_E_None)
        err = wmf_scan(api, 0, &bbox);
    if (err == wmf_E_None)
        err = wmf_display_size(api, &width, &height, 96, 96);
    if (err == wmf_E_None &&
        (width == 0 || height == 0 || width > unsigned(limits.maxSide) || height > unsigned(limits.maxSide)))
        err = wmf_E_BadFormat;
    if (err == wmf_E_None) {
        wmf_svg_t* device = WMF_SVG_GetData(api);
        device->out = &stream;
        device->Description = const_cast<char*>("metafile");
        device->bbox = bbox;
        device->width = width;
        device->height = height;
        device->flags |= WMF_SVG_INLINE_IMAGES;
        err = wmf_play(api, 0, &bbox);
        device->out = nullptr;
    }
    wmf_mem_close(api);
    wmf_api_destroy(api);

    if (watch.cancelled)
        return refuse<QByteArray>(error, QStringLiteral("metafile playing stopped"));
    if (watch.timedOut)
        return refuse<QByteArray>(
            error, QStringLiteral("metafile not played within %1 ms, refused").arg(limits.timeoutMs));
    if (sink.overflow)
        return refuse<QByteArray>(
            error, QStringLiteral("metafile drawing larger than %1 bytes, refused").arg(limits.maxSvgBytes));
    if (err != wmf_E_None || sink.bytes.isEmpty())
        return refuse<QByteArray>(error, QStringLiteral("damaged metafile (error %1)").arg(int(err)));
    if (naturalSize)
        *naturalSize = QSizeF(width, height);
    return sink.bytes;
}

QImage MetafileDecoder::RenderWmf(const QByteArray& wmf, QSize size, QString* error,
                                  const CancelCheck& cancel, const Limits& limits)
{
    QSizeF natural;
    const QByteArray svg = WmfToSvg(wmf, &natural, error, cancel, limits);
    if (svg.isEmpty())
        return {};
    if (size.isEmpty())
        size = QSize(std::max(1, int(std::lround(natural.width()))),
                     std::max(1, int(std::lround(natural.height()))));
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
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    return image;
}

QImage MetafileDecoder::RenderEmf(const QByteArray& emf, QString* error, const Limits& limits)
{
    if (emf.size() > limits.maxBytes)
        return refuse<QImage>(error, QStringLiteral("metafile of %1 bytes, refused").arg(emf.size()));
    if (!IsEmf(emf))
        return refuse<QImage>(error, QStringLiteral("not an enhanced metafile"));
    QString why;
    const std::vector<QImage> images = RenderEmfs({emf}, &why, limits);
    if (images.empty() || images.front().isNull())
        return refuse<QImage>(error,
                              why.isEmpty() ? QStringLiteral("converted metafile picture refused") : why);
    return images.front();
}

std::vector<QImage> MetafileDecoder::RenderEmfs(const std::vector<QByteArray>& emfs, QString* error,
                                                const Limits& limits)
{
    std::vector<QImage> images(emfs.size());
    if (emfs.empty())
        return images;
    if (WordDocConverter::program().isEmpty()) {
        refuse<int>(error, QStringLiteral("no converter for enhanced metafiles is installed"));
        return images;
    }
    QTemporaryDir work;
    if (!work.isValid()) {
        refuse<int>(error, QStringLiteral("no temporary folder"));
        return images;
    }
    // Only the metafiles that pass go to the converter, each under its own number.
    QStringList inputs;
    std::vector<size_t> which;
    for (size_t i = 0; i < emfs.size(); ++i) {
        if (emfs[i].size() > limits.maxBytes || !IsEmf(emfs[i]))
            continue;
        const QString input = work.filePath(QStringLiteral("picture-%1.emf").arg(i));
        QFile file(input);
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
        const QSize size = frames.Size();
        if (!size.isValid() || size.width() > limits.maxSide || size.height() > limits.maxSide ||
            qint64(size.width()) * size.height() > limits.maxPixels)
            continue; // refused: stays null
        images[which[k]] = frames.Next();
    }
    return images;
}
