/*
 * Builds small spreadsheet files in memory and writes them to disk. On the .xlsx side, SampleXlsx
 * hands sheet XML to XlsxParts, and WriteZip packs the resulting parts into an archive. On the
 * .xls side, the Put helpers append little-endian fields, Record frames them, XlsWorkbookStream
 * joins the records into one stream and CompoundFile wraps that stream for WriteFile. Nothing is
 * shared between calls. The two samples place the same numbers and texts in the same cells, so a
 * change to one usually needs the same change in the other.
 */
#pragma once
// Small workbooks made by the tests: .xlsx packages written with libzip and .xls files (a
// BIFF8 workbook stream in a compound file) written byte by byte.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>
#include <cstring>
#include <map>
#include <vector>
#include <zip.h>

namespace fixtures {

// ---- .xlsx

struct XlsxPart
{
    QString name;
    QByteArray bytes;
    bool store = false; // stored instead of deflated
};

inline bool WriteZip(const QString& path, const std::vector<XlsxPart>& parts)
{
    QFile::remove(path);
    int err = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!za)
        return false;
    for (const XlsxPart& p : parts) {
        // libzip reads the buffer when the archive is closed: copies kept until then.
        void* copy = malloc(size_t(std::max<qsizetype>(p.bytes.size(), 1)));
        memcpy(copy, p.bytes.constData(), size_t(p.bytes.size()));
        // The last argument gives the copy to libzip, which releases it with free() when the
        // source goes; the buffer therefore has to come from malloc.
        zip_source_t* src = zip_source_buffer(za, copy, zip_uint64_t(p.bytes.size()), 1);
        // Once the add succeeds the archive owns the source. When it fails the source is still
        // ours, so it is freed by hand before the archive is discarded.
        const zip_int64_t index = zip_file_add(za, p.name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(src);
            zip_discard(za);
            return false;
        }
        zip_set_file_compression(za, zip_uint64_t(index), p.store ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 9);
    }
    // Compression and writing happen here, so this result, not the adds above, says whether the
    // file exists.
    return zip_close(za) == 0;
}

// The parts of a workbook with one sheet; the sheet's <sheetData> content, the shared strings,
// the custom number formats and the cell formats' number format ids are given.
inline std::vector<XlsxPart> XlsxParts(const QByteArray& sheetData, const QByteArray& sharedStrings,
                                       const QByteArray& numFmts, const std::vector<int>& xfFormats,
                                       bool date1904 = false)
{
    // A cell's s attribute is a position in this list, not a number format id: with {0, 4, 9, 164,
    // 165}, s="2" selects id 9.
    QByteArray xfs;
    for (int id : xfFormats)
        xfs += "<xf numFmtId=\"" + QByteArray::number(id) +
               "\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"" +
               (id ? " applyNumberFormat=\"1\"" : "") + "/>";
    const QByteArray ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
    const QByteArray rns = "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
    const QByteArray relType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    // The relationships are listed out of sheet order on purpose of the lookup: Sheet1 is rId7 and
    // Sheet2, listed first, is rId8. A reader that takes the first worksheet relationship instead
    // of following r:id gets the lone 99 of Sheet2.
    return {
        {"[Content_Types].xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
         "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"rels\" "
         "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
         "<Override PartName=\"/xl/workbook.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
         "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
         "<Override PartName=\"/xl/sharedStrings.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>"
         "<Override PartName=\"/xl/styles.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
         "</Types>"},
        {"_rels/.rels",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"" +
             relType + "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook " + ns + " " + rns + ">" +
                                (date1904 ? "<workbookPr date1904=\"1\"/>" : "<workbookPr/>") +
                                "<sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId7\"/>"
                                "<sheet name=\"Sheet2\" sheetId=\"2\" r:id=\"rId8\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId8\" Type=\"" +
             relType + "worksheet\" Target=\"worksheets/sheet2.xml\"/><Relationship Id=\"rId7\" Type=\"" +
             relType + "worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" Type=\"" +
             relType + "sharedStrings\" Target=\"sharedStrings.xml\"/><Relationship Id=\"rId3\" Type=\"" +
             relType + "styles\" Target=\"styles.xml\"/></Relationships>"},
        {"xl/worksheets/sheet1.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet " + ns + " " +
                                         rns + "><sheetData>" + sheetData + "</sheetData></worksheet>"},
        {"xl/worksheets/sheet2.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet " + ns +
                                         "><sheetData><row r=\"1\"><c r=\"A1\"><v>99</v></c></row>"
                                         "</sheetData></worksheet>"},
        {"xl/sharedStrings.xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><sst " + ns + ">" + sharedStrings + "</sst>"},
        {"xl/styles.xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><styleSheet " + ns + "><numFmts>" + numFmts +
             "</numFmts><cellStyleXfs count=\"1\"><xf numFmtId=\"0\"/></cellStyleXfs><cellXfs>" + xfs +
             "</cellXfs></styleSheet>"},
    };
}

