/*
 * Checks how numbers are shown under spreadsheet format codes and how .xlsx and .xls workbooks
 * become tables of text. Most reader tests build a workbook from the fixtures, write it to a
 * temporary directory, call Read and compare cells, with rows and columns counted from the first
 * used cell. Damaged or over-limit workbooks must make Read return false with a reason in the
 * error string. An .xls is decoded in a separate process whose reply goes through TakeReply, so
 * that reply is also tested on its own with bytes built here.
 */
#include "tables/SheetReader.h"
#include "WorkbookFixtures.h"
#include "common/BoundedRun.h"
#include "common/DecoderChildren.h"
#include "tables/GridClipboard.h"
#include "tables/NumberFormat.h"
#include "tables/XlsSheetReader.h"
#include "tables/XlsWire.h"
#include "tables/XlsxSheetReader.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>
#include <sys/resource.h>

namespace {

// The bounds are tested before Text is called, and a position past the table gives a marker
// instead of an empty string. A table that came out too small therefore fails even where an empty
// cell is expected. Negative positions are not caught.
QString At(const CSheetData& s, int row, int col)
{
    return row < s.rows && col < s.cols ? s.Text(row, col) : QStringLiteral("<outside>");
}

// Positions are relative to the used range, not to A1: in the sample, whose range starts at C2,
// the entry (0, 0) is C2 and (1, 27) is AD3.
struct Expected
{
    int row, col;
    const char16_t* text;
};

} // namespace

