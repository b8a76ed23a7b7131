/*
 * Turns the bytes of a zipped workbook into cells of text. ReadBytes follows relationships from
 * the package to the workbook and on to its sheet, styles and shared strings, then hands the cells
 * to Collect. Styles must come before the cells, because numbers become text as they are met;
 * shared strings come after, once it is known which ones are used. The XML helpers work on one
 * stream reader per part and leave it on the end tag of the element they took. Refuse throws from
 * whatever depth, and ReadBytes turns that into the error text and an empty sheet.
 */
#include "tables/XlsxSheetReader.h"

#include "tables/NumberFormat.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QXmlStreamReader>
#include <algorithm>
#include <charconv>
#include <memory>
#include <zip.h>

namespace {

// Thrown by Refuse and caught in ReadBytes. It does not derive from std::exception, so a handler
// for that type would let it pass.
struct Refusal
{
    QString why;
};

// Leaves the whole reading at once, so the code after a check can rely on what was checked. Call
// it only from code that runs under ReadBytes, where the exception is caught.
[[noreturn]] void Refuse(const QString& why)
{
    throw Refusal{why};
}

// Row numbers in the part start at 1 and column 16384 is XFD. Positions beyond these are refused,
// so a row or column always fits an int.
constexpr int kMaxSheetRow = 1048576;
constexpr int kMaxSheetCol = 16384;
// Cell formats and custom number formats a workbook may declare (more than the spreadsheet
// programs write).
constexpr int kMaxCellFormats = 65536;

// A cell that shows a shared string, until the string is looked up.
struct SharedCell
{
    // An index and not a pointer, because the vector of cells may move while more are added.
    size_t cell;  // index among the cells read
    // Checked against the limit on shared strings when the cell is read; whether the table is that
    // long shows only later.
    qint64 index; // the string
};

struct ZipCloser
{
    // zip_discard closes the archive without writing anything back, which suits a package opened
    // read-only.
    void operator()(zip_t* z) const { zip_discard(z); }
};

// The package: its parts read one at a time within the limits.
class Package
{
public:
    // Opens the archive over the caller's bytes without copying them: the 0 tells libzip not to
    // free the buffer, so the bytes must stay alive and unchanged as long as the Package. Failure
    // throws, so a Package that exists has an open archive.
    Package(const QByteArray& bytes, const CSheetReader::Limits& limits) : m_limits(limits)
    {
        zip_error_t err;
        zip_error_init(&err);
        zip_source_t* src = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &err);
        if (!src) {
            const QString why = QString::fromUtf8(zip_error_strerror(&err));
            zip_error_fini(&err);
            Refuse(why);
        }
        // ZIP_CHECKCONS asks libzip for stricter consistency checks and makes the open fail when
        // they do.
        zip_t* za = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &err);
        if (!za) {
            // After a failed open the source still belongs to the caller; after a successful one
            // the archive owns it.
            zip_source_free(src);
            const QString why = QStringLiteral("not a workbook package (%1)")
                                    .arg(QString::fromUtf8(zip_error_strerror(&err)));
            zip_error_fini(&err);
            Refuse(why);
        }
        zip_error_fini(&err);
        // Owned from here on, so a refusal below, though still inside the constructor, closes the
        // archive.
        m_zip.reset(za);
        const zip_int64_t entries = zip_get_num_entries(za, 0);
        if (entries < 0 || entries > m_limits.zipEntries)
            Refuse(QStringLiteral("%1 parts in the package").arg(entries));
    }

    // The part's bytes; false when the package has no such part.
    bool Read(const QString& name, QByteArray& out)
    {
        // The declared sizes are checked before memory is taken, and the data must then match the
        // declared size exactly. A missing part is a plain false, so that the caller decides
        // whether it may be absent; other failures throw.
        const QByteArray utf8 = name.toUtf8();
        // Part names are compared without regard to case: "xl/Workbook.xml" finds
        // "xl/workbook.xml".
        const zip_int64_t index = zip_name_locate(m_zip.get(), utf8.constData(), ZIP_FL_NOCASE);
        if (index < 0)
            return false;
        zip_stat_t st;
        zip_stat_init(&st);
        // The valid flags tell which fields libzip filled in. Both sizes are needed, as the limits
        // below rest on them.
        if (zip_stat_index(m_zip.get(), zip_uint64_t(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) ||
            !(st.valid & ZIP_STAT_COMP_SIZE))
            Refuse(QStringLiteral("%1: no size").arg(name));
        if (st.size > zip_uint64_t(m_limits.partBytes))
            Refuse(QStringLiteral("%1: %2 bytes uncompressed").arg(name).arg(st.size));
        // Comes after the limit for one part, which bounds the size before it is turned into a
        // signed number. With 70 bytes read, a part of 40 makes 110 and is refused under a total
        // of 100.
        if (m_total + qint64(st.size) > m_limits.totalBytes)
            Refuse(QStringLiteral("%1 bytes uncompressed in all").arg(m_total + qint64(st.size)));
        // Parts of up to 65536 bytes are exempt from the ratio. One of 1000000 bytes stored in
        // 1000 has a ratio of 1000. A stored size of 0 is refused first, which also keeps the
        // division from failing.
        if (st.size > 65536 &&
            (st.comp_size == 0 || st.size / st.comp_size > zip_uint64_t(m_limits.compressionRatio)))
            Refuse(QStringLiteral("%1: compressed %2 to 1")
                       .arg(name)
                       .arg(st.comp_size ? st.size / st.comp_size : st.size));
        zip_file_t* zf = zip_fopen_index(m_zip.get(), zip_uint64_t(index), 0);
        if (!zf)
            Refuse(QStringLiteral("%1: %2").arg(name, QString::fromUtf8(zip_strerror(m_zip.get()))));
        out.resize(qsizetype(st.size));
        // zip_fread may return fewer bytes than asked for, so reading goes on until the declared
        // size is reached. A count of 0 or less before that means the part is shorter than
        // declared or unreadable.
        zip_uint64_t got = 0;
        bool failed = false;
        while (got < st.size) {
            const zip_int64_t n = zip_fread(zf, out.data() + got, st.size - got);
            if (n <= 0) {
                failed = true;
                break;
            }
            got += zip_uint64_t(n);
        }
        // Reading past the declared size must give 0, the end of the data. A 1 means the part is
        // longer than declared; a negative result is an error such as a wrong checksum, which
        // libzip finds at the end of the data.
        char probe = 0;
        const bool longer = !failed && zip_fread(zf, &probe, 1) != 0;
        // Taken before zip_fclose, which frees zf and its error text.
        const QString why = QString::fromUtf8(zip_file_strerror(zf));
        const int closed = zip_fclose(zf);
        if (failed || longer || closed != 0)
            Refuse(QStringLiteral("%1: damaged part (%2)").arg(name, why));
        // Counts a part only once it is read in full; a part read twice counts twice.
        m_total += qint64(st.size);
        return true;
    }

private:
    CSheetReader::Limits m_limits;
    std::unique_ptr<zip_t, ZipCloser> m_zip;
    qint64 m_total = 0;
};