// The test workbook: numbers, a thousands format, a percent, a date, CJK text, a rich run with
// a phonetic part, an inline string, a boolean, an error, the used range from C2 to AD3
// (28 columns).
inline std::vector<XlsxPart> SampleXlsx(bool date1904 = false)
{
    // Row 1 and columns A and B are absent, so the used range does not start at A1. 45366 is
    // 2024-03-15 in the 1900 date system and 2028-03-16 when date1904 is set; the .75 in H2 adds
    // 18:00. H2 also carries a formula, whose stored result is the value to read.
    const QByteArray sheet =
        "<row r=\"2\"><c r=\"C2\"><v>42</v></c><c r=\"D2\"><v>3.5</v></c>"
        "<c r=\"E2\" s=\"1\"><v>1234.5</v></c><c r=\"F2\" s=\"2\"><v>0.25</v></c>"
        "<c r=\"G2\" s=\"3\"><v>45366</v></c><c r=\"H2\" s=\"4\"><f>TODAY()</f><v>45366.75</v></c></row>"
        "<row r=\"3\"><c r=\"C3\" t=\"s\"><v>0</v></c><c r=\"D3\" t=\"s\"><v>1</v></c>"
        "<c r=\"E3\" t=\"inlineStr\"><is><t>内联</t></is></c><c r=\"F3\" t=\"b\"><v>1</v></c>"
        "<c r=\"G3\" t=\"e\"><v>#DIV/0!</v></c><c r=\"AD3\" t=\"s\"><v>2</v></c></row>";
    // Cells refer to these by position. Entry 1 is split into two runs that join to 红色; the
    // phonetic text in rPh is not part of the cell's text.
    const QByteArray strings =
        "<si><t>价格</t></si>"
        "<si><r><t>红</t></r><r><rPr><b/></rPr><t>色</t></r><rPh sb=\"0\" eb=\"1\"><t>ホン</t>"
        "</rPh></si><si><t xml:space=\"preserve\">最后</t></si>";
    // Ids from 164 up are the custom ones and need a definition here; 4 and 9 are built in and
    // have none. The first code escapes its dashes with backslashes, the second leaves them bare.
    const QByteArray numFmts = "<numFmt numFmtId=\"164\" formatCode=\"yyyy\\-mm\\-dd\"/>"
                               "<numFmt numFmtId=\"165\" formatCode=\"yyyy-mm-dd hh:mm\"/>";
    return XlsxParts(sheet, strings, numFmts, {0, 4, 9, 164, 165}, date1904);
}

// ---- .xls

inline void Put16(QByteArray& b, int v)
{
    // Only the low 16 bits survive: 0x12345 is written as the bytes 45 23.
    char c[2];
    qToLittleEndian<quint16>(quint16(v), c);
    b.append(c, 2);
}

