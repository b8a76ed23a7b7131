// Feeds arbitrary bytes to the RTF reader. What it reads must write back to RTF that it
// reads again, and must lay out into pages.
#include "richtext/RtfPaginator.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"

#include <QGuiApplication>
#include <QTextDocument>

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
    const QByteArray rtf(reinterpret_cast<const char*>(data), qsizetype(size));
    QTextDocument doc;
    RtfReader reader;
    if (!reader.read(rtf, &doc))
        return 0;

    const QByteArray written = RtfWriter().write(&doc);
    QTextDocument again;
    RtfReader second;
    if (!second.read(written, &again)) {
        std::fprintf(stderr, "written RTF does not read back: %s\n%s\n", qPrintable(second.errorString()),
                     written.constData());
        std::abort();
    }

    RtfPaginator paginator(&doc, QSize(64, 32), QMargins());
    paginator.measure();
    return 0;
}
