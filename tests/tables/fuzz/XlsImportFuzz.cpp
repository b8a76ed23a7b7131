// Feeds arbitrary bytes to the .xls import. As a workbook file they go through the decoder
// process, which may crash, run out of its memory or time: the import must end with a sheet
// that holds together or a reason, never a fault of its own. The same bytes are also read as
// if the decoder process had answered them, which the import checks cell by cell.
#include "tables/XlsSheetReader.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

QString g_path;

void Check(bool read, const CSheetData& sheet, const QString& error)
{
    const bool holds = read ? sheet.texts.size() == size_t(sheet.rows) * size_t(sheet.cols) &&
                                  sheet.rows >= 0 && sheet.cols >= 0 && sheet.rows <= sheet.sheetRows &&
                                  sheet.cols <= sheet.sheetCols
                            : !error.isEmpty() && sheet.texts.empty();
    if (!holds) {
        std::fprintf(stderr, "an import gave a sheet that does not hold together, or no reason\n");
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication* app = new QCoreApplication(*argc, *argv);
    static QTemporaryDir* dir = new QTemporaryDir;
    (void)app;
    g_path = dir->filePath(QStringLiteral("input.xls"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QFile file(g_path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
    file.close();

    CXlsSheetReader reader;
    CSheetReader::Limits limits;
    limits.decoderTimeoutMs = 2000;
    reader.SetLimits(limits);
    CSheetData sheet;
    QString error;
    const bool read = reader.Read(g_path, sheet, &error);
    Check(read, sheet, error);

    error.clear();
    Check(reader.TakeReply(bytes, sheet, &error), sheet, error);
    return 0;
}
