// The table file (".grid") of CGridCtrl: writing, reading and the atomic save.
#include "platform/Archive.h"
#include "tables/GridCtrl.h"

#include "platform/AtomicFile.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"

#include <QFile>
#include <algorithm>
#include <cstring>

namespace {

// WriteGrid puts this string first and ReadGrid accepts nothing else, so changing it would make
// every existing table file unreadable.
const QString kMagic = QStringLiteral("QVGRID");
const QString kSaveFailed = QStringLiteral("Unable to save grid list");
const QString kLoadFailed = QStringLiteral("Unable to load grid data");
constexpr uint32_t kColumnFormat = 0x15; // DT_CENTER | DT_VCENTER | DT_WORDBREAK

// The file holds the 92 bytes of the font without the project file's trailing int.
void WriteFont(CArchive& ar, const LOGFONTW& lf)
{
    // LogFontToBytes gives the font followed by the record's int; writing just the first
    // kLogFontSize bytes leaves that int out, and ReadFont has to leave it out as well.
    const QByteArray bytes = LogFontToBytes(LogFontRecord{lf, 0});
    ar.Write(bytes.constData(), kLogFontSize);
}

LOGFONTW ReadFont(CArchive& ar)
{
    // The buffer has the full record size because LogFontFromBytes takes a whole record. The file
    // fills only the font part, and the trailing int stays zero.
    QByteArray bytes(kLogFontRecordSize, '\0');
    ar.Read(bytes.data(), kLogFontSize);
    LogFontRecord rec;
    LogFontFromBytes(bytes, rec);
    return rec.lf;
}

int32_t ReadInt(CArchive& ar)
{
    int32_t v = 0;
    ar >> v;
    return v;
}

// Throws the archive's own exception type, so the one catch in LoadGridFile handles a table
// refused here like any other archive error. The user sees kLoadFailed there, not this text.
[[noreturn]] void Refuse(const QString& why)
{
    throw CArchiveException(CArchiveException::badLength, why);
}

// Smallest cell record: an empty string (1 byte), the font and three ints.
constexpr qint64 kMinCellRecord = 1 + kLogFontSize + 12;

} // namespace

// The order of the fields is the file format, and ReadGrid reads them back in the same order.
// Column widths have no block of their own: each stands in row 0 between its cell's text and font.
void CGridCtrl::WriteGrid(CArchive& ar) const
{
    ar << kMagic;
    WriteFont(ar, m_lfTitle);
    ar << int32_t(m_bShowTitle) << int32_t(m_nTitleColor) << int32_t(m_nGridColor) << int32_t(m_nBackColor);
    ar << m_strTitle;
    ar << int32_t(m_nCols) << int32_t(m_nRows);
    for (int r = 0; r < m_nRows; ++r) {
        ar << int32_t(m_arRowHeights[size_t(r)]);
        for (int c = 0; c < m_nCols; ++c) {
            // A missing cell still gets a full record, with empty text, a zeroed font, default
            // colours and format 0, because the reader counts on rows x columns records.
            const CGridCellBase* cell = GetCell(r, c);
            ar << (cell ? cell->GetText() : QString());
            if (r == 0)
                ar << int32_t(m_arColWidths[size_t(c)]);
            const LOGFONTW* lf = cell ? cell->GetFont() : nullptr;
            WriteFont(ar, lf ? *lf : LOGFONTW{});
            ar << uint32_t(cell ? cell->GetTextClr() : CLR_DEFAULT);
            ar << uint32_t(cell ? cell->GetBackClr() : CLR_DEFAULT);
            ar << uint32_t(cell ? cell->GetFormat() : 0);
        }
    }
    // The records as the file held them while they still describe this grid; else the blocks.
    const std::vector<CCellRange> blocks = GetMergedRanges();
    const bool asStored =
        m_storedMerges.rows == m_nRows && m_storedMerges.cols == m_nCols && m_storedMerges.blocks == blocks;
    const std::vector<CCellRange>& records = asStored ? m_storedMerges.records : blocks;
    // The count goes out as it was read, even a negative one: a file with count -1 and no records
    // is saved with -1 again as long as its size and merges are unchanged.
    ar << (asStored ? m_storedMerges.count : int32_t(blocks.size()));
    for (const CCellRange& range : records)
        ar << int32_t(range.minRow) << int32_t(range.minCol) << int32_t(range.maxRow)
           << int32_t(range.maxCol);
}

