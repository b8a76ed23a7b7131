// The table file (".grid") of CGridCtrl: writing, reading and the atomic save.
#include "platform/Archive.h"
#include "tables/GridCtrl.h"

#include "platform/AtomicFile.h"
#include <QFile>
#include <cstring>

namespace {

const QString kMagic = QStringLiteral("QVGRID");
const QString kSaveFailed = QStringLiteral("Unable to save grid list");
const QString kLoadFailed = QStringLiteral("Unable to load grid data");
constexpr uint32_t kColumnFormat = 0x15; // DT_CENTER | DT_VCENTER | DT_WORDBREAK

// The file holds the 92 bytes of the font without the project file's trailing int.
void WriteFont(CArchive& ar, const LOGFONTW& lf)
{
    const QByteArray bytes = LogFontToBytes(LogFontRecord{lf, 0});
    ar.Write(bytes.constData(), kLogFontSize);
}

LOGFONTW ReadFont(CArchive& ar)
{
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

[[noreturn]] void Refuse(const QString& why)
{
    throw CArchiveException(CArchiveException::badLength, why);
}

// Smallest cell record: an empty string (1 byte), the font and three ints.
constexpr qint64 kMinCellRecord = 1 + kLogFontSize + 12;

} // namespace

void CGridCtrl::WriteGrid(CArchive& ar) const
{
    ar << kMagic;
    WriteFont(ar, m_lfTitle);
    ar << int32_t(m_bShowTitle) << int32_t(m_nTitleColor) << int32_t(m_nGridColor) << int32_t(m_nBackColor);
    ar << m_strTitle;
    ar << int32_t(m_nCols) << int32_t(m_nRows);
    int32_t merges = 0;
    for (int r = 0; r < m_nRows; ++r) {
        ar << int32_t(m_arRowHeights[size_t(r)]);
        for (int c = 0; c < m_nCols; ++c) {
            const CGridCellBase* cell = GetCell(r, c);
            ar << (cell ? cell->GetText() : QString());
            if (r == 0)
                ar << int32_t(m_arColWidths[size_t(c)]);
            const LOGFONTW* lf = cell ? cell->GetFont() : nullptr;
            WriteFont(ar, lf ? *lf : LOGFONTW{});
            ar << uint32_t(cell ? cell->GetTextClr() : CLR_DEFAULT);
            ar << uint32_t(cell ? cell->GetBackClr() : CLR_DEFAULT);
            ar << uint32_t(cell ? cell->GetFormat() : 0);
            if (cell && cell->IsMerged())
                ++merges;
        }
    }
    ar << merges;
    for (const CCellRange& range : GetMergedRanges())
        ar << int32_t(range.minRow) << int32_t(range.minCol) << int32_t(range.maxRow)
           << int32_t(range.maxCol);
}

bool CGridCtrl::ReadGrid(CArchive& ar)
{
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
    const int32_t cols = ReadInt(ar);
    const int32_t rows = ReadInt(ar);
    if (cols < 0 || rows < 0 || cols > kMaxCols || rows > kMaxRows)
        Refuse(QStringLiteral("table of %1 columns and %2 rows").arg(cols).arg(rows));
    // Every row needs its height and its cell records; the merge count follows.
    const qint64 least =
        qint64(rows) * (4 + qint64(cols) * kMinCellRecord) + (rows > 0 ? 4 * qint64(cols) : 0) + 4;
    if (least > ar.BytesLeft())
        Refuse(QStringLiteral("%1 x %2 cells do not fit in the %3 bytes left")
                   .arg(rows)
                   .arg(cols)
                   .arg(ar.BytesLeft()));

    for (int r = 0; r < rows; ++r) {
        const int32_t height = ReadInt(ar);
        for (int c = 0; c < cols; ++c) {
            QString text;
            ar >> text;
            if (r == 0) {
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

    const int32_t merges = ReadInt(ar);
    if (merges < 0 || qint64(merges) * 16 > ar.BytesLeft())
        Refuse(QStringLiteral("%1 merged blocks do not fit in the %2 bytes left")
                   .arg(merges)
                   .arg(ar.BytesLeft()));
    for (int i = 0; i < merges; ++i) {
        int32_t v[4];
        for (int32_t& x : v)
            x = ReadInt(ar);
        if (v[0] > v[2] || v[1] > v[3])
            Refuse(QStringLiteral("merged block %1 is inverted").arg(i));
        // Clipped to the grid; a block wholly outside it is skipped.
        const CCellRange range(std::max(v[0], 0), std::max(v[1], 0), std::min(v[2], m_nRows - 1),
                               std::min(v[3], m_nCols - 1));
        if (!range.IsValid() || range.Count() < 2)
            continue;
        for (int r = range.minRow; r <= range.maxRow; ++r)
            for (int c = range.minCol; c <= range.maxCol; ++c)
                if (GetCell(r, c)->GetMergeOwner().IsValid())
                    Refuse(QStringLiteral("merged block %1 overlaps another").arg(i));
        MergeRaw(range);
    }

    SetFixedColumnCount(1);
    SetFixedRowCount(1);
    SetFocusCell(1, 1);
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

int CGridCtrl::LoadGridFile(const QString& path, QString* error)
{
    if (error)
        error->clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return 0;
    }
    // Read into a fresh grid; this one changes only when the whole file was good.
    CGridCtrl fresh;
    try {
        CArchive ar(&file, CArchive::load);
        if (!fresh.ReadGrid(ar))
            return 0; // not a table file: no message
    } catch (const CArchiveException&) {
        if (error)
            *error = kLoadFailed;
        return 0;
    }
    fresh.m_nAutoSizeStyle = m_nAutoSizeStyle;
    SwapContents(fresh);
    m_fontCache.clear();
    ResetScrollBars();
    Refresh();
    return 1;
}