inline void Put32(QByteArray& b, quint32 v)
{
    char c[4];
    qToLittleEndian<quint32>(v, c);
    b.append(c, 4);
}

// Copies the bit pattern through an integer, so the byte order can be fixed without converting the
// value.
inline void PutDouble(QByteArray& b, double v)
{
    quint64 bits;
    memcpy(&bits, &v, 8);
    char c[8];
    qToLittleEndian<quint64>(bits, c);
    b.append(c, 8);
}

// Frames data as a BIFF record: type, length, then the bytes. The length leaves out the four
// header bytes, so two bytes B0 04 under type 0x0042 become 42 00 02 00 B0 04. Nothing is split
// into continuation records, so data has to stay within BIFF8's limit of 8224 bytes for one
// record.
inline QByteArray Record(int type, const QByteArray& data)
{
    QByteArray r;
    Put16(r, type);
    Put16(r, int(data.size()));
    return r + data;
}

// Gives bare code units with neither length nor terminator; each caller adds what its structure
// needs. A character outside the basic plane takes two units.
inline QByteArray Utf16(const QString& s)
{
    QByteArray b;
    for (QChar c : s)
        Put16(b, c.unicode());
    return b;
}

// One cell for XlsWorkbookStream, either a number or a text; an empty text means a number, so an
// empty string cell cannot be expressed.
struct XlsCell
{
    // Zero-based: row 2, column 29 is AD3.
    int row, col;
    // Position among the three cell formats, 0 to 2, not a number format id.
    int xf;
    double number; // when text is empty
    QString text;  // a shared string
};

