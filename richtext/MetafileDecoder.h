#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <functional>
#include <vector>

// What one metafile may take.
struct MetafileLimits
{
    qint64 maxBytes = qint64(32) << 20;           // the metafile
    qint64 maxSvgBytes = qint64(64) << 20;        // what it plays into
    int maxSide = 8192;                           // drawn picture, pixels
    qint64 maxPixels = qint64(64) << 20;          // drawn picture, pixels
    int timeoutMs = 5000;                         // playing one metafile
    qint64 playerMemoryBytes = qint64(256) << 20; // address space of the process that plays it
};

// Decodes Windows metafiles for picture areas and RTF pictures. A WMF is played into SVG by
// libwmf in a decoder process of its own (DecoderProcess), limited in memory and processor
// time and killed at the deadline or the caller's stop request, so a metafile that crashes
// the player or makes it run away is a refused picture and no more; the SVG it hands back is
// checked (well-formed, no entity declarations, only inline PNG images within the pixel
// limits) and drawn here with Qt's renderer. An EMF goes through the word processor's
// converter when one is installed. Bounded like the other pictures: the input's size, the
// SVG's size, the drawn pixels, the deadline and the stop request.
class MetafileDecoder
{
public:
    using Limits = MetafileLimits;
    using CancelCheck = std::function<bool()>;

    // Placeable (key 0x9AC6CDD7) or plain (memory or disk type, nine-word header) WMF.
    static bool IsWmf(const QByteArray& bytes);
    // EMF: the header record (type 1) with the " EMF" signature at offset 40.
    static bool IsEmf(const QByteArray& bytes);

    // The WMF played into SVG, with its natural size in pixels at 96 per inch. Empty, with
    // the reason in `error` (when given), when it is refused or cannot be played.
    static QByteArray WmfToSvg(const QByteArray& wmf, QSizeF* naturalSize, QString* error = nullptr,
                               const CancelCheck& cancel = {}, const Limits& limits = Limits());

    // The WMF drawn over a transparent image of `size` (its natural size when `size` is
    // empty). Null, with the reason, when it is refused or cannot be played.
    static QImage RenderWmf(const QByteArray& wmf, QSize size, QString* error = nullptr,
                            const CancelCheck& cancel = {}, const Limits& limits = Limits());

    // The decoder process's reply read as the drawing, with the same result as WmfToSvg.
    // Everything in it is checked: the process may have been led astray by the metafile.
    static QByteArray SvgFromReply(const QByteArray& reply, QSizeF* naturalSize, QString* error,
                                   const Limits& limits = Limits());

    // The EMF as a picture through the word processor's converter; null, with the reason,
    // when no converter is installed or the conversion fails.
    static QImage RenderEmf(const QByteArray& emf, QString* error = nullptr, const Limits& limits = Limits());
    // Several EMFs through one run of the converter: the pictures in order, each null when it
    // is refused or was not converted. `error` (when given) receives the reason when none
    // could be converted.
    static std::vector<QImage> RenderEmfs(const std::vector<QByteArray>& emfs, QString* error = nullptr,
                                          const Limits& limits = Limits());
};
