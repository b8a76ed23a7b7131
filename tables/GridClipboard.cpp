#include "tables/GridClipboard.h"

#include "tables/GridCtrl.h"

#include <QDataStream>
#include <QIODevice>
#include <QtEndian>

#include <algorithm>
namespace {

constexpr quint32 kMagic = 0x4B564743; // "KVGC"
constexpr quint32 kVersion = 1;

QString Quoted(const QString& text, bool lineHasTab)
{
    const bool quote = text.contains(u'\t') || text.contains(u'\n') || text.contains(u'\r') ||
                       text.startsWith(u'"') || (!lineHasTab && text.contains(u','));
    if (!quote)
        return text;
    QString out = text;
    out.replace(QLatin1String("\""), QLatin1String("\"\""));
    return u'"' + out + u'"';
}

bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\r' || c == u'\v' || c == u'\f';
}

// Reads one line's fields from `pos` with the separators into fields[0, count); returns where
// the next line starts. The strings of `fields` are reused (and added when there are too
// few). `hadTab` tells whether a tab separated two of its fields.
qsizetype ReadLine(QStringView text, qsizetype pos, bool commas, std::vector<QString>& fields, size_t& count,
                   bool& hadTab)
{
    count = 0;
    hadTab = false;
    const qsizetype n = text.size();
    auto isSep = [&](QChar c) { return c == u'\t' || (commas && c == u','); };
    while (true) {
        // One field: leading blanks, a quoted part or plain text, up to a separator or line end.
        qsizetype i = pos;
        while (i < n && IsBlank(text[i]))
            ++i;
        if (count == fields.size())
            fields.emplace_back();
        QString& field = fields[count];
        field.resize(0);
        bool quoted = false;
        if (i < n && text[i] == u'"') {
            quoted = true;
            ++i;
            while (i < n) {
                if (text[i] == u'"') {
                    if (i + 1 < n && text[i + 1] == u'"') {
                        field += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += text[i++];
            }
        }
        const qsizetype plainStart = i;
        while (i < n && !isSep(text[i]) && text[i] != u'\n')
            ++i;
        // Text after the closing quote belongs to the field; blanks around it do not.
        field += text.mid(plainStart, i - plainStart).trimmed();
        const bool atEnd = i >= n || text[i] == u'\n';
        if (atEnd) {
            // A separator at the end of a line gives no empty last field, and a line with
            // nothing on it writes nothing.
            if (quoted || !field.isEmpty())
                ++count;
            return i < n ? i + 1 : n;
        }
        ++count;
        if (text[i] == u'\t')
            hadTab = true;
        pos = i + 1;
    }
}

} // namespace

CGridClipboard::Rows CGridClipboard::CopyRows(const CGridCtrl& grid, const CCellRange& range)
{
    Rows rows;
    if (!grid.IsValid(range))
        return rows;
    for (int r = range.minRow; r <= range.maxRow; ++r) {
        if (grid.GetRowHeight(r) <= 0)
            continue;
        std::vector<QString> row;
        for (int c = range.minCol; c <= range.maxCol; ++c) {
            if (grid.GetColumnWidth(c) <= 0)
                continue;
            row.push_back(grid.IsCellSelected(r, c) ? grid.GetItemText(r, c) : QString());
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

QString CGridClipboard::BuildText(const Rows& rows)
{
    QString out;
    for (size_t r = 0; r < rows.size(); ++r) {
        if (r > 0)
            out += u'\n';
        const bool tabs = rows[r].size() > 1;
        for (size_t c = 0; c < rows[r].size(); ++c) {
            if (c > 0)
                out += u'\t';
            out += Quoted(rows[r][c], tabs);
        }
    }
    return out;
}

CGridClipboard::Rows CGridClipboard::ParseText(const QString& text)
{
    Rows rows;
    TextReader reader(text);
    std::vector<QStringView> fields;
    while (reader.Next(fields)) {
        std::vector<QString>& row = rows.emplace_back();
        row.reserve(fields.size());
        for (const QStringView field : fields)
            row.push_back(field.toString());
    }
    return rows;
}

bool CGridClipboard::TextReader::Next(std::vector<QStringView>& fields)
{
    fields.clear();
    const qsizetype n = m_text.size();
    if (m_pos >= n)
        return false;
    qsizetype end = m_text.indexOf(u'\n', m_pos);
    if (end < 0)
        end = n;
    const QStringView line = m_text.mid(m_pos, end - m_pos);
    if (!line.contains(u'"')) {
        // No quotes: the fields are the text between the separators, trimmed.
        const bool tabs = line.contains(u'\t');
        qsizetype start = 0;
        while (true) {
            qsizetype i = start;
            while (i < line.size() && line[i] != u'\t' && (tabs || line[i] != u','))
                ++i;
            const QStringView field = line.mid(start, i - start).trimmed();
            if (i >= line.size()) {
                if (!field.isEmpty())
                    fields.push_back(field);
                break;
            }
            fields.push_back(field);
            start = i + 1;
        }
        m_pos = end < n ? end + 1 : n;
        return true;
    }
    bool hadTab = false;
    size_t count = 0;
    // A line with a tab splits at tabs only; otherwise at tabs and commas. A quoted field
    // may hold line feeds: the line then goes on past them.
    qsizetype next = ReadLine(m_text, m_pos, false, m_unquoted, count, hadTab);
    if (!hadTab)
        next = ReadLine(m_text, m_pos, true, m_unquoted, count, hadTab);
    for (size_t i = 0; i < count; ++i)
        fields.push_back(m_unquoted[i]);
    m_pos = next;
    return true;
}

QByteArray CGridClipboard::BuildCells(const Rows& rows)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    qint32 cols = 0;
    for (const auto& row : rows)
        cols = std::max(cols, qint32(row.size()));
    out << kMagic << kVersion << qint32(rows.size()) << cols;
    for (const auto& row : rows)
        for (qint32 c = 0; c < cols; ++c)
            out << (size_t(c) < row.size() ? row[size_t(c)] : QString());
    return bytes;
}

bool CGridClipboard::ParseCells(const QByteArray& bytes, Rows& rows)
{
    rows.clear();
    CellsReader reader;
    if (!reader.Open(bytes))
        return false;
    std::vector<QStringView> fields;
    while (reader.Next(fields)) {
        std::vector<QString>& row = rows.emplace_back();
        row.reserve(fields.size());
        for (const QStringView field : fields)
            row.push_back(field.toString());
    }
    return true;
}

bool CGridClipboard::CellsReader::Open(const QByteArray& bytes)
{
    m_in.reset();
    m_nRows = m_nCols = m_nRow = 0;
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0, version = 0;
    qint32 nRows = 0, nCols = 0;
    in >> magic >> version >> nRows >> nCols;
    if (in.status() != QDataStream::Ok || magic != kMagic || version != kVersion || nRows < 0 || nCols < 0)
        return false;
    const qint64 cells = qint64(nRows) * nCols;
    // Every text takes at least its 4-byte length: the count is checked against the bytes
    // before anything is allocated for it (rows without columns are counted too).
    if (nRows > kMaxCells || nCols > kMaxCells || cells > kMaxCells || cells * 4 > bytes.size() - 16)
        return false;
    // Every text's length is checked before a row is read: a text is a 32-bit big-endian
    // byte count (all ones for a null text) and as many bytes of UTF-16, so an even count.
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
    qint64 pos = 16;
    const qint64 size = bytes.size();
    for (qint64 i = 0; i < cells; ++i) {
        if (size - pos < 4)
            return false;
        const quint32 length = qFromBigEndian<quint32>(p + pos);
        pos += 4;
        if (length == 0xFFFFFFFFu)
            continue;
        if ((length & 1) || qint64(length) > size - pos)
            return false;
        pos += length;
    }
    m_bytes = bytes;
    m_in = std::make_unique<QDataStream>(m_bytes);
    m_in->setVersion(QDataStream::Qt_6_0);
    m_in->skipRawData(16);
    m_nRows = nRows;
    m_nCols = nCols;
    m_row.resize(size_t(nCols));
    return true;
}

bool CGridClipboard::CellsReader::Next(std::vector<QStringView>& fields)
{
    fields.clear();
    if (!m_in || m_nRow >= m_nRows)
        return false;
    ++m_nRow;
    for (QString& text : m_row) {
        *m_in >> text;
        fields.push_back(text);
    }
    return true;
}