// Reads the next token and refuses documents that declare a DTD (their entities would expand).
QXmlStreamReader::TokenType Next(QXmlStreamReader& x, const QString& part)
{
    // The loops below take their tokens from here, so they need to look only for EndDocument:
    // malformed or truncated XML arrives as Invalid and throws.
    const QXmlStreamReader::TokenType t = x.readNext();
    if (t == QXmlStreamReader::DTD)
        Refuse(QStringLiteral("%1: XML with a DTD").arg(part));
    if (t == QXmlStreamReader::Invalid)
        Refuse(QStringLiteral("%1: %2").arg(part, x.errorString()));
    return t;
}

bool IsStart(QXmlStreamReader& x, const char* name)
{
    // name() comes without the namespace prefix, so <x:row> is a row too.
    return x.tokenType() == QXmlStreamReader::StartElement && x.name() == QLatin1String(name);
}

bool IsEnd(QXmlStreamReader& x, const char* name)
{
    return x.tokenType() == QXmlStreamReader::EndElement && x.name() == QLatin1String(name);
}

// Skips the current element with everything in it.
void Skip(QXmlStreamReader& x, const QString& part)
{
    // The reader stands on the start tag, which is depth 1. For <f><a/></f> the depth goes 1, 2,
    // 1, 0, and the reader stops on </f>, so the caller's next token is the one after the element.
    int depth = 1;
    while (depth > 0) {
        const QXmlStreamReader::TokenType t = Next(x, part);
        if (t == QXmlStreamReader::StartElement)
            ++depth;
        else if (t == QXmlStreamReader::EndElement)
            --depth;
        else if (t == QXmlStreamReader::EndDocument)
            Refuse(QStringLiteral("%1: cut short").arg(part));
    }
}