TEST(NumberFormat, ShowsNumbersAsTheirCodesDo)
{
    // Halves round away from zero: 0.5 under "0" gives 1 and 2.25 under "0.0" gives 2.3, where
    // rounding to even would give 0 and 2.2. For dates the whole part counts days and the fraction
    // is the time, so 45366.75 is 18:00 on 2024-03-15. Bracketed hours run past a day: 1.5 days
    // are 36:00:00.
    struct Case
    {
        double value;
        // An empty code means the same as General: up to nine decimals for 1/3, and exponent form
        // for a number as long as 123456789012. The letters mm are the month after a year but the
        // minutes after an hour, as the date and time case shows.
        const char16_t* code;
        // The 1900 system counts a 29 February 1900 that never existed. Day 59 is 28 February and
        // day 61 is 1 March, so a conversion by plain day counting is one day out on one side of
        // day 60.
        const char16_t* shown;
    } cases[] = {
        {42, u"", u"42"},
        {3.5, u"General", u"3.5"},
        {1.0 / 3, u"", u"0.333333333"},
        {123456789012.0, u"", u"1.23457E+11"},
        {-0.5, u"", u"-0.5"},
        {1234.5, u"#,##0.00", u"1,234.50"},
        {1234567, u"#,##0", u"1,234,567"},
        {0.5, u"0", u"1"},
        {2.25, u"0.0", u"2.3"},
        {0.25, u"0%", u"25%"},
        {0.1234, u"0.00%", u"12.34%"},
        {-12.5, u"0.00;(0.00)", u"(12.50)"},
        {-12.5, u"0.00", u"-12.50"},
        {0, u"0;-0;\"zero\"", u"zero"},
        {12345, u"0.00E+00", u"1.23E+04"},
        {7, u"\"No. \"0", u"No. 7"},
        {7.5, u"#,##0.00 \"kg\"", u"7.50 kg"},
        {1234, u"[Red]#,##0", u"1,234"},
        {5, u"$#,##0", u"$5"},
        {45366, u"yyyy-mm-dd", u"2024-03-15"},
        {45366, u"yyyy\\-mm\\-dd", u"2024-03-15"},
        {45366, u"yyyy/m/d", u"2024/3/15"},
        {45366, u"d-mmm-yy", u"15-Mar-24"},
        {45366, u"dddd, mmmm d", u"Friday, March 15"},
        {45366.75, u"yyyy-mm-dd hh:mm", u"2024-03-15 18:00"},
        {0.75, u"h:mm AM/PM", u"6:00 PM"},
        {0.5 + 30.0 / 86400, u"hh:mm:ss", u"12:00:30"},
        {1.5, u"[h]:mm:ss", u"36:00:00"},
        {45366, u"yyyy\"年\"m\"月\"d\"日\"", u"2024年3月15日"},
        {61, u"yyyy-mm-dd", u"1900-03-01"},
        {59, u"yyyy-mm-dd", u"1900-02-28"},
        {std::numeric_limits<double>::infinity(), u"", u"#NUM!"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CNumberFormat::Format(c.value, QString::fromUtf16(c.code), false),
                  QString::fromUtf16(c.shown))
            << c.value << " " << QString::fromUtf16(c.code).toStdString();
    // The 1904 system counts from 1904-01-01.
    EXPECT_EQ(CNumberFormat::Format(45366, QStringLiteral("yyyy-mm-dd"), true), QStringLiteral("2028-03-16"));
    // Workbooks may name a format by number alone, without giving its code. Number 9 is the whole
    // percent and 14 a date.
    EXPECT_EQ(CNumberFormat::BuiltinCode(9), QStringLiteral("0%"));
    EXPECT_TRUE(CNumberFormat::IsDateCode(CNumberFormat::BuiltinCode(14)));
    // Telling dates from other codes matters because a date and a plain number are stored alike,
    // as a number; only the code makes the difference.
    EXPECT_FALSE(CNumberFormat::IsDateCode(QStringLiteral("#,##0.00")));
}

// A code read once shows every number as the code read for that number does: one object picks
// the positive, negative or zero section by the value, dates included.
TEST(NumberFormat, CodeReadOnceShowsEveryNumber)
{
    // The sections stand for positive, negative and zero in that order. The negative section
    // supplies its own brackets, so -2 is shown as (2.00) without a minus sign.
    const CNumberFormat::Code sections(QStringLiteral("#,##0.00;(#,##0.00);\"zero\""));
    const CNumberFormat::Code date(QStringLiteral("yyyy-mm-dd"));
    // A code built from nothing acts as General.
    const CNumberFormat::Code general;
    const struct
    {
        // A reference, so several cases share one object. That shows formatting one value leaves
        // nothing behind that changes the next: 7 still takes the first section after -2 and 0
        // have taken theirs.
        const CNumberFormat::Code& code;
        double value;
        const char* shown;
    } cases[] = {{sections, 1234.5, "1,234.50"},
                 {sections, -2, "(2.00)"},
                 {sections, 0, "zero"},
                 {sections, 7, "7.00"},
                 {date, 45366, "2024-03-15"},
                 {general, 1.0 / 3, "0.333333333"},
                 {general, 42, "42"}};
    for (const auto& c : cases)
        EXPECT_EQ(c.code.Format(c.value, false), QString::fromLatin1(c.shown)) << c.value;
    // The date system is given with each call and is not part of the code, so the object that
    // showed 2024-03-15 also serves 1904 workbooks. The two systems start 1462 days apart, which
    // moves the same number by four years and one day.
    EXPECT_EQ(date.Format(45366, true), QStringLiteral("2028-03-16"));
}

TEST(NumberFormat, InfiniteUndefinedAndOverflowingNumbersShowAsErrorsInEveryCode)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each percent sign multiplies by 100, so 1e300 exceeds the range of double at the fifth sign
    // (1e310) and must show as an error even though the stored value is finite. At the other end,
    // 5e-324 is the smallest positive double: its digits must survive the scaling by a power of
    // ten that small.
    struct Case
    {
        double value;
        // The error replaces the whole result: no bracket, sign or percent from the chosen section
        // is added around it.
        const char16_t* code;
        const char16_t* shown;
    } cases[] = {
        {inf, u"0.00E+00", u"#NUM!"},
        {-inf, u"0.00E+00", u"#NUM!"},
        {nan, u"0.00E+00", u"#NUM!"},
        {nan, u"#,##0.00", u"#NUM!"},
        {-inf, u"0.00;(0.00)", u"#NUM!"},
        {inf, u"yyyy-mm-dd", u"#NUM!"},
        {nan, u"", u"#NUM!"},
        {1e300, u"0%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%", u"#NUM!"},
        {5e-324, u"0.00E+00", u"4.94E-324"},
        {9.996, u"0.00E+00", u"1.00E+01"}, // rounding carries into the exponent
        {0, u"0.00E+00", u"0.00E+00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CNumberFormat::Format(c.value, QString::fromUtf16(c.code), false),
                  QString::fromUtf16(c.shown))
            << c.value << " " << QString::fromUtf16(c.code).toStdString();
}

TEST(NumberFormat, CodesAreTakenApartOnceAndHeldToTheSpreadsheetLength)
{
    CNumberFormat::Code code;
    QString why;
    // The longest code still accepted, so the limit itself counts as valid and one character more
    // does not.
    ASSERT_TRUE(CNumberFormat::Compile(QString(CNumberFormat::kMaxCodeLength, u'0'), &code, &why));
    // Each zero in the code asks for a digit, so 7 is padded with zeros to the full length of the
    // code.
    EXPECT_EQ(CNumberFormat::Format(7, code, false), QString(CNumberFormat::kMaxCodeLength - 1, u'0') + u'7');
    // The same object held the long code of zeros until now. A refusal must not leave that old
    // code in place, or the next value would still come out padded.
    EXPECT_FALSE(CNumberFormat::Compile(QString(CNumberFormat::kMaxCodeLength + 1, u'0'), &code, &why));
    EXPECT_TRUE(why.contains(QStringLiteral("256 characters"))) << why.toStdString();
    // A code too long to take shows General; a refused compile leaves General.
    EXPECT_EQ(CNumberFormat::Format(7, code, false), QStringLiteral("7"));
    // Formatting straight from a string has no way to report a refusal, so the fallback is what
    // the caller sees.
    EXPECT_EQ(CNumberFormat::Format(7.5, QString(60000, u'0'), false), QStringLiteral("7.5"));
    // One compiled code serves any number of values.
    ASSERT_TRUE(CNumberFormat::Compile(QStringLiteral("#,##0.00;(#,##0.00);\"nil\""), &code));
    EXPECT_EQ(CNumberFormat::Format(1234.5, code, false), QStringLiteral("1,234.50"));
    EXPECT_EQ(CNumberFormat::Format(-2, code, false), QStringLiteral("(2.00)"));
    EXPECT_EQ(CNumberFormat::Format(0, code, false), QStringLiteral("nil"));
}

TEST(SheetReader, XlsxFirstSheetImportsAsShown)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sample.xlsx"));
    ASSERT_TRUE(fixtures::WriteZip(path, fixtures::SampleXlsx()));
    CSheetData sheet;
    QString error;
    ASSERT_TRUE(CXlsxSheetReader().Read(path, sheet, &error)) << error.toStdString();
    // The used range runs from C2 to AD3: 2 rows of 28 columns.
    EXPECT_EQ(sheet.firstRow, 1);
    // Both first positions count from 0: row 2 is 1 and column C is 2.
    EXPECT_EQ(sheet.firstCol, 2);
    EXPECT_EQ(sheet.rows, 2);
    EXPECT_EQ(sheet.cols, 28);
    // Nothing was left out because of the import limits.
    EXPECT_FALSE(sheet.cut);
    const Expected expected[] = {
        {0, 0, u"42"},    {0, 1, u"3.5"},        {0, 2, u"1,234.50"},
        {0, 3, u"25%"},   {0, 4, u"2024-03-15"}, {0, 5, u"2024-03-15 18:00"},
        {0, 6, u""},      {1, 0, u"价格"},       {1, 1, u"红色"},
        {1, 2, u"内联"},  {1, 3, u"TRUE"},       {1, 4, u"#DIV/0!"},
        {1, 27, u"最后"},
    };
    for (const Expected& e : expected)
        EXPECT_EQ(At(sheet, e.row, e.col), QString::fromUtf16(e.text)) << e.row << "," << e.col;

    // The 1904 flag moves the dates.
    const QString path1904 = dir.filePath(QStringLiteral("1904.xlsx"));
    // The same cells with the workbook's 1904 flag set.
    ASSERT_TRUE(fixtures::WriteZip(path1904, fixtures::SampleXlsx(true)));
    // The table from the first file is passed in again, so Read must replace its contents instead
    // of adding to them.
    ASSERT_TRUE(CXlsxSheetReader().Read(path1904, sheet, &error));
    EXPECT_EQ(At(sheet, 0, 4), QStringLiteral("2028-03-16"));
}