// Needs an empty grid, since columns and rows are appended to what is there. Returns false on a
// wrong magic before any grid member is changed; damaged data throws and leaves the grid partly
// filled, which is why LoadGridFile reads into a temporary one.
bool CGridCtrl::ReadGrid(CArchive& ar, bool* mergesOverlap)
{
    if (mergesOverlap)
        *mergesOverlap = false;
    QString magic;
    ar >> magic;
    if (magic != kMagic)
        return false;
    m_lfTitle = ReadFont(ar);
    m_bShowTitle = ReadInt(ar);
    m_nTitleColor = ReadInt(ar);
    m_nGridColor = ReadInt(ar);
    m_nBackColor = ReadInt(ar);
    ar >> m_strTitle;
    // A negative count means no entries: the loops below run zero times for it.
    const int32_t cols = std::max(ReadInt(ar), 0);
    const int32_t rows = std::max(ReadInt(ar), 0);
    if (cols > kMaxCols || rows > kMaxRows)
        Refuse(QStringLiteral("table of %1 columns and %2 rows").arg(cols).arg(rows));
    // Every row needs its height and its cell records; the merge count follows.
    const qint64 least =
        qint64(rows) * (4 + qint64(cols) * kMinCellRecord) + (rows > 0 ? 4 * qint64(cols) : 0) + 4;
    // Checked before any cell is created, so a short file cannot ask for a huge table. With 92
    // font bytes a cell takes at least 105: a 2 x 2 table needs 2 * (4 + 2 * 105) + 8 + 4 = 440
    // bytes.
    if (least > ar.BytesLeft())
        Refuse(QStringLiteral("%1 x %2 cells do not fit in the %3 bytes left")
                   .arg(rows)
                   .arg(cols)
                   .arg(ar.BytesLeft()));

    for (int r = 0; r < rows; ++r) {
        // The height comes before the row's cells but is applied after them, because the row is
        // only created while its first cell is read.
        const int32_t height = ReadInt(ar);
        for (int c = 0; c < cols; ++c) {
            QString text;
            ar >> text;
            if (r == 0) {
                // The texts of row 0 create the columns and the column 0 texts of later rows
                // create the rows; the remaining cells then exist and only take their text. The
                // format passed here is replaced by the stored one below.
                if (InsertColumn(text, kColumnFormat, -1) < 0)
                    Refuse(QStringLiteral("column %1 cannot be added").arg(c));
                const int32_t width = ReadInt(ar);
                if (width >= 0)
                    SetColumnWidth(c, width);
            } else if (c == 0) {
                if (InsertRow(text, -1) < 0)
                    Refuse(QStringLiteral("row %1 cannot be added").arg(r));
            } else {
                SetItemText(r, c, text);
            }
            // These four values are read before the cell is looked up, so the archive stays in
            // step even if there is no cell to take them.
            const LOGFONTW lf = ReadFont(ar);
            const uint32_t textClr = uint32_t(ReadInt(ar));
            const uint32_t backClr = uint32_t(ReadInt(ar));
            const uint32_t format = uint32_t(ReadInt(ar));
            if (CGridCellBase* cell = GetCell(r, c)) {
                cell->SetTextClr(textClr);
                cell->SetBackClr(backClr);
                cell->SetFont(&lf);
                cell->SetFormat(format);
            }
        }
        if (height >= 0)
            SetRowHeight(r, height);
    }

    const int32_t storedMerges = ReadInt(ar);
    const int32_t merges = std::max(storedMerges, 0);
    // A record is four ints, 16 bytes. The check comes before the vector is sized by a count taken
    // from the file.
    if (qint64(merges) * 16 > ar.BytesLeft())
        Refuse(QStringLiteral("%1 merged blocks do not fit in the %2 bytes left")
                   .arg(merges)
                   .arg(ar.BytesLeft()));
    std::vector<CCellRange> records(static_cast<size_t>(merges));
    long long work = 0; // cells the records cover inside the grid, in all
    for (CCellRange& record : records) {
        record.minRow = ReadInt(ar);
        record.minCol = ReadInt(ar);
        record.maxRow = ReadInt(ar);
        record.maxCol = ReadInt(ar);
        // Clipped to the grid for the work sum only; the record itself keeps the numbers of the
        // file, so that WriteGrid can write them back.
        const CCellRange inside(std::max(record.minRow, 0), std::max(record.minCol, 0),
                                std::min(record.maxRow, m_nRows - 1), std::min(record.maxCol, m_nCols - 1));
        work += inside.Count();
    }
    // Overlapping records are merged in order, each dissolving what it overlaps; a file whose
    // records cover the grid many times over is no table anyone made.
    if (work > kMaxMergeWork + 16 * qint64(m_nRows) * m_nCols)
        Refuse(QStringLiteral("merged blocks cover %1 cells in all").arg(work));
    const bool overlap = ApplyMergeRecords(records);
    if (mergesOverlap)
        *mergesOverlap = overlap;

    SetFixedColumnCount(1);
    SetFixedRowCount(1);
    SetFocusCell(1, 1);
    // Taken after the merging, so that `blocks` is what these records produced. WriteGrid compares
    // it and the size with the grid's current state to see whether the records still hold.
    m_storedMerges.count = storedMerges;
    m_storedMerges.records = std::move(records);
    m_storedMerges.blocks = GetMergedRanges();
    m_storedMerges.rows = m_nRows;
    m_storedMerges.cols = m_nCols;
    return true;
}

