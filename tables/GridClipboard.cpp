#include "tables/GridClipboard.h"

#include "tables/GridCtrl.h"

#include <QDataStream>
#include <QIODevice>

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

// Reads one line's fields from `pos` with the separators; returns where the next line starts.
// `hadTab` tells whether a tab separated two of its fields.
qsizetype ReadLine(const QString& text, qsizetype pos, bool commas, std::vector<QString>& fields,
                   bool& hadTab)
{
    fields.clear();
    hadTab = false;
    const qsizetype n = text.size();
    auto isSep = [&](QChar c) { return c == u'\t' || (commas && c == u','); };
    while (true) {
        // One field: leading blanks, a quoted part or plain text, up to a separator or line end.
        qsizetype i = pos;
        while (i < n && IsBlank(text[i]))
            ++i;
        QString field;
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
        const QStringView rest = QStringView(text).mid(plainStart, i - plainStart).trimmed();
        if (quoted)
            field += rest;
        else
            field = rest.toString();
        const bool atEnd = i >= n || text[i] == u'\n';
        if (atEnd) {
            // A separator at the end of a line gives no empty last field, and a line with
            // nothing on it writes nothing.
            if (quoted || !field.isEmpty())
                fields.push_back(field);
            return i < n ? i + 1 : n;
        }
        fields.push_back(field);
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
    qsizetype pos = 0;
    const qsizetype n = text.size();
    size_t width = 0; // fields of the line before: room for as many
    while (pos < n) {
        std::vector<QString> fields;
        fields.reserve(width);
        qsizetype end = text.indexOf(u'\n', pos);
        if (end < 0)
            end = n;
        const QStringView line = QStringView(text).mid(pos, end - pos);
        if (!line.contains(u'"')) {
            // No quotes: the same fields read straight from the separators.
            const bool tabs = line.contains(u'\t');
            qsizetype start = 0;
            while (true) {
                qsizetype i = start;
                while (i < line.size() && line[i] != u'\t' && (tabs || line[i] != u','))
                    ++i;
                const QStringView field = line.mid(start, i - start).trimmed();
                if (i >= line.size()) {
                    if (!field.isEmpty())
                        fields.push_back(field.toString());
                    break;
                }
                fields.push_back(field.toString());
                start = i + 1;
            }
            width = fields.size();
            rows.push_back(std::move(fields));
            pos = end < n ? end + 1 : n;
            continue;
        }
        bool hadTab = false;
        // A line with a tab splits at tabs only; otherwise at tabs and commas.
        qsizetype next = ReadLine(text, pos, false, fields, hadTab);
        if (!hadTab)
            next = ReadLine(text, pos, true, fields, hadTab);
        width = fields.size();
        rows.push_back(std::move(fields));
        pos = next;
    }
    return rows;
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
    rows.resize(size_t(nRows));
    for (auto& row : rows) {
        row.resize(size_t(nCols));
        for (QString& text : row) {
            in >> text;
            if (in.status() != QDataStream::Ok) {
                rows.clear();
                return false;
            }
        }
    }
    return true;
}