// A BIFF8 workbook stream with one worksheet of the cells; cell formats: 0 General, 1 percent,
// 2 date. `extra` records go into the workbook globals after the date mode.
inline QByteArray XlsWorkbookStream(const std::vector<XlsCell>& cells, const QByteArray& extra = {})
{
    // Both substreams open with this record; type 0x0005 starts the workbook globals and 0x0010 a
    // worksheet.
    auto bof = [](int type) {
        QByteArray d;
        Put16(d, 0x0600);
        Put16(d, type);
        Put16(d, 0x0DBB);
        Put16(d, 0x07CC);
        Put32(d, 0);
        Put32(d, 0x06);
        return Record(0x0809, d);
    };
    // Each distinct text is stored once, numbered in order of first appearance, and cells with
    // equal text share that number.
    std::vector<QString> strings;
    std::map<QString, int> index;
    for (const XlsCell& c : cells)
        if (!c.text.isEmpty() && !index.count(c.text)) {
            index[c.text] = int(strings.size());
            strings.push_back(c.text);
        }

    QByteArray globals = bof(0x0005);
    QByteArray cp;
    Put16(cp, 0x04B0);
    globals += Record(0x0042, cp);
    QByteArray dm;
    Put16(dm, 0);
    globals += Record(0x0022, dm);
    globals += extra;
    QByteArray font;
    Put16(font, 200);
    Put16(font, 0);
    Put16(font, 0x7FFF);
    Put16(font, 400);
    Put16(font, 0);
    font += char(0);
    font += char(0);
    font += char(0);
    font += char(0);
    // The length of the font name in characters, followed by the flag for two-byte characters; a
    // different name needs a different count.
    font += char(5);
    font += char(1);
    font += Utf16(QStringLiteral("Arial"));
    for (int i = 0; i < 5; ++i) // five fonts, as every workbook has (index 4 is skipped)
        globals += Record(0x0031, font);
    // Number format ids in the order that XlsCell::xf counts them.
    const int formats[] = {0, 9, 14};
    for (int i = 0; i < 16; ++i) { // the style records every workbook starts with, then three cell formats
        QByteArray xf;
        Put16(xf, 0);
        Put16(xf, 0);
        Put16(xf, 0xFFF5);
        Put16(xf, 0x20);
        Put16(xf, 0);
        Put32(xf, 0);
        Put32(xf, 0);
        Put16(xf, 0x20C0);
        globals += Record(0x00E0, xf);
    }
    for (int f : formats) {
        QByteArray xf;
        Put16(xf, 0);
        Put16(xf, f);
        // Bit 0x0004 is set in the style records' 0xFFF5 and clear here, which makes this a cell
        // format; its parent is style record 0.
        Put16(xf, 0x0001);
        Put16(xf, 0x20);
        Put16(xf, 0);
        Put32(xf, 0);
        Put32(xf, 0);
        Put16(xf, 0x20C0);
        globals += Record(0x00E0, xf);
    }
    // Filler, so that the stream is large enough to live outside the compound file's mini stream.
    globals += Record(0x00EB, QByteArray(4200, '\0'));
    const QString sheetName = QStringLiteral("Sheet1");
    QByteArray bs;
    Put32(bs, 0); // patched below
    bs += char(0);
    bs += char(0);
    // The name is counted in characters, and the zero after it says one byte for each, which is
    // why it is written as Latin-1.
    bs += char(sheetName.size());
    bs += char(0);
    bs += sheetName.toLatin1();
    // Has to be taken before the record is appended: the offset field is the first thing in the
    // data, just past the four-byte record header.
    const qsizetype boundsheetAt = globals.size() + 4;
    globals += Record(0x0085, bs);
    QByteArray sst;
    Put32(sst, quint32(strings.size()));
    Put32(sst, quint32(strings.size()));
    for (const QString& s : strings) {
        // The length counts UTF-16 units, not bytes, and the 1 after it marks two-byte characters.
        Put16(sst, int(s.size()));
        sst += char(1);
        sst += Utf16(s);
    }
    globals += Record(0x00FC, sst);
    globals += Record(0x000A, QByteArray());

    QByteArray sheet = bof(0x0010);
    int maxRow = 0, maxCol = 0;
    for (const XlsCell& c : cells) {
        maxRow = std::max(maxRow, c.row);
        maxCol = std::max(maxCol, c.col);
    }
    QByteArray dim;
    Put32(dim, 0);
    // The end bounds are one past the last used row and column: the sample's last cell at row 2,
    // column 29 gives 3 and 30. The start bounds stay 0 wherever the first cell is.
    Put32(dim, quint32(maxRow + 1));
    Put16(dim, 0);
    Put16(dim, maxCol + 1);
    Put16(dim, 0);
    sheet += Record(0x0200, dim);
    for (const XlsCell& c : cells) {
        QByteArray d;
        Put16(d, c.row);
        Put16(d, c.col);
        // Cell formats share one numbering with the sixteen style records before them, so xf 1,
        // the percent, is stored as 17.
        Put16(d, 16 + c.xf);
        if (c.text.isEmpty()) {
            PutDouble(d, c.number);
            sheet += Record(0x0203, d);
        } else {
            Put32(d, quint32(index[c.text]));
            sheet += Record(0x00FD, d);
        }
    }
    sheet += Record(0x000A, QByteArray());
    // The sheet begins where the globals end, which is known only now. Overwriting the four
    // placeholder bytes leaves the size unchanged, so the offset stays true.
    qToLittleEndian<quint32>(quint32(globals.size()), globals.data() + boundsheetAt);
    return globals + sheet;
}