// Numbers as files write them: padded, signed, with exponents, and forms only Qt's reader takes;
// a value that is no number shows as written. Column B has "0.00", the rest General.
TEST(SheetReader, XlsxNumberValuesAsWritten)
{
    // A value counts as a number only if all of it is one: "12abc" and "1+2" are not shortened to
    // 12 and 1, while spaces around 12.5 do no harm. Digits of other scripts stay text.
    const struct
    {
        const char* value;
        // The text in column A, which names no style.
        const char* general;
        // The text in column B. A value that is no number is the same in both columns, since a
        // number format has nothing to act on.
        const char* fixed2;
    } cases[] = {
        {"12.5", "12.5", "12.50"},
        {" 12.5 ", "12.5", "12.50"},
        {"-0.25", "-0.25", "-0.25"},
        {"+3", "3", "3.00"},
        {"1e3", "1000", "1000.00"},
        {"2.5E-1", "0.25", "0.25"},
        {"2.E+1", "20", "20.00"},
        {".5", "0.5", "0.50"},
        {"12abc", "12abc", "12abc"},
        {"1+2", "1+2", "1+2"},
        {"-", "-", "-"},
        {"١٢", "١٢", "١٢"},
    };
    QByteArray rows;
    int r = 1;
    for (const auto& c : cases) {
        // One number serves the row and both references. The first case becomes row 1 with A1 and
        // B1, each holding the same value.
        const QByteArray n = QByteArray::number(r++);
        // The values go into the XML unescaped, so a new case must not contain an ampersand or a
        // less-than sign.
        rows += "<row r=\"" + n + "\"><c r=\"A" + n + "\"><v>" + c.value + "</v></c><c r=\"B" + n +
                "\" s=\"1\"><v>" + c.value + "</v></c></row>";
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("numbers.xlsx"));
    // The last argument lists the number format of each style by position: s="1" picks the second
    // entry, format 2, which is "0.00".
    ASSERT_TRUE(fixtures::WriteZip(path, fixtures::XlsxParts(rows, QByteArray(), QByteArray(), {0, 2})));
    CSheetData sheet;
    QString error;
    ASSERT_TRUE(CXlsxSheetReader().Read(path, sheet, &error)) << error.toStdString();
    // Has to stop the test on a mismatch, because the loop below runs over the table's rows and
    // indexes the cases with them.
    ASSERT_EQ(sheet.rows, int(std::size(cases)));
    for (int i = 0; i < sheet.rows; ++i) {
        EXPECT_EQ(At(sheet, i, 0), QString::fromUtf8(cases[i].general)) << cases[i].value;
        EXPECT_EQ(At(sheet, i, 1), QString::fromUtf8(cases[i].fixed2)) << cases[i].value;
    }
}

TEST(SheetReader, XlsFirstSheetImports)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sample.xls"));
    // Two layers are built: the stream of workbook records, and the compound file that holds it as
    // a stream inside.
    ASSERT_TRUE(fixtures::WriteFile(
        path, fixtures::CompoundFile(fixtures::XlsWorkbookStream(fixtures::SampleXlsCells()))));
    CSheetData sheet;
    QString error;
    ASSERT_TRUE(CXlsSheetReader().Read(path, sheet, &error)) << error.toStdString();
    // The same range as in the .xlsx sample, C2 to AD3, so both readers must agree on where the
    // used range starts and how large it is.
    EXPECT_EQ(sheet.firstRow, 1);
    EXPECT_EQ(sheet.firstCol, 2);
    EXPECT_EQ(sheet.rows, 2);
    EXPECT_EQ(sheet.cols, 28);
    // The library gives dates, not number formats: other numbers show in General form.
    const Expected expected[] = {
        {0, 0, u"42"},         {0, 1, u"3.5"},  {0, 2, u"1234.5"}, {0, 3, u"0.25"},
        {0, 4, u"2024-03-15"}, {1, 0, u"价格"}, {1, 1, u"红色"},   {1, 27, u"最后"},
    };
    for (const Expected& e : expected)
        EXPECT_EQ(At(sheet, e.row, e.col), QString::fromUtf16(e.text)) << e.row << "," << e.col;
}

