/*
 * Reads an .xls by sending a request to a separate decoder process and rebuilding the sheet from
 * its reply. Read checks the file, encodes path and limits, and runs the process; TakeReply parses
 * the answer, maps refusals to messages and places the cells. Both clear the sheet on failure, so
 * a caller never sees one half filled.
 */
#include "tables/XlsSheetReader.h"

#include "platform/DecoderProcess.h"
#include "tables/NumberFormat.h"
#include "tables/XlsWire.h"

#include <QFile>
#include <QFileInfo>
#include <climits>

namespace {

const QString kReader = QStringLiteral("the workbook reader");

// Rows and columns a worksheet can have at most (the library's own types).
constexpr qint64 kMaxRow = INT_MAX / 2;
constexpr qint64 kMaxCol = 65535;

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

    XlsWire::Request r;
    // Negative limits are raised before the unsigned casts, where -1 would become a huge
    // allowance. The import limits start at 1, which matches the smallest window ImportWindow
    // gives for a range with cells.
    r.scanCells = quint64(std::max<qint64>(m_limits.scanCells, 0));
    r.importRows = quint32(std::max(m_limits.importRows, 1));
    r.importCols = quint32(std::max(m_limits.importCols, 1));
    r.importCells = quint64(std::max<qint64>(m_limits.importCells, 1));
    r.maxReplyBytes = quint64(std::max<qint64>(m_limits.decoderReplyBytes, 0));
    // The request's path is only a view into these bytes, so they must live until EncodeRequest
    // has copied them.
    const QByteArray local = QFile::encodeName(info.absoluteFilePath());
    r.path = std::string_view(local.constData(), size_t(local.size()));
    const std::string request = XlsWire::EncodeRequest(r);

    CDecoderProcess::Limits run;
    run.memoryBytes = m_limits.decoderMemoryBytes;
    run.timeoutMs = m_limits.decoderTimeoutMs;
    // decoderReplyBytes covers the cells alone, so the 34 bytes of the head are added on top;
    // otherwise a reply filling its allowance exactly would be too long.
    run.maxReplyBytes = m_limits.decoderReplyBytes + qint64(XlsWire::kReplyHead);
    const CDecoderProcess::Result result =
        CDecoderProcess::Run("xls", QByteArray(request.data(), qsizetype(request.size())), run);
    if (result.outcome != CDecoderProcess::Outcome::Replied)
        return fail(QStringLiteral("the workbook cannot be read: %1")
                        .arg(CDecoderProcess::Describe(result, kReader, run.timeoutMs)));
    return TakeReply(result.reply, sheet, error);
}

// Takes the reply strictly in order: head, status, used range, cells, end of bytes. A mismatch at
// any step refuses the whole reply.
bool CXlsSheetReader::TakeReply(const QByteArray& reply, CSheetData& sheet, QString* error) const
{
    sheet = CSheetData();
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        sheet = CSheetData();
        return false;
    };
    const QString malformed =
        QStringLiteral("the workbook cannot be read: %1 gave a malformed answer").arg(kReader);
    XlsWire::ReplyReader reader(std::string_view(reply.constData(), size_t(reply.size())));
    XlsWire::Status status;
    int32_t detail = 0;
    bool scanCut = false, hasCells = false;
    XlsWire::Range used;
    uint32_t count = 0;
    if (!reader.Head(status, detail, scanCut, hasCells, used, count))
        return fail(malformed);
    using XlsWire::Status;
    // Head has already refused values above Status::Last, so each status that gets here has a
    // case, and only Ok goes on.
    switch (status) {
    case Status::Ok: break;
    case Status::BadRequest: return fail(QStringLiteral("%1 did not understand its request").arg(kReader));
    case Status::NotFound: return fail(QStringLiteral("file not found"));
    case Status::NotWorkbook: return fail(QStringLiteral("not a workbook file (%1)").arg(detail));
    case Status::NoWorkbook: return fail(QStringLiteral("no workbook in the file"));
    case Status::Crafted: return fail(QStringLiteral("a damaged or crafted file"));
    case Status::OutOfMemory:
        return fail(QStringLiteral("the workbook needs more memory than %1 may use").arg(kReader));
    case Status::Damaged: return fail(QStringLiteral("damaged workbook (error %1)").arg(detail));
    case Status::Protected: return fail(QStringLiteral("the workbook is protected by a password"));
    case Status::NoSheet: return fail(QStringLiteral("the workbook has no sheet"));
    case Status::TooLarge:
        return fail(
            QStringLiteral("the workbook's cells are larger than %1 bytes").arg(m_limits.decoderReplyBytes));
    }
    // A sheet without cells is a success with an empty result, provided the reply announces no
    // cells and ends after its head. The cut flag is still passed on, since the scan may have
    // stopped before reaching a cell.
    if (!hasCells) {
        if (count != 0 || !reader.AtEnd())
            return fail(malformed);
        sheet.cut = scanCut;
        return true;
    }
    // The bounds arrive as 32-bit unsigned values and can exceed an int. This check must come
    // before Place, as it keeps the casts to int and the last - first + 1 there from overflowing.
    if (used.firstRow > used.lastRow || used.firstCol > used.lastCol || used.lastRow > kMaxRow ||
        used.lastCol > kMaxCol)
        return fail(malformed);
    // The allocation follows the used range and the import limits, not the reply's count.
    Place(int(used.firstRow), int(used.firstCol), int(used.lastRow), int(used.lastCol), sheet);
    // An overstated count does no more than run out of bytes, because each cell that parses uses
    // up some of the reply and Next fails at the end.
    for (uint32_t i = 0; i < count; ++i) {
        XlsWire::ReplyReader::Cell c;
        if (!reader.Next(c))
            return fail(malformed);
        // The subtraction is done in 64 bits, so a row above the used range turns negative instead
        // of wrapping. With firstRow 5, row 7 lands in row 2 and row 4 gives -1, which is refused.
        const qint64 r = c.row - used.firstRow, col = c.col - used.firstCol;
        if (r < 0 || col < 0 || r >= sheet.rows || col >= sheet.cols)
            return fail(malformed);
        QString& text = sheet.texts[size_t(r) * size_t(sheet.cols) + size_t(col)];
        switch (c.type) {
        case XlsWire::CellType::Int: text = QString::number(c.integer); break;
        case XlsWire::CellType::Double: text = CNumberFormat::General(c.number); break;
        case XlsWire::CellType::Text:
            // fromUtf8 makes a copy, which is needed because c.text only points into the reply.
            text = QString::fromUtf8(c.text.data(), qsizetype(c.text.size()));
            break;
        }
    }
    if (!reader.AtEnd())
        return fail(malformed);
    // Place has set cut for the import limits; a scan that stopped early counts as a cut too, even
    // when the window holds the entire used range.
    sheet.cut = sheet.cut || scanCut;
    return true;
}