// A compound file (version 3, 512-byte sectors) holding one stream "Workbook" of 4096 bytes
// or more: the FAT in sector 0, the stream from sector 1, the directory last.
inline QByteArray CompoundFile(const QByteArray& stream)
{
    constexpr quint32 kFree = 0xFFFFFFFF, kEnd = 0xFFFFFFFE, kFatSect = 0xFFFFFFFD, kNoStream = 0xFFFFFFFF;
    // Rounds up to whole sectors: 4097 bytes take 9.
    const int streamSectors = int((stream.size() + 511) / 512);
    const int dirSector = 1 + streamSectors;
    QByteArray header;
    header += QByteArray::fromHex("D0CF11E0A1B11AE1");
    header += QByteArray(16, '\0');
    Put16(header, 0x003E);
    Put16(header, 0x0003);
    Put16(header, 0xFFFE);
    Put16(header, 9);
    Put16(header, 6);
    header += QByteArray(6, '\0');
    Put32(header, 0);
    Put32(header, 1); // FAT sectors
    Put32(header, quint32(dirSector));
    Put32(header, 0);
    // Streams shorter than this are looked up in the mini stream, which is not written here; hence
    // the lower limit on the stream's size.
    Put32(header, 4096);
    Put32(header, kEnd);
    Put32(header, 0);
    Put32(header, kEnd);
    Put32(header, 0);
    Put32(header, 0); // DIFAT[0]: the FAT is sector 0
    // The 109 slots bring the header to exactly 512 bytes, so sector n starts at (n + 1) * 512.
    for (int i = 1; i < 109; ++i)
        Put32(header, kFree);

    QByteArray fat;
    Put32(fat, kFatSect);
    // Entry i + 1 belongs to stream sector i and names the next sector. With three sectors, entry
    // 1 holds 2, entry 2 holds 3 and entry 3 ends the chain.
    for (int i = 0; i < streamSectors; ++i)
        Put32(fat, i + 1 < streamSectors ? quint32(i + 2) : kEnd);
    Put32(fat, kEnd); // the directory
    // One FAT sector has 128 entries. The FAT and the directory use two, leaving 126 for the
    // stream, or 64512 bytes at most.
    while (fat.size() < 512)
        Put32(fat, kFree);

    QByteArray body = stream;
    // Without the padding the directory would not start on a sector boundary.
    body.append(QByteArray(streamSectors * 512 - stream.size(), '\0'));

    // Makes one directory entry of 128 bytes. The name field is 64 bytes with its terminator, so a
    // name may have up to 31 characters.
    auto entry = [&](const QString& name, int type, quint32 child, quint32 start, quint32 size) {
        QByteArray e = Utf16(name);
        Put16(e, 0);
        e.append(QByteArray(64 - e.size(), '\0'));
        // In bytes, terminator included: 18 for "Workbook", and 0 for an unused entry.
        Put16(e, name.isEmpty() ? 0 : int(name.size() + 1) * 2);
        e += char(type);
        e += char(1);
        Put32(e, kNoStream);
        Put32(e, kNoStream);
        Put32(e, child);
        e += QByteArray(16 + 4 + 16, '\0');
        Put32(e, start);
        Put32(e, size);
        Put32(e, 0);
        return e;
    };
    // The root's child is entry 1, the stream, which starts at sector 1. Two unused entries fill
    // the sector, as four times 128 is 512.
    QByteArray dir = entry(QStringLiteral("Root Entry"), 5, 1, kEnd, 0) +
                     entry(QStringLiteral("Workbook"), 2, kNoStream, 1, quint32(stream.size())) +
                     entry(QString(), 0, kNoStream, 0, 0) + entry(QString(), 0, kNoStream, 0, 0);
    // This order has to match the sector numbers written above.
    return header + fat + body + dir;
}

// The cells of the .xlsx sample that XlsCell can express; its formula, inline string, boolean and
// error are left out.
inline std::vector<XlsCell> SampleXlsCells()
{
    return {
        {1, 2, 0, 42, {}},
        {1, 3, 0, 3.5, {}},
        {1, 4, 0, 1234.5, {}},
        {1, 5, 1, 0.25, {}},
        {1, 6, 2, 45366, {}},
        {2, 2, 0, 0, QStringLiteral("价格")},
        {2, 3, 0, 0, QStringLiteral("红色")},
        {2, 29, 0, 0, QStringLiteral("最后")},
    };
}

inline bool WriteFile(const QString& path, const QByteArray& bytes)
{
    // A short write counts as failure, not only a failed open.
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace fixtures