int CGridCtrl::SaveGridFile(const QString& path, QString* error) const
{
    CAtomicFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return 0;
    }
    try {
        CArchive ar(&file, CArchive::store);
        WriteGrid(ar);
        // Flushed inside the try, so a failure to write the last buffered bytes also cancels the
        // save instead of reaching commit.
        ar.Flush();
    } catch (const CArchiveException&) {
        file.cancelWriting();
        if (error)
            *error = kSaveFailed;
        return 0;
    }
    if (!file.commit()) {
        if (error)
            *error = kSaveFailed;
        return 0;
    }
    return 1;
}

// Returns 1 on success and 0 on failure. A 0 with an empty error means that the file opened but
// does not start with the table magic, so a caller can try it as another type.
int CGridCtrl::LoadGridFile(const QString& path, QString* error, QString* status)
{
    if (error)
        error->clear();
    if (status)
        status->clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return 0;
    }
    // Read into a fresh grid; this one changes only when the whole file was good.
    CGridCtrl fresh;
    bool overlap = false;
    try {
        CArchive ar(&file, CArchive::load);
        if (!fresh.ReadGrid(ar, &overlap))
            return 0; // not a table file: no message
    } catch (const CArchiveException&) {
        if (error)
            *error = kLoadFailed;
        return 0;
    }
    if (overlap && status)
        *status = QStringLiteral("%1: %2").arg(path, LoadStr(TextId::kTableMergesOverlap));
    // The file does not hold the auto-size style, so this grid's own value is handed to the fresh
    // one before the contents change places.
    fresh.m_nAutoSizeStyle = m_nAutoSizeStyle;
    SwapContents(fresh);
    m_fontCache.clear();
    ResetScrollBars();
    Refresh();
    return 1;
}
