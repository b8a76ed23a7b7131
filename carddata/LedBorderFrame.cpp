/*
 * Writes a border as card data: the settings as single bytes, then one picture in its four quarter
 * turns, each strip led by its size. WriteBuiltin and WriteCustom share WriteSettings and
 * WriteStrip, so both give the same layout; they differ in where the pixels come from and which
 * source kind the packer is told. Write results are not checked here, because a failed
 * CLedCardBuffer refuses later appends and keeps its status for the caller.
 */
#include "carddata/LedBorderFrame.h"

#include "carddata/ContentFile.h"
#include "carddata/LedCardBuffer.h"
#include "carddata/LedPixelPacker.h"
#include "richtext/PictureDecoder.h"

#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <mutex>

// The tiles are compiled into this static library; register them once before use.
static void InitBorderTiles()
{
    static std::once_flag once;
    // Q_INIT_RESOURCE must not be used inside a namespace, so this function has to stay outside
    // the one below.
    std::call_once(once, [] { Q_INIT_RESOURCE(korv_border_tiles); });
}

namespace {

void WriteSettings(CLedCardBuffer& buf, const CLedBorderFrame::Settings& s)
{
    buf.PutU8(s.colorCode);
    buf.PutU8(s.speed);
    buf.PutU8(s.mode);
    buf.PutU8(s.direction);
}

void WriteStrip(CLedCardBuffer& buf, const QImage& image, int width, int height,
                CLedPixelPacker::Source source, const CLedBorderFrame::Settings& s)
{
    // Each size has a single byte, so a side above 255 would lose its high bits: 256 is written as
    // 0.
    buf.PutU8(width);
    buf.PutU8(height);
    CLedPixelPacker::Pack(source, image, buf, 0, width, height, s.colorMode, s.colorSwap, s.align, s.series);
}

} // namespace

QImage CLedBorderFrame::Tile(int bitmapId)
{
    InitBorderTiles();
    QImage tile(QStringLiteral(":/borders/%1.png").arg(bitmapId));
    if (tile.isNull())
        return tile;
    return tile.convertToFormat(QImage::Format_ARGB32);
}

QImage CLedBorderFrame::Turned(const QImage& image, int quarterTurns)
{
    // The second remainder brings negative turns into 0 to 3: -1 gives (-1 + 4) % 4 = 3, a turn of
    // 270 degrees.
    const int q = ((quarterTurns % 4) + 4) % 4;
    if (q == 0 || image.isNull())
        return image;
    return image.transformed(QTransform().rotate(90.0 * q));
}

void CLedBorderFrame::WriteBuiltin(CLedCardBuffer& buf, const QImage& tile, int length, int thickness,
                                   const Settings& settings)
{
    WriteSettings(buf, settings);
    for (int q = 0; q < 4; ++q) {
        const bool side = q % 2 == 1;
        WriteStrip(buf, Turned(tile, q), side ? thickness : length, side ? length : thickness,
                   CLedPixelPacker::SourceImage, settings);
    }
}

QImage CLedBorderFrame::LoadCustomPicture(const QString& path, QString* error,
                                          const std::function<bool()>& stop)
{
    // Only a regular file is read (a name from the project that points at a FIFO or a device
    // must not hang anything), and decoded by its content within the decoder's bounds.
    QByteArray bytes;
    QString why;
    // An empty path returns null with an empty reason, since nothing was read that could fail.
    if (path.isEmpty() || !CContentFile::ReadRegular(path, &bytes, &why)) {
        if (error)
            *error = why;
        return QImage();
    }
    return CPictureDecoder::Decode(bytes, path, error, stop);
}

void CLedBorderFrame::WriteCustom(CLedCardBuffer& buf, const QString& picturePath, int thickness,
                                  const Settings& settings)
{
    constexpr int kLength = 32;
    WriteSettings(buf, settings);
    const QImage picture = LoadCustomPicture(picturePath, nullptr, [&buf] { return buf.CheckCancel(); });
    // One drawing surface for the four strips, dark to start with.
    const int side = std::max(kLength, thickness);
    // Square, so that lying and upright strips both fit: thickness 8 gives 32 x 32, thickness 40
    // gives 40 x 40. It is packed even without a picture, which keeps the strip sizes.
    QImage canvas(side, side, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    for (int q = 0; q < 4; ++q) {
        if (buf.CheckCancel())
            return;
        const bool turnedSide = q % 2 == 1;
        const int w = turnedSide ? thickness : kLength;
        const int h = turnedSide ? kLength : thickness;
        if (!picture.isNull() && w > 0 && h > 0) {
            QPainter painter(&canvas);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(QRect(0, 0, w, h), Turned(picture, q));
        }
        WriteStrip(buf, canvas, w, h, CLedPixelPacker::SourceBorder, settings);
    }
}