TEST(SheetReader, ReaderIsChosenBySuffixInAnyCase)
{
    // Only the name is looked at: no such files exist. The returned pointer owns the reader and
    // dies at the end of the expression, so the cast result may be tested but not kept.
    EXPECT_TRUE(dynamic_cast<CXlsSheetReader*>(CSheetReader::ForFile(QStringLiteral("/a/b.XLS")).get()));
    EXPECT_TRUE(dynamic_cast<CXlsxSheetReader*>(CSheetReader::ForFile(QStringLiteral("b.Xlsx")).get()));
    EXPECT_FALSE(CSheetReader::ForFile(QStringLiteral("b.grid")));
    // The last suffix decides, and a bare "xls" without a dot is a name with no suffix.
    EXPECT_FALSE(CSheetReader::ForFile(QStringLiteral("b.xls.txt")));
    EXPECT_FALSE(CSheetReader::ForFile(QStringLiteral("xls")));
}

TEST(SheetReader, HostileWorkbooksAreRefused)
{
    QTemporaryDir dir;
    // Builds a package that is sound except for what the caller puts into the sheet or the string
    // table. With the default table of one string, index 0 is the only valid one.
    auto sheetWith = [](const QByteArray& sheetData, const QByteArray& strings = "<si><t>a</t></si>") {
        return fixtures::XlsxParts(sheetData, strings, QByteArray(), {0});
    };
    struct Case
    {
        const char* name;
        std::vector<fixtures::XlsxPart> parts;
        // Matching part of the text shows that the workbook was refused for the intended fault and
        // not for some other one.
        const char* reason; // part of the error text
    };
    std::vector<fixtures::XlsxPart> dtd = sheetWith("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>");
    // Entity b expands to eight times the ten letters of a. Nested further, such definitions grow
    // without bound, so the declaration itself is refused before any expansion. Part 4 is the
    // worksheet.
    dtd[4].bytes =
        "<?xml version=\"1.0\"?><!DOCTYPE worksheet [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b "
        "\"&a;&a;&a;&a;&a;&a;&a;&a;\">]><worksheet><sheetData><row><c t=\"inlineStr\"><is><t>&b;</t>"
        "</is></c></row></sheetData></worksheet>";
    std::vector<fixtures::XlsxPart> bomb = sheetWith("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>");
    // The comment holds 8 MiB of spaces, which deflate to a tiny fraction of that. The sheet's
    // real content is a single cell.
    bomb[4].bytes = "<worksheet><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row></sheetData><!--" +
                    QByteArray(8 << 20, ' ') + "--></worksheet>";
    std::vector<Case> cases;
    cases.push_back({"dtd.xlsx", dtd, "DTD"});
    cases.push_back({"bomb.xlsx", bomb, "compressed"});
    // The last column of an .xlsx sheet is XFD, so XFE is the first reference out of range.
    cases.push_back(
        {"badref.xlsx", sheetWith("<row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row>"), "cell reference"});
    // One past the last row, 1048576. The cell names no reference, so the row number alone has to
    // be checked.
    cases.push_back({"bigrow.xlsx", sheetWith("<row r=\"1048577\"><c><v>1</v></c></row>"), "row"});
    cases.push_back(
        {"sst.xlsx", sheetWith("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>7</v></c></row>"), "shared string"});
    // A negative index needs its own check: a test against the table's size alone would let -1
    // through.
    cases.push_back(
        {"sstneg.xlsx", sheetWith("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>-1</v></c></row>"), "shared string"});
    // The row is never closed. The reason names the sheet's part, so a user can tell which piece
    // of the package is damaged.
    cases.push_back({"unclosed.xlsx", sheetWith("<row r=\"1\"><c r=\"A1\"><v>1</v></c>"), "sheet1.xml"});
    std::vector<fixtures::XlsxPart> outside = sheetWith("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>");
    // The path to the sheet now climbs out of the package. A target like this must be refused as a
    // path, before anything is looked up under it.
    outside[3].bytes.replace("worksheets/sheet1.xml", "../../etc/passwd");
    cases.push_back({"outside.xlsx", outside, "outside the package"});
    for (const Case& c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        ASSERT_TRUE(fixtures::WriteZip(path, c.parts)) << c.name;
        CSheetData sheet;
        QString error;
        EXPECT_FALSE(CXlsxSheetReader().Read(path, sheet, &error)) << c.name;
        EXPECT_TRUE(error.contains(QString::fromLatin1(c.reason))) << c.name << ": " << error.toStdString();
        // A refused workbook leaves no partial table, even where the fault comes after cells that
        // could be read.
        EXPECT_EQ(sheet.rows, 0) << c.name;
    }

    // A package cut short is no package.
    const QString good = dir.filePath(QStringLiteral("good.xlsx"));
    ASSERT_TRUE(fixtures::WriteZip(good, fixtures::SampleXlsx()));
    QFile f(good);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray whole = f.readAll();
    f.close();
    const QString cut = dir.filePath(QStringLiteral("cut.xlsx"));
    // A zip archive keeps its directory at the end, so the first half has entries but nothing that
    // lists them.
    ASSERT_TRUE(fixtures::WriteFile(cut, whole.left(whole.size() / 2)));
    CSheetData sheet;
    QString error;
    EXPECT_FALSE(CXlsxSheetReader().Read(cut, sheet, &error));
    EXPECT_FALSE(error.isEmpty());

    // Files that are not workbooks at all, and a damaged compound file.
    const QString text = dir.filePath(QStringLiteral("text.xls"));
    ASSERT_TRUE(fixtures::WriteFile(text, "just some text, no workbook"));
    // Both readers get the same plain text, so they have to judge by the content and not rely on
    // the suffix that chose them.
    EXPECT_FALSE(CXlsSheetReader().Read(text, sheet, &error));
    EXPECT_FALSE(CXlsxSheetReader().Read(text, sheet, &error));
    QByteArray xls = fixtures::CompoundFile(fixtures::XlsWorkbookStream(fixtures::SampleXlsCells()));
    const QString damaged = dir.filePath(QStringLiteral("damaged.xls"));
    // Cut from the end, so the header at the front still identifies a compound file and the damage
    // is only found further on.
    xls.truncate(xls.size() - 700);
    ASSERT_TRUE(fixtures::WriteFile(damaged, xls));
    EXPECT_FALSE(CXlsSheetReader().Read(damaged, sheet, &error));
}

