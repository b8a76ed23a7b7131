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
    qint64 maxBytes = qint64(32) << 20;    // the metafile
    qint64 maxSvgBytes = qint64(64) << 20; // what it plays into
    int maxSide = 8192;                    // drawn picture, pixels
    qint64 maxPixels = qint64(64) << 20;   // drawn picture, pixels
    int timeoutMs = 5000;                  // playing and drawing one metafile
};

// Decodes Windows metafiles for picture areas and RTF pictures. A WMF is played into SVG by
// libwmf and the SVG drawn with Qt's renderer; an EMF goes through the word processor's
// converter when one is installed. Bounded like the other pictures: the input's size, the
// SVG's size, the drawn pixels, a deadline and the caller's stop request, checked while
// the metafile plays. libwmf is not known to be reentrant, so one metafile plays at a time.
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

    // The EMF as a picture through the word processor's converter; null, with the reason,
    // when no converter is installed or the conversion fails.
    static QImage RenderEmf(const QByteArray& emf, QString* error = nullptr, const Limits& limits = Limits());
    // Several EMFs through one run of the converter: the pictures in order, each null when it
    // is refused or was not converted. `error` (when given) receives the reason when none
    // could be converted.
    static std::vector<QImage> RenderEmfs(const std::vector<QByteArray>& emfs, QString* error = nullptr,
                                          const Limits& limits = Limits());
};
