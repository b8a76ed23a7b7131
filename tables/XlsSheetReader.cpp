#include "tables/XlsSheetReader.h"

#include "tables/NumberFormat.h"

#include <QFile>
#include <QFileInfo>
#include <freexl.h>

namespace {

QString FreeXlError(int rc)
{
    switch (rc) {
    case FREEXL_FILE_NOT_FOUND: return QStringLiteral("file not found");
    case FREEXL_INSUFFICIENT_MEMORY: return QStringLiteral("out of memory");
    case FREEXL_INVALID_CFBF_HEADER:
    case FREEXL_CFBF_INVALID_SIGNATURE:
    case FREEXL_CFBF_INVALID_SECTOR_SIZE: return QStringLiteral("not a workbook file (%1)").arg(rc);
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND: return QStringLiteral("no workbook in the file");
    case FREEXL_CRAFTED_FILE: return QStringLiteral("a damaged or crafted file");
    default: return QStringLiteral("damaged workbook (error %1)").arg(rc);
    }
}

struct Handle
{
    const void* h = nullptr;
    ~Handle()
    {
        if (h)
            freexl_close(h);
    }
};

} // namespace

bool CXlsSheetReader::Read(const QString& path, CSheetData& sheet, QString* error)
{
    sheet = CSheetData();
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        sheet = CSheetData();
        return false;
    };
    const QFileInfo info(path);
    if (!info.isFile())
        return fail(QStringLiteral("file not found"));
    if (info.size() > m_limits.fileBytes)
        return fail(QStringLiteral("%1 bytes").arg(info.size()));

    Handle xls;
    const QByteArray local = QFile::encodeName(path);
    int rc = freexl_open(local.constData(), &xls.h);
    if (rc != FREEXL_OK)
        return fail(FreeXlError(rc));
    unsigned int info32 = 0;
    rc = freexl_get_info(xls.h, FREEXL_BIFF_PASSWORD, &info32);
    if (rc != FREEXL_OK)
        return fail(FreeXlError(rc));
    if (info32 == FREEXL_BIFF_OBFUSCATED)
        return fail(QStringLiteral("the workbook is protected by a password"));
    unsigned int sheets = 0;
    rc = freexl_get_info(xls.h, FREEXL_BIFF_SHEET_COUNT, &sheets);
    if (rc != FREEXL_OK)
        return fail(FreeXlError(rc));
    if (sheets == 0)
        return fail(QStringLiteral("the workbook has no sheet"));
    rc = freexl_select_active_worksheet(xls.h, 0);
    if (rc != FREEXL_OK)
        return fail(FreeXlError(rc));
    unsigned int rows = 0;
    unsigned short cols = 0;
    rc = freexl_worksheet_dimensions(xls.h, &rows, &cols);
    if (rc != FREEXL_OK)
        return fail(FreeXlError(rc));

    // The cells looked at are capped; a sheet whose dimensions reach further is cut.
    bool cut = false;
    unsigned int scanRows = rows;
    if (cols > 0 && qint64(rows) * cols > m_limits.scanCells) {
        scanRows = unsigned(m_limits.scanCells / cols);
        cut = true;
    }
    std::vector<Cell> cells;
    for (unsigned int r = 0; r < scanRows; ++r) {
        for (unsigned short c = 0; c < cols; ++c) {
            FreeXL_CellValue v;
            rc = freexl_get_cell_value(xls.h, r, c, &v);
            if (rc != FREEXL_OK)
                return fail(FreeXlError(rc));
            QString text;
            switch (v.type) {
            case FREEXL_CELL_INT: text = QString::number(v.value.int_value); break;
            case FREEXL_CELL_DOUBLE: text = CNumberFormat::General(v.value.double_value); break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                if (v.value.text_value)
                    text = QString::fromUtf8(v.value.text_value);
                break;
            default: break; // empty
            }
            if (!text.isEmpty())
                cells.push_back({int(r), int(c), text});
        }
    }
    Collect(cells, sheet);
    sheet.cut = sheet.cut || cut;
    return true;
}