TEST(SheetReader, LimitsCutOrRefuseBeforeAllocating)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sample.xlsx"));
    ASSERT_TRUE(fixtures::WriteZip(path, fixtures::SampleXlsx()));
    CXlsxSheetReader reader;
    CSheetReader::Limits limits;
    // Too many columns is not an error: the import keeps the first 10 and says so through the cut
    // flag.
    limits.importCols = 10; // 28 columns in the sheet
    reader.SetLimits(limits);
    CSheetData sheet;
    QString error;
    ASSERT_TRUE(reader.Read(path, sheet, &error));
    EXPECT_TRUE(sheet.cut);
    EXPECT_EQ(sheet.cols, 10);
    // The size of the sheet itself is still reported, so a caller can tell the user that 10 of 28
    // columns were taken.
    EXPECT_EQ(sheet.sheetCols, 28);
    EXPECT_EQ(sheet.Text(0, 0), QStringLiteral("42"));

    // SetLimits replaces the whole set, and each step starts from the defaults again. Otherwise an
    // earlier, tighter limit could cause the refusal that a later one is meant to show.
    limits = CSheetReader::Limits();
    limits.fileBytes = 100;
    reader.SetLimits(limits);
    EXPECT_FALSE(reader.Read(path, sheet, &error));
    limits = CSheetReader::Limits();
    limits.zipEntries = 3;
    reader.SetLimits(limits);
    EXPECT_FALSE(reader.Read(path, sheet, &error));
    limits = CSheetReader::Limits();
    // This limit is on the parts' sizes taken together, and the reason has to say so, to be told
    // apart from a limit on a single part.
    limits.totalBytes = 1000;
    reader.SetLimits(limits);
    EXPECT_FALSE(reader.Read(path, sheet, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("in all")));
}

// The decoder process that reads an .xls ends in a clear error at a hostile workbook and at its
// limits, and the caller reads the next workbook as before.
TEST(SheetReader, AHostileXlsOrALimitIsAClearErrorAndTheCallerGoesOn)
{
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("good.xls"));
    ASSERT_TRUE(fixtures::WriteFile(
        good, fixtures::CompoundFile(fixtures::XlsWorkbookStream(fixtures::SampleXlsCells()))));
    // A number format whose string claims 65535 UTF-16 characters in a record of a few bytes:
    // the library reads 128 KiB past its record buffer.
    QByteArray format;
    fixtures::Put16(format, 164);
    // The length claims 65535 characters, but only the three of "0.0" follow. At two bytes each,
    // that asks for 131070 bytes.
    fixtures::Put16(format, 0xFFFF);
    format += char(1);
    format += fixtures::Utf16(QStringLiteral("0.0"));
    const QString hostile = dir.filePath(QStringLiteral("format.xls"));
    ASSERT_TRUE(
        fixtures::WriteFile(hostile, fixtures::CompoundFile(fixtures::XlsWorkbookStream(
                                         fixtures::SampleXlsCells(), fixtures::Record(0x041E, format)))));

    CSheetReader::Limits shortDeadline;
    // Too short for a process to start, decode and answer, so the good workbook meets the
    // deadline.
    shortDeadline.decoderTimeoutMs = 1;
    // A few bytes in a cell at the sheet's far corner: the library allocates every cell of
    // 65536 rows by 256 columns.
    std::vector<fixtures::XlsCell> corner = fixtures::SampleXlsCells();
    // Rows and columns count from 0, so this is the last cell of the sheet. It stretches the used
    // range to 65536 x 256 = 16777216 cells.
    corner.push_back({65535, 255, 0, 1, {}});
    const QString large = dir.filePath(QStringLiteral("corner.xls"));
    ASSERT_TRUE(fixtures::WriteFile(large, fixtures::CompoundFile(fixtures::XlsWorkbookStream(corner))));
    CSheetReader::Limits littleMemory;
    // 64 MiB spread over those 16777216 cells is four bytes for each, too little for the cells the
    // library wants to allocate.
    littleMemory.decoderMemoryBytes = 64 << 20;
    CSheetReader::Limits smallReply;
    // Less than the answer for the sample needs, so the decoding itself succeeds and only the size
    // of its reply is refused.
    smallReply.decoderReplyBytes = 40;
    struct Case
    {
        const char* name;
        QString path;
        CSheetReader::Limits limits;
        const char* reason; // part of the error, when the case names one
    };
    const Case cases[] = {
        {"string past its record", hostile, {}, ""},
        {"deadline", good, shortDeadline, "within 1 ms"},
        {"memory", large, littleMemory, "more memory"},
        {"reply", good, smallReply, "larger than 40 bytes"},
    };
    for (const Case& c : cases) {
        CXlsSheetReader reader;
        reader.SetLimits(c.limits);
        CSheetData sheet;
        QString error;
        EXPECT_FALSE(reader.Read(c.path, sheet, &error)) << c.name;
        // A decoder that dies has no message of its own to send, so the caller must supply one.
        EXPECT_FALSE(error.isEmpty()) << c.name;
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << c.name << ": " << error.toStdString();
        EXPECT_EQ(sheet.rows, 0) << c.name;
        // A new reader with default limits reads into the same table right after the failure. This
        // shows that neither the ended process nor the failed read leaves anything that disturbs
        // the next workbook.
        ASSERT_TRUE(CXlsSheetReader().Read(good, sheet, &error)) << c.name << ": " << error.toStdString();
        EXPECT_EQ(sheet.Text(1, 0), QStringLiteral("价格")) << c.name;
    }
    // Ended decoders must also have been waited for and taken off the list, including those
    // stopped at a limit.
    EXPECT_TRUE(DecoderChildren().empty());
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives the peak in KiB, so this compares MiB. It is the peak of the whole test process
    // so far, earlier tests included, so a large allocation added elsewhere in this program can
    // fail here.
    EXPECT_LT(usage.ru_maxrss / 1024, 300);
    // Covers children that have ended and been waited for, and gives the peak of the largest one,
    // not their sum.
    getrusage(RUSAGE_CHILDREN, &usage);
    EXPECT_LT(usage.ru_maxrss / 1024, 300);
}

