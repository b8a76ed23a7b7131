// Feeds arbitrary bytes to the metafile pictures. As a metafile they go through the decoder
// process, which may crash, run out of its memory or time: the caller must end with a picture
// of the size asked for or a reason, never a fault of its own. The same bytes are also read as
// if the decoder process had answered them, which the caller checks before drawing anything.
#include "richtext/MetafileDecoder.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication* app = new QGuiApplication(*argc, *argv);
    (void)app;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    MetafileDecoder::Limits limits;
    limits.timeoutMs = 2000;
    QString error;
    const QSize size64x32(64, 32);
    const QImage image = MetafileDecoder::RenderWmf(bytes, size64x32, &error, {}, limits);
    if (image.isNull() ? error.isEmpty() : image.size() != size64x32) {
        std::fprintf(stderr, "a metafile gave neither a picture nor a reason\n");
        std::abort();
    }

    QSizeF natural;
    const QByteArray svg = MetafileDecoder::SvgFromReply(bytes, &natural, &error, limits);
    if (svg.isEmpty() ? error.isEmpty() : natural.isEmpty()) {
        std::fprintf(stderr, "an answer gave neither a drawing nor a reason\n");
        std::abort();
    }
    return 0;
}