// The text of the current element (no child elements expected).
QString Text(QXmlStreamReader& x, const QString& part)
{
    // The text can arrive in several Characters tokens, so the pieces are joined. Text inside a
    // child element is joined too; the depth serves only to find the right end tag.
    QString text;
    int depth = 1;
    while (depth > 0) {
        const QXmlStreamReader::TokenType t = Next(x, part);
        if (t == QXmlStreamReader::Characters)
            text += x.text();
        else if (t == QXmlStreamReader::StartElement)
            ++depth;
        else if (t == QXmlStreamReader::EndElement)
            --depth;
        else if (t == QXmlStreamReader::EndDocument)
            Refuse(QStringLiteral("%1: cut short").arg(part));
    }
    return text;
}

// Characters the format escapes as _xHHHH_ (line breaks, control characters).
QString Unescape(const QString& s)
{
    // A string without "_x" is returned as it is, sharing its data instead of being built anew.
    if (!s.contains(QLatin1String("_x")))
        return s;
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        // An escape takes seven characters, i to i + 6, hence the bound. In "A_x000A_B" the one at
        // i = 1 gives code 10, a line break; i becomes 7 and the loop's ++i moves on to B.
        if (s[i] == u'_' && i + 6 < s.size() && s[i + 1] == u'x' && s[i + 6] == u'_') {
            bool ok = false;
            const ushort code = s.mid(i + 2, 4).toUShort(&ok, 16);
            // When the four characters are no hexadecimal number, the underscore is kept as
            // ordinary text.
            if (ok) {
                out += QChar(code);
                i += 6;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

// The text of an <si> or <is>: its <t>, or the <t> of every rich run, without phonetic runs.
QString RichText(QXmlStreamReader& x, const QString& part, const char* end)
{
    // An <r> is simply walked into, so the <t> of each run is added in document order. The end
    // argument names the element the reader stands in, and the reader is left on that end tag.
    QString text;
    while (true) {
        Next(x, part);
        if (x.tokenType() == QXmlStreamReader::EndDocument)
            Refuse(QStringLiteral("%1: cut short").arg(part));
        if (IsEnd(x, end))
            return Unescape(text);
        // A phonetic run has a <t> of its own, which would otherwise be mixed into the text.
        if (IsStart(x, "rPh") || IsStart(x, "rPr") || IsStart(x, "phoneticPr"))
            Skip(x, part);
        else if (IsStart(x, "t"))
            text += Text(x, part);
    }
}

QString Dir(const QString& part)
{
    // "xl/worksheets/sheet1.xml" gives "xl/worksheets"; a name with no slash gives an empty
    // string.
    const qsizetype slash = part.lastIndexOf(u'/');
    return slash < 0 ? QString() : part.left(slash);
}

// A relationship's target as a part name of the package.
QString Resolve(const QString& sourcePart, const QString& target)
{
    // A target that starts with a slash counts from the root of the package, others from the
    // folder of the source part. From "xl/workbook.xml", "worksheets/sheet1.xml" gives
    // "xl/worksheets/sheet1.xml" and "../docs/a.xml" gives "docs/a.xml".
    QString path = target.startsWith(u'/')
                       ? target.mid(1)
                       : (Dir(sourcePart).isEmpty() ? target : Dir(sourcePart) + u'/' + target);
    path = QDir::cleanPath(path);
    // After cleanPath a leading ".." remains only when the target climbs above the root: from
    // "xl/workbook.xml", "../../a.xml" becomes "../a.xml" and is refused.
    if (path.startsWith(QLatin1String("../")) || path == u".." || path.isEmpty())
        Refuse(QStringLiteral("%1: a part outside the package").arg(target));
    return path;
}

// "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels". An empty name gives "_rels/.rels", the
// relationships of the package itself.
QString RelsOf(const QString& part)
{
    const QString dir = Dir(part);
    const QString name = part.mid(dir.isEmpty() ? 0 : dir.size() + 1);
    return (dir.isEmpty() ? QString() : dir + u'/') + QStringLiteral("_rels/") + name +
           QStringLiteral(".rels");
}

// The target is kept as written; it becomes a part name only through Resolve, together with the
// part the relationship belongs to.
struct Relationship
{
    QString id, type, target;
};

// A missing relationships part gives an empty list and no refusal; the caller then falls back or
// refuses by what it lacks.
std::vector<Relationship> ReadRels(Package& pkg, const QString& part)
{
    std::vector<Relationship> rels;
    QByteArray bytes;
    const QString name = RelsOf(part);
    if (!pkg.Read(name, bytes))
        return rels;
    QXmlStreamReader x(bytes);
    while (Next(x, name) != QXmlStreamReader::EndDocument) {
        if (IsStart(x, "Relationship")) {
            const QXmlStreamAttributes a = x.attributes();
            // External targets lie outside the package. Dropped here, they cannot be found by id
            // or type later.
            if (a.value(QLatin1String("TargetMode")) == u"External")
                continue;
            rels.push_back({a.value(QLatin1String("Id")).toString(),
                            a.value(QLatin1String("Type")).toString(),
                            a.value(QLatin1String("Target")).toString()});
        }
    }
    return rels;
}

// Compares only the end of the type URI. The slash in the suffix matters: "/styles" does not match
// a type ending in "/tableStyles". The first match wins, and the pointer is good only while the
// vector lives unchanged.
const Relationship* FindType(const std::vector<Relationship>& rels, const char* suffix)
{
    for (const Relationship& r : rels)
        if (r.type.endsWith(QLatin1String(suffix)))
            return &r;
    return nullptr;
}

// "C2" as 0-based row and column; false when it is no cell reference of a sheet.
bool ParseRef(QStringView ref, int& row, int& col)
{
    // The letters are a base 26 number with A as 1: in "AA10" they give 1 * 26 + 1 = 27, so column
    // 26, and the digits give row 9. The results are written only at the end, so a refused
    // reference leaves row and col as they were.
    qsizetype i = 0;
    long long c = 0;
    // Takes up to four letters so that a fourth is seen and refused below. "XFD" gives 16384, the
    // last column allowed.
    while (i < ref.size() && i < 4 && ref[i].isLetter() && ref[i].unicode() < 128) {
        c = c * 26 + (ref[i].toUpper().unicode() - u'A' + 1);
        ++i;
    }
    if (i == 0 || i > 3 || c > kMaxSheetCol)
        return false;
    long long r = 0;
    const qsizetype digits = ref.size() - i;
    // Seven digits are enough for the last row, 1048576.
    if (digits < 1 || digits > 7)
        return false;
    for (; i < ref.size(); ++i) {
        if (!ref[i].isDigit() || ref[i].unicode() > 127)
            return false;
        r = r * 10 + (ref[i].unicode() - u'0');
    }
    if (r < 1 || r > kMaxSheetRow)
        return false;
    row = int(r - 1);
    col = int(c - 1);
    return true;
}

// A cell's number as QString::toDouble reads it, trimmed. A plain ASCII number, the usual
// value, is read straight from its characters; anything else goes to Qt's reader.
double ParseNumber(const QString& value, bool* ok)
{
    const QStringView v = QStringView(value).trimmed();
    char ascii[32];
    qsizetype n = 0;
    for (const QChar c : v) {
        const char16_t u = c.unicode();
        // A leading plus is left to Qt, because std::from_chars does not accept one; inside an
        // exponent, as in 1e+5, it may stand. An n of -1 marks text that is too long or holds
        // another character.
        if (n == qsizetype(sizeof ascii) || !((u >= u'0' && u <= u'9') || u == u'.' || u == u'-' ||
                                              u == u'e' || u == u'E' || (u == u'+' && n > 0))) {
            n = -1;
            break;
        }
        ascii[n++] = char(u);
    }
    if (n > 0) {
        double number = 0;
        const std::from_chars_result r = std::from_chars(ascii, ascii + n, number);
        // The whole text must be used up: for "1-2" from_chars stops after the 1, so Qt's reader
        // decides, as it does for a number outside the range of double.
        if (r.ec == std::errc() && r.ptr == ascii + n) {
            *ok = true;
            return number;
        }
    }
    return v.toDouble(ok);
}

} // namespace

bool CXlsxSheetReader::Read(const QString& path, CSheetData& sheet, QString* error)
{
    // Failures in this method leave the sheet untouched, while those in ReadBytes empty it. The
    // error pointer may be null.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    if (file.size() > m_limits.fileBytes) {
        if (error)
            *error = QStringLiteral("%1 bytes").arg(file.size());
        return false;
    }
    // A file that tells its size is read at that size (one byte more shows that it grew), not
    // into a buffer of the whole limit; one that tells none is read up to the limit.
    const qint64 expected = file.size() > 0 ? file.size() + 1 : m_limits.fileBytes + 1;
    // One byte over the limit is enough to show that the file is too large, so no more than that
    // is read.
    const QByteArray bytes = file.read(std::min(expected, m_limits.fileBytes + 1));
    if (bytes.size() > m_limits.fileBytes) {
        if (error)
            *error = QStringLiteral("more than %1 bytes").arg(m_limits.fileBytes);
        return false;
    }
    return ReadBytes(bytes, sheet, error);
}

bool CXlsxSheetReader::ReadBytes(const QByteArray& bytes, CSheetData& sheet, QString* error)
{
    // Refusals and failed allocations from all the steps below end in the handlers at the bottom,
    // which empty the sheet so that the caller does not get half of one.
    try {
        Package pkg(bytes, m_limits);

        // The workbook part through the package's relationships.
        const std::vector<Relationship> rootRels = ReadRels(pkg, QString());
        // Without such a relationship the usual name of the workbook part is tried.
        const Relationship* office = FindType(rootRels, "/officeDocument");
        const QString workbookPart =
            office ? Resolve(QString(), office->target) : QStringLiteral("xl/workbook.xml");
        QByteArray bytesWb;
        if (!pkg.Read(workbookPart, bytesWb))
            Refuse(QStringLiteral("no workbook part"));

        bool date1904 = false;
        QString sheetId;
        {
            QXmlStreamReader x(bytesWb);
            while (Next(x, workbookPart) != QXmlStreamReader::EndDocument) {
                if (IsStart(x, "workbookPr")) {
                    const QStringView v = x.attributes().value(QLatin1String("date1904"));
                    date1904 = v == u"1" || v == u"true";
                } else if (IsStart(x, "sheet") && sheetId.isEmpty()) {
                    // The id is known by its local name and by having a namespace, as the prefix
                    // is up to the writer. Once it is found, later <sheet> elements are passed
                    // over, so the first in workbook order counts.
                    for (const QXmlStreamAttribute& a : x.attributes())
                        if (a.name() == u"id" && !a.namespaceUri().isEmpty())
                            sheetId = a.value().toString();
                    if (sheetId.isEmpty())
                        Refuse(QStringLiteral("the first sheet has no relationship"));
                }
            }
        }
        if (sheetId.isEmpty())
            Refuse(QStringLiteral("the workbook has no sheet"));
        const std::vector<Relationship> wbRels = ReadRels(pkg, workbookPart);
        QString sheetPart;
        for (const Relationship& r : wbRels)
            if (r.id == sheetId)
                sheetPart = Resolve(workbookPart, r.target);
        if (sheetPart.isEmpty())
            Refuse(QStringLiteral("the first sheet's part is not named"));

        // Number formats of the cell styles, each code taken apart once.
        std::vector<int> xfFormats;
        // Custom formats by their id; an id that comes again replaces the earlier code.
        QHash<int, CNumberFormat::Code> codes;
        if (const Relationship* styles = FindType(wbRels, "/styles")) {
            const QString part = Resolve(workbookPart, styles->target);
            QByteArray b;
            if (pkg.Read(part, b)) {
                QXmlStreamReader x(b);
                // <xf> also occurs in <cellStyleXfs>. A cell's s attribute counts only those in
                // <cellXfs>, so the others must not shift the indexes.
                bool inCellXfs = false;
                while (Next(x, part) != QXmlStreamReader::EndDocument) {
                    if (IsStart(x, "numFmt")) {
                        const QXmlStreamAttributes a = x.attributes();
                        const int id = a.value(QLatin1String("numFmtId")).toInt();
                        if (codes.size() >= kMaxCellFormats)
                            Refuse(QStringLiteral("%1: more than %2 number formats")
                                       .arg(part)
                                       .arg(kMaxCellFormats));
                        CNumberFormat::Code code;
                        QString why;
                        if (!CNumberFormat::Compile(a.value(QLatin1String("formatCode")).toString(), &code,
                                                    &why))
                            Refuse(QStringLiteral("%1: number format %2: %3").arg(part).arg(id).arg(why));
                        codes.insert(id, code);
                    } else if (IsStart(x, "cellXfs")) {
                        inCellXfs = true;
                    } else if (IsEnd(x, "cellXfs")) {
                        inCellXfs = false;
                    } else if (inCellXfs && IsStart(x, "xf")) {
                        if (qint64(xfFormats.size()) >= kMaxCellFormats)
                            Refuse(QStringLiteral("%1: more than %2 cell formats")
                                       .arg(part)
                                       .arg(kMaxCellFormats));
                        xfFormats.push_back(x.attributes().value(QLatin1String("numFmtId")).toInt());
                    }
                }
            }
        }
        // One code for each cell format, in file order, so that a cell's s attribute indexes it
        // directly. A custom format goes before the built-in one with the same id.
        std::vector<CNumberFormat::Code> xfCodes(xfFormats.size());
        for (size_t i = 0; i < xfFormats.size(); ++i) {
            auto it = codes.constFind(xfFormats[i]);
            if (it != codes.constEnd())
                xfCodes[i] = *it;
            else
                CNumberFormat::Compile(CNumberFormat::BuiltinCode(xfFormats[i]), &xfCodes[i]);
        }
        const CNumberFormat::Code general;
        auto codeOf = [&](int xf) -> const CNumberFormat::Code& {
            if (xf < 0 || xf >= int(xfCodes.size()))
                return general; // no such style: General
            return xfCodes[size_t(xf)];
        };

        // The cells of the first sheet.
        QByteArray b;
        if (!pkg.Read(sheetPart, b))
            Refuse(QStringLiteral("%1 is missing").arg(sheetPart));
        std::vector<Cell> cells;
        std::vector<SharedCell> sharedCells;
        // Room for the cells the part can hold (a cell with a value takes some 30 bytes).
        cells.reserve(size_t(std::min<qint64>(b.size() / 32, m_limits.scanCells)));
        bool cut = false;
        QXmlStreamReader x(b);
        // The last position met, 0-based. With -1 for none yet, the first row or cell that names
        // no position lands on 0.
        int row = -1, col = -1;
        while (Next(x, sheetPart) != QXmlStreamReader::EndDocument) {
            if (IsStart(x, "row")) {
                const QStringView r = x.attributes().value(QLatin1String("r"));
                if (r.isEmpty()) {
                    ++row;
                } else {
                    bool ok = false;
                    const int n = r.toInt(&ok);
                    if (!ok || n < 1 || n > kMaxSheetRow)
                        Refuse(QStringLiteral("%1: row %2").arg(sheetPart, r.toString()));
                    row = n - 1;
                }
                // Cells without a reference count from the first column again in each row.
                col = -1;
                continue;
            }
            if (!IsStart(x, "c"))
                continue;
            const QXmlStreamAttributes a = x.attributes();
            const QStringView ref = a.value(QLatin1String("r"));
            // A cell without a reference follows the one before it: after C2 comes D2. A reference
            // sets the row as well as the column, so it overrides the number of the enclosing
            // <row>.
            if (ref.isEmpty()) {
                if (row < 0)
                    row = 0;
                ++col;
                if (col >= kMaxSheetCol)
                    Refuse(QStringLiteral("%1: too many cells in row %2").arg(sheetPart).arg(row + 1));
            } else if (!ParseRef(ref, row, col)) {
                Refuse(QStringLiteral("%1: cell reference %2").arg(sheetPart, ref.toString()));
            }
            const QStringView type = a.value(QLatin1String("t"));
            bool hasStyle = false;
            const int style = a.value(QLatin1String("s")).toInt(&hasStyle);
            QString value, inlineText;
            bool hasInline = false;
            while (true) {
                Next(x, sheetPart);
                if (x.tokenType() == QXmlStreamReader::EndDocument)
                    Refuse(QStringLiteral("%1: cut short").arg(sheetPart));
                if (IsEnd(x, "c"))
                    break;
                // For a formula cell <v> holds the stored result, so no formula is evaluated.
                if (IsStart(x, "v")) {
                    value = Text(x, sheetPart);
                } else if (IsStart(x, "is")) {
                    inlineText = RichText(x, sheetPart, "is");
                    hasInline = true;
                } else if (x.tokenType() == QXmlStreamReader::StartElement) {
                    Skip(x, sheetPart); // formulas and extensions
                }
            }
            QString text;
            qint64 shared = -1;
            // The value is an index here and the text is still unknown; the cell is kept without
            // it and filled in after the sheet is read.
            if (type == u"s") {
                bool ok = false;
                shared = value.trimmed().toLongLong(&ok);
                if (!ok || shared < 0 || shared >= m_limits.sharedStrings)
                    Refuse(QStringLiteral("%1: shared string %2 of at most %3")
                               .arg(sheetPart, value)
                               .arg(m_limits.sharedStrings));
            } else if (type == u"inlineStr") {
                text = hasInline ? inlineText : value;
            } else if (type == u"b") {
                text = value.trimmed() == u"1" ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
                // A boolean without a value stays empty and is dropped below, instead of showing
                // FALSE.
                if (value.isEmpty())
                    text.clear();
            } else if (type == u"e" || type == u"str" || type == u"d") {
                text = Unescape(value);
            } else if (!value.isEmpty()) {
                // A cell without a style uses format 0. A value that is no number is shown as
                // written.
                bool ok = false;
                const double number = ParseNumber(value, &ok);
                text = ok ? CNumberFormat::Format(number, codeOf(hasStyle ? style : 0), date1904) : value;
            }
            // Cells without text are dropped and do not count towards the limit. A shared string
            // passes, as its text is still to come.
            if (text.isEmpty() && shared < 0)
                continue;
            // The limit shortens the sheet and does not refuse it: with a limit of 1000, the cell
            // that would be number 1001 sets cut and ends the reading.
            if (qint64(cells.size()) >= m_limits.scanCells) {
                cut = true;
                break;
            }
            // Done before the push below, so cells.size() is the index this cell is about to get.
            if (shared >= 0)
                sharedCells.push_back({cells.size(), shared});
            cells.push_back({row, col, std::move(text)});
        }
        // QByteArray shares its data, so the reader has to let go of it too before the memory can
        // be freed.
        x.clear();
        b = QByteArray(); // the sheet's part is read: its memory goes before the strings'
        // Shared strings: only those the cells read use are kept, and the table is read no
        // further than the last of them.
        if (!sharedCells.empty()) {
            std::vector<qint64> wanted;
            wanted.reserve(sharedCells.size());
            for (const SharedCell& c : sharedCells)
                wanted.push_back(c.index);
            // Sorted and without duplicates, the indexes can be matched in one pass forward
            // through the table. Cells that use 7, 2 and 7 give 2 and 7, and found keeps the same
            // order.
            std::sort(wanted.begin(), wanted.end());
            wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
            std::vector<QString> found(wanted.size());
            qint64 count = 0; // strings of the table read so far
            const Relationship* sst = FindType(wbRels, "/sharedStrings");
            const QString part = sst ? Resolve(workbookPart, sst->target) : QString();
            QByteArray bytesSst;
            if (sst && pkg.Read(part, bytesSst)) {
                QXmlStreamReader x(bytesSst);
                size_t next = 0; // the next wanted string
                while (next < wanted.size() && Next(x, part) != QXmlStreamReader::EndDocument) {
                    if (IsStart(x, "sst")) {
                        bool ok = false;
                        const qint64 declared =
                            x.attributes().value(QLatin1String("uniqueCount")).toLongLong(&ok);
                        // The declared count may be missing; when it is there, a table that is too
                        // large is refused before its strings are read.
                        if (ok && declared > m_limits.sharedStrings)
                            Refuse(QStringLiteral("%1: %2 shared strings (at most %3)")
                                       .arg(part)
                                       .arg(declared)
                                       .arg(m_limits.sharedStrings));
                    } else if (IsStart(x, "si")) {
                        // As wanted ascends, only its next entry needs comparing. For 2 and 7 the
                        // loop ends after string 7, with count at 8.
                        if (count == wanted[next])
                            found[next++] = RichText(x, part, "si");
                        else
                            Skip(x, part);
                        ++count;
                    }
                }
            }
            // Refuses when the table is missing, which leaves count at 0, or too short: string 7
            // needs a count of at least 8.
            if (count <= wanted.back())
                Refuse(QStringLiteral("%1: shared string %2 of %3")
                           .arg(sheetPart)
                           .arg(wanted.back())
                           .arg(count));
            for (const SharedCell& c : sharedCells) {
                // This finds the exact entry, as each cell's index was put into wanted above.
                const size_t at =
                    size_t(std::lower_bound(wanted.begin(), wanted.end(), c.index) - wanted.begin());
                cells[c.cell].text = found[at];
            }
            bytesSst = QByteArray();
        }
        Collect(cells, sheet);
        // Keeps a mark already set on the sheet and adds the one from the scan limit.
        sheet.cut = sheet.cut || cut;
        return true;
    } catch (const Refusal& r) {
        if (error)
            *error = r.why;
        sheet = CSheetData();
        return false;
    } catch (const std::bad_alloc&) {
        if (error)
            *error = QStringLiteral("out of memory");
        sheet = CSheetData();
        return false;
    }
}