// The decoder's reply is checked cell by cell before the table takes it.
TEST(SheetReader, TheXlsDecodersAnswerIsChecked)
{
    // First row, first column, last row, last column, counted from 0 and with the last ones
    // included: 2 rows by 2 columns.
    const XlsWire::Range used{4, 2, 5, 3}; // C5:D6
    const auto cell = [](uint32_t row, uint32_t col, XlsWire::CellType type, const std::string& value) {
        std::string out;
        XlsWire::PutCellHead(out, row, col, type);
        // Only text has a length before its value, in four bytes. Numbers are always eight bytes,
        // so their type is enough to know where the next cell starts.
        if (type == XlsWire::CellType::Text)
            XlsWire::Put32(out, uint32_t(value.size()));
        out += value;
        return out;
    };
    const auto number = [](double v) {
        std::string out;
        uint64_t bits;
        // Copies the bit pattern. A cast to an integer would turn 2.5 into 2.
        memcpy(&bits, &v, 8);
        XlsWire::Put64(out, bits);
        return out;
    };
    const auto integer = [](int64_t v) {
        std::string out;
        // Negative values travel as two's complement, so the reader has to turn the bits back into
        // a signed number for -7 to come out.
        XlsWire::Put64(out, uint64_t(v));
        return out;
    };
    // Three of the four cells in the range. C6 is not sent, and the table must show it as empty.
    const std::string cells = cell(4, 2, XlsWire::CellType::Int, integer(-7)) +
                              cell(4, 3, XlsWire::CellType::Double, number(2.5)) +
                              cell(5, 3, XlsWire::CellType::Text, "价格");
    // The count is passed apart from the body, so a case can claim more or fewer cells than it
    // sends.
    const auto reply = [&](uint32_t count, const std::string& body, const XlsWire::Range& range) {
        const std::string bytes = XlsWire::ReplyHead(XlsWire::Status::Ok, 0, false, &range, count) + body;
        // The length is given because the reply contains zero bytes, at which a conversion from a
        // C string would stop.
        return QByteArray(bytes.data(), qsizetype(bytes.size()));
    };
    CSheetData sheet;
    QString error;
    ASSERT_TRUE(CXlsSheetReader().TakeReply(reply(3, cells, used), sheet, &error)) << error.toStdString();
    EXPECT_EQ(sheet.firstRow, 4);
    EXPECT_EQ(sheet.firstCol, 2);
    EXPECT_EQ(sheet.rows, 2);
    EXPECT_EQ(sheet.cols, 2);
    EXPECT_EQ(sheet.Text(0, 0), QStringLiteral("-7"));
    EXPECT_EQ(sheet.Text(0, 1), QStringLiteral("2.5"));
    EXPECT_EQ(sheet.Text(1, 0), QString());
    EXPECT_EQ(sheet.Text(1, 1), QStringLiteral("价格"));

    struct Case
    {
        const char* name;
        QByteArray bytes;
    };
    // The cases stand just past each rule: row 6 is one below the range and column 1 is one left
    // of it, while the count is one too high or one too low for three cells. The shortened text
    // still announces three characters, so reading it by its length would run past the end of the
    // reply.
    const Case cases[] = {
        {"not a reply", QByteArray("XLSR")},
        {"a cell fewer than counted", reply(4, cells, used)},
        {"a cell more than counted", reply(2, cells, used)},
        {"a cell outside the used range", reply(1, cell(6, 2, XlsWire::CellType::Int, integer(1)), used)},
        {"a cell left of the used range", reply(1, cell(4, 1, XlsWire::CellType::Int, integer(1)), used)},
        {"an unknown type", reply(1, cell(4, 2, XlsWire::CellType(9), integer(1)), used)},
        {"an empty text", reply(1, cell(4, 2, XlsWire::CellType::Text, ""), used)},
        {"a text longer than the reply",
         reply(1, cell(4, 2, XlsWire::CellType::Text, "abc").substr(0, 14), used)},
        {"a used range upside down", reply(0, {}, XlsWire::Range{5, 2, 4, 3})},
        {"a used range past the last column", reply(0, {}, XlsWire::Range{0, 0, 0, 70000})},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(CXlsSheetReader().TakeReply(c.bytes, sheet, &error)) << c.name;
        EXPECT_TRUE(error.contains(QLatin1String("malformed"))) << c.name << ": " << error.toStdString();
        // The table still held the two rows of the good reply when the first case ran, so this
        // shows that a refusal empties it.
        EXPECT_EQ(sheet.rows, 0) << c.name;
    }
}

// The cells of a sheet with `count` numbers in column A, each of style 1.
static QByteArray NumberCells(int count, const char* value = "1")
{
    QByteArray cells;
    // For i = 2 this adds row 2 with cell A2. Style 1 is fixed, so the caller's format list needs
    // a second entry.
    for (int i = 1; i <= count; ++i)
        cells += "<row r=\"" + QByteArray::number(i) + "\"><c r=\"A" + QByteArray::number(i) +
                 "\" s=\"1\"><v>" + value + "</v></c></row>";
    return cells;
}

// Workbooks built to take minutes and gigabytes end at once with a reason, in bounded memory.
TEST(SheetReader, AmplifyingFormatsAndStringFloodsEndQuicklyWithAClearError)
{
    QTemporaryDir dir;
    struct Case
    {
        const char* name;
        std::vector<fixtures::XlsxPart> parts;
        // Only a positive value overrides the default cap in the run below, so 0 cannot be used to
        // test a cap of zero.
        qint64 sharedStrings; // the reader's cap (0: the default)
        const char* reason;
    };
    // One custom format of 60,000 zeros used by 100 cells: a 2.5 KB file.
    const QByteArray zeros(60000, '0');
    std::vector<Case> cases;
    // The style list {0, 164} sends each of the 100 cells to the long format. If it were applied,
    // every number would be padded to 60000 digits, 6 million characters in all.
    cases.push_back({"format.xlsx",
                     fixtures::XlsxParts(NumberCells(100), "",
                                         "<numFmt numFmtId=\"164\" formatCode=\"" + zeros + "\"/>", {0, 164}),
                     0, "number format 164: a number format of 60000 characters"});
    // A table of 5,000 empty strings against a cap of 1,000: declared, or only held.
    QByteArray empty;
    // Each entry is five bytes of XML and holds no text, so a limit on the amount of text would
    // not stop a flood of them. The number of strings has to be limited as well.
    for (int i = 0; i < 5000; ++i)
        empty += "<si/>";
    std::vector<fixtures::XlsxPart> declared =
        fixtures::XlsxParts("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>", empty, "", {0});
    // Part 6 is the string table. With its size declared up front, it can be refused before the
    // first string is read.
    declared[6].bytes.replace("<sst ", "<sst uniqueCount=\"5000\" ");
    cases.push_back({"declared.xlsx", declared, 1000, "5000 shared strings (at most 1000)"});
    // The same table without a declared size. The cap must then act on the index a cell asks for:
    // 4999 lies past the 1000 strings allowed.
    cases.push_back(
        {"held.xlsx",
         fixtures::XlsxParts("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>4999</v></c></row>", empty, "", {0}), 1000,
         "shared string 4999 of at most 1000"});
    for (const Case& c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        ASSERT_TRUE(fixtures::WriteZip(path, c.parts)) << c.name;
        if (c.sharedStrings == 0) {
            // Keeps the case honest: the file on disk stays small, so a limit on file size would
            // not catch it.
            EXPECT_LT(QFileInfo(path).size(), 4096) << c.name;
        }
        // The body tells its outcome by the returned code: 0 for a refusal with the expected
        // reason, 1 for a workbook that was read after all, 2 for some other reason. A failing
        // case thus shows in its code what went wrong.
        const int code = boundedrun::RunWithMemoryBound(
            long(300) << 20,
            [&] {
                CXlsxSheetReader reader;
                CSheetReader::Limits limits;
                if (c.sharedStrings > 0)
                    limits.sharedStrings = c.sharedStrings;
                reader.SetLimits(limits);
                CSheetData sheet;
                QString error;
                if (reader.Read(path, sheet, &error))
                    return 1;
                return error.contains(QString::fromLatin1(c.reason)) ? 0 : 2;
            },
            30);
        EXPECT_EQ(code, 0) << c.name;
    }
}

TEST(SheetReader, OnlyTheSharedStringsTheCellsUseAreKeptAndReadTo)
{
    QTemporaryDir dir;
    // Damaged XML after the third string: a read that went on would refuse the table.
    const QByteArray strings = "<si><t>a</t></si><si><t>b</t></si><si><t>c</t></si><si><t>d</si>";
    const QString ok = dir.filePath(QStringLiteral("ok.xlsx"));
    // The cells use indexes 2, 0 and 2 again, out of order and repeated. The highest is 2, so the
    // reader may stop after the third string and never meets the damage behind it.
    ASSERT_TRUE(fixtures::WriteZip(ok, fixtures::XlsxParts("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>2</v></c>"
                                                           "<c r=\"B1\" t=\"s\"><v>0</v></c>"
                                                           "<c r=\"C1\" t=\"s\"><v>2</v></c></row>",
                                                           strings, "", {0})));
    CSheetData sheet;
    QString error;
    ASSERT_TRUE(CXlsxSheetReader().Read(ok, sheet, &error)) << error.toStdString();
    EXPECT_EQ(At(sheet, 0, 0), QStringLiteral("c"));
    EXPECT_EQ(At(sheet, 0, 1), QStringLiteral("a"));
    EXPECT_EQ(At(sheet, 0, 2), QStringLiteral("c"));
    const QString past = dir.filePath(QStringLiteral("past.xlsx"));
    ASSERT_TRUE(fixtures::WriteZip(
        past, fixtures::XlsxParts("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>3</v></c></row>", strings, "", {0})));
    // Index 3 is the damaged entry, so here the table has to be read that far, and the error names
    // the part it is in.
    EXPECT_FALSE(CXlsxSheetReader().Read(past, sheet, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("sharedStrings.xml"))) << error.toStdString();
}

TEST(SheetReader, InfiniteAndUndefinedCellsShowAsTheSpreadsheetsShowThem)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("inf.xlsx"));
    // These words parse as numbers, so unlike "12abc" they are not shown as written. Styles 1 and
    // 2 stand for formats 11 and 10, exponent and percent form, so the error has to win in both.
    // The plain 12345 in E1 shows that the exponent format itself is applied.
    ASSERT_TRUE(fixtures::WriteZip(path, fixtures::XlsxParts("<row r=\"1\"><c r=\"A1\" s=\"1\"><v>inf</v></c>"
                                                             "<c r=\"B1\" s=\"1\"><v>-INF</v></c>"
                                                             "<c r=\"C1\" s=\"1\"><v>nan</v></c>"
                                                             "<c r=\"D1\" s=\"2\"><v>inf</v></c>"
                                                             "<c r=\"E1\" s=\"1\"><v>12345</v></c></row>",
                                                             "", "", {0, 11, 10})));
    CSheetData sheet;
    QString error;
    ASSERT_TRUE(CXlsxSheetReader().Read(path, sheet, &error)) << error.toStdString();
    const Expected expected[] = {
        {0, 0, u"#NUM!"}, {0, 1, u"#NUM!"}, {0, 2, u"#NUM!"}, {0, 3, u"#NUM!"}, {0, 4, u"1.23E+04"},
    };
    for (const Expected& e : expected)
        EXPECT_EQ(At(sheet, e.row, e.col), QString::fromUtf16(e.text)) << e.row << "," << e.col;
}

// Where the office suite is installed, its "as shown" CSV export of the same workbook agrees.
TEST(SheetReader, OfficeSuiteAgrees)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        GTEST_SKIP() << "soffice is not installed";
    QTemporaryDir dir;
    const QString xlsx = dir.filePath(QStringLiteral("sample.xlsx"));
    // The output files take their names from the base names, so this one must differ from "sample"
    // or both would become sample.csv.
    const QString xls = dir.filePath(QStringLiteral("legacy.xls"));
    ASSERT_TRUE(fixtures::WriteZip(xlsx, fixtures::SampleXlsx()));
    ASSERT_TRUE(fixtures::WriteFile(
        xls, fixtures::CompoundFile(fixtures::XlsWorkbookStream(fixtures::SampleXlsCells()))));
    // One run of the suite converts both (its start-up is most of the time).
    const QString out = dir.filePath(QStringLiteral("out"));
    QDir().mkpath(out);
    QProcess p;
    // A profile of its own keeps the run apart from a suite the user may have open, which could
    // otherwise take over the job. In the filter options 44 and 34 are the codes of the comma and
    // the double quote, and 76 means UTF-8, which is how the file is decoded below.
    p.start(soffice,
            {QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("profile")),
             QStringLiteral("--headless"), QStringLiteral("--convert-to"),
             QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true"),
             QStringLiteral("--outdir"), out, xlsx, xls});
    // Also false when the program could not be started. The exit code is not looked at: a failed
    // conversion shows as a missing file when the CSV is opened.
    ASSERT_TRUE(p.waitForFinished(120000));
    for (const QString& path : {xlsx, xls}) {
        QFile csv(QDir(out).filePath(QFileInfo(path).completeBaseName() + QStringLiteral(".csv")));
        ASSERT_TRUE(csv.open(QIODevice::ReadOnly)) << path.toStdString();
        // The clipboard's text parser reads the CSV too, since it handles commas, quoted fields
        // and line feeds inside quotes.
        const CGridClipboard::Rows lines = CGridClipboard::ParseText(QString::fromUtf8(csv.readAll()));
        CSheetData sheet;
        QString error;
        ASSERT_TRUE(CSheetReader::ForFile(path)->Read(path, sheet, &error));
        const bool isXls = path.endsWith(QLatin1String(".xls"));
        // The CSV starts at A1.
        for (int r = 0; r < sheet.rows; ++r) {
            for (int c = 0; c < sheet.cols; ++c) {
                // The .xls library tells no number formats: its percent and date differ.
                if (isXls && r == 0 && (c == 3 || c == 4))
                    continue;
                // The suite computes TODAY() again on loading; the reader keeps the stored value.
                if (!isXls && r == 0 && c == 5)
                    continue;
                const size_t row = size_t(sheet.firstRow + r), col = size_t(sheet.firstCol + c);
                // An export may leave out cells at the end of a line or of the sheet, so a missing
                // field counts as empty and is compared like the others.
                const QString theirs =
                    row < lines.size() && col < lines[row].size() ? lines[row][col] : QString();
                EXPECT_EQ(sheet.Text(r, c), theirs) << path.toStdString() << " " << r << "," << c;
            }
        }
    }
}
