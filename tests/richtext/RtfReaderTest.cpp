/*
 * Checks RtfReader, and RtfWriter along with it, on small RTF inputs. A table of cases feeds two
 * parameterized tests: one reads the input and runs the case's own check, the other writes the
 * document, reads it back and compares descriptions and bytes. Separate tests cover input that
 * must be refused, input cut short, odd input, tables long enough to be split, and pictures that
 * are costly to decode or wrongly labelled. Each test builds its own documents, so no state passes
 * between them.
 */
#include "RichTextTestSupport.h"

#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"

#include <QBuffer>
#include <QImageWriter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>

#include <functional>

#include <gtest/gtest.h>

namespace {

struct Run
{
    QString text;
    QTextCharFormat format;
};

// The text runs of a block, pictures as U+FFFC.
std::vector<Run> runs(const QTextBlock& block)
{
    // A run ends where the character format changes, so the number of runs shows whether
    // formatting began and stopped at the right letters. An empty block gives an empty vector.
    std::vector<Run> out;
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it)
        out.push_back({it.fragment().text(), it.fragment().charFormat()});
    return out;
}

// The name in the image format is the key under which the document stores the picture. This
// returns the stored pixels, whose size may differ from the size the format shows them at.
QImage resourceImage(const QTextDocument& doc, const QTextCharFormat& format)
{
    return qvariant_cast<QImage>(
        doc.resource(QTextDocument::ImageResource, QUrl(format.toImageFormat().name())));
}

// Looks only at direct children of the root frame, so a table nested in a cell is not found.
// Returns nullptr when there is none, which callers must check.
QTextTable* firstTable(const QTextDocument& doc)
{
    for (QTextFrame* frame : doc.rootFrame()->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(frame))
            return table;
    }
    return nullptr;
}

// One input with its expectations. Exactly one of fixture and rtf is set; if both were, the
// fixture would win.
struct ReaderCase
{
    const char* name;
    const char* fixture; // a file in fixtures/, or nullptr for rtf below
    const char* rtf;
    // Returns nothing, so an ASSERT inside it leaves only the check itself, not the test that
    // called it.
    std::function<void(const QTextDocument&)> check;
};

// Both parameterized tests run over this table, so an entry added here must also survive the round
// trip through the writer. It has to stay above the instantiation, which copies it during static
// initialization.
const ReaderCase kCases[] = {
    {"bold run", "bold.rtf", nullptr,
     [](const QTextDocument& doc) {
         const auto r = runs(doc.begin());
         ASSERT_EQ(r.size(), 3u);
         EXPECT_EQ(r[0].text, "plain ");
         EXPECT_LT(r[0].format.fontWeight(), QFont::DemiBold);
         EXPECT_EQ(r[1].text, "bold");
         EXPECT_EQ(r[1].format.fontWeight(), QFont::Bold);
         EXPECT_EQ(r[2].text, " end");
         EXPECT_EQ(doc.defaultFont().family(), "DejaVu Sans");
         EXPECT_EQ(r[1].format.fontPointSize(), 12.0);
     }},
    {"colours and auto colour", "colour.rtf", nullptr,
     [](const QTextDocument& doc) {
         const auto r = runs(doc.begin());
         ASSERT_EQ(r.size(), 4u);
         // Text in the automatic colour must carry no foreground at all. Setting black instead
         // would look alike on a page but fail here.
         EXPECT_FALSE(r[0].format.hasProperty(QTextFormat::ForegroundBrush));
         EXPECT_EQ(r[1].text, "red");
         EXPECT_EQ(r[1].format.foreground().color(), QColor(255, 0, 0));
         EXPECT_FALSE(r[2].format.hasProperty(QTextFormat::ForegroundBrush));
         EXPECT_EQ(r[3].format.foreground().color(), QColor(0, 128, 255));
         EXPECT_EQ(r[3].format.background().color(), QColor(255, 0, 0));
     }},
    {"GBK pairs in a charset 134 font, Windows-1252 in a charset 0 font", "gbk.rtf", nullptr,
     [](const QTextDocument& doc) {
         EXPECT_EQ(doc.begin().text(), QString::fromUtf8("你好 €"));
         EXPECT_EQ(doc.defaultFont().family(), QString::fromUtf8("宋体"));
         // The document's default family differs from this run's, which shows that the font switch
         // is stored on the run itself.
         EXPECT_EQ(runs(doc.begin()).back().format.fontFamilies().toStringList(), QStringList{"Arial"});
     }},
    {"Big5 and Shift-JIS fonts", "big5-sjis.rtf", nullptr,
     [](const QTextDocument& doc) { EXPECT_EQ(doc.begin().text(), QString::fromUtf8("中日")); }},
    {"\\u with its skip count", "unicode.rtf", nullptr,
     [](const QTextDocument& doc) { EXPECT_EQ(doc.begin().text(), QString::fromUtf8("你好€！☃!")); }},
    {"unknown destinations skipped", "unknown-destination.rtf", nullptr,
     [](const QTextDocument& doc) {
         EXPECT_EQ(doc.blockCount(), 1);
         EXPECT_EQ(doc.begin().text(), "before after");
     }},
    {"table cells, edges, borders and merges", "table.rtf", nullptr,
     [](const QTextDocument& doc) {
         QTextTable* table = firstTable(doc);
         ASSERT_NE(table, nullptr);
         ASSERT_EQ(table->rows(), 2);
         ASSERT_EQ(table->columns(), 3);
         const auto widths = table->format().columnWidthConstraints();
         ASSERT_EQ(widths.size(), 3);
         for (const QTextLength& w : widths) {
             EXPECT_EQ(w.type(), QTextLength::FixedLength);
             EXPECT_EQ(w.rawValue(), 100.0);
         }
         // The grid is A over both rows of column 0, B over columns 1 and 2 of row 0, then D and E
         // below B. That is why D is found at 1,1 and E at 1,2.
         EXPECT_EQ(table->cellAt(0, 0).rowSpan(), 2);
         EXPECT_EQ(table->cellAt(0, 1).columnSpan(), 2);
         EXPECT_EQ(table->cellAt(0, 0).firstCursorPosition().block().text(), "A");
         EXPECT_EQ(table->cellAt(0, 1).firstCursorPosition().block().text(), "B");
         EXPECT_EQ(table->cellAt(1, 1).firstCursorPosition().block().text(), "D");
         const QTextTableCell e = table->cellAt(1, 2);
         EXPECT_EQ(e.firstCursorPosition().block().text(), "E");
         // The first and last cursor positions lie in different blocks because the cell holds more
         // than one paragraph.
         EXPECT_EQ(e.lastCursorPosition().block().text(), "E2");
         const QTextTableCellFormat a = table->cellAt(0, 0).format().toTableCellFormat();
         EXPECT_EQ(a.leftBorder(), 1.0);
         EXPECT_EQ(a.topBorder(), 2.0);
         EXPECT_EQ(a.topBorderBrush().color(), QColor(255, 0, 0));
         EXPECT_EQ(a.rightBorderStyle(), QTextFrameFormat::BorderStyle_None);
         EXPECT_EQ(a.leftPadding(), 4.0);
         EXPECT_EQ(doc.begin().text(), "before");
         EXPECT_EQ(doc.lastBlock().text(), "after");
     }},
    {"embedded PNG at its goal size; the metafile alternative is skipped", "picture-png.rtf", nullptr,
     [](const QTextDocument& doc) {
         const auto r = runs(doc.begin());
         ASSERT_EQ(r.size(), 3u);
         EXPECT_EQ(r[0].text, "A");
         ASSERT_TRUE(r[1].format.isImageFormat());
         // The format holds the size to show, 40 by 20, while the stored picture keeps its own 2
         // by 2 pixels.
         EXPECT_EQ(r[1].format.toImageFormat().width(), 40.0);
         EXPECT_EQ(r[1].format.toImageFormat().height(), 20.0);
         const QImage image = resourceImage(doc, r[1].format);
         ASSERT_EQ(image.size(), QSize(2, 2));
         EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
         EXPECT_EQ(image.pixel(1, 0), qRgb(0, 255, 0));
         EXPECT_EQ(image.pixel(0, 1), qRgb(0, 0, 255));
         EXPECT_EQ(r[2].text, "B");
     }},
    {"device-independent bitmap, and a metafile as an empty box of its size", "picture-dib-wmf.rtf", nullptr,
     [](const QTextDocument& doc) {
         // Two picture characters and the paragraph separator make 3.
         ASSERT_EQ(doc.begin().length(), 3);
         QTextCursor cursor(doc.begin());
         // A cursor's charFormat describes the character before it, so it must step past a picture
         // to read that picture's format.
         cursor.movePosition(QTextCursor::NextCharacter);
         const QTextImageFormat dib = cursor.charFormat().toImageFormat();
         const QImage bitmap = resourceImage(doc, dib);
         ASSERT_EQ(bitmap.size(), QSize(2, 1));
         // Alpha is masked off, since only the colours matter here: blue on the left, red on the
         // right.
         EXPECT_EQ(bitmap.pixel(0, 0) & 0xFFFFFF, 0x0000FFu);
         EXPECT_EQ(bitmap.pixel(1, 0) & 0xFFFFFF, 0xFF0000u);
         cursor.movePosition(QTextCursor::NextCharacter);
         const QTextImageFormat box = cursor.charFormat().toImageFormat();
         EXPECT_EQ(box.width(), 96.0);
         EXPECT_EQ(box.height(), 48.0);
         // An alpha of 0 shows the box is transparent, so the metafile takes up its space without
         // painting anything.
         EXPECT_EQ(qAlpha(resourceImage(doc, box).pixel(0, 0)), 0);
     }},
    {"paragraph and character properties", nullptr,
     "{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu "
     "Sans;}}\\pard\\qc\\li300\\ri150\\fi-150\\sb60\\sa120\\sl-300\\slmult0"
     "\\f0\\fs30\\i\\ul\\strike\\expndtw30\\super x\\par\\pard\\qj\\sl360\\slmult1\\sub y\\par"
     "\\pard\\qr\\sl240\\slmult0 z\\par}",
     [](const QTextDocument& doc) {
         QTextBlock b = doc.begin();
         QTextBlockFormat f = b.blockFormat();
         EXPECT_EQ(f.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
         // RTF measures in twips, 1440 to the inch, which at 96 pixels per inch is 15 to a pixel.
         // So \li300 gives 20, \ri150 gives 10, \fi-150 gives -10, \sb60 gives 4 and \sa120 gives
         // 8.
         EXPECT_EQ(f.leftMargin(), 20.0);
         EXPECT_EQ(f.rightMargin(), 10.0);
         EXPECT_EQ(f.textIndent(), -10.0);
         EXPECT_EQ(f.topMargin(), 4.0);
         EXPECT_EQ(f.bottomMargin(), 8.0);
         // A negative \sl is an exact line height: 300 / 15 = 20 pixels.
         EXPECT_EQ(f.lineHeightType(), QTextBlockFormat::FixedHeight);
         EXPECT_EQ(f.lineHeight(), 20.0);
         const QTextCharFormat c = runs(b)[0].format;
         // \fs counts half points, so 30 is 15 points.
         EXPECT_EQ(c.fontPointSize(), 15.0);
         EXPECT_TRUE(c.fontItalic());
         EXPECT_TRUE(c.fontUnderline());
         EXPECT_TRUE(c.fontStrikeOut());
         EXPECT_EQ(c.fontLetterSpacingType(), QFont::AbsoluteSpacing);
         EXPECT_EQ(c.fontLetterSpacing(), 2.0);
         EXPECT_EQ(c.verticalAlignment(), QTextCharFormat::AlignSuperScript);
         b = b.next();
         EXPECT_EQ(b.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
         EXPECT_EQ(b.blockFormat().lineHeightType(), QTextBlockFormat::ProportionalHeight);
         // With \slmult1 the value is a multiple of 240 for single spacing: 360 / 240 = 150
         // percent.
         EXPECT_EQ(b.blockFormat().lineHeight(), 150.0);
         // \pard resets paragraph properties only, so the superscript from the first paragraph is
         // still on until \sub replaces it.
         EXPECT_EQ(runs(b)[0].format.verticalAlignment(), QTextCharFormat::AlignSubScript);
         b = b.next();
         // A positive \sl with \slmult0 is a least height: 240 / 15 = 16 pixels.
         EXPECT_EQ(b.blockFormat().lineHeightType(), QTextBlockFormat::MinimumHeight);
         EXPECT_EQ(b.blockFormat().lineHeight(), 16.0);
         EXPECT_FALSE(b.next().isValid()) << "the final \\par is the document's last paragraph mark";
     }},
    {"symbols, special characters and hidden text", nullptr,
     "{\\rtf1\\ansi a\\~b\\_c\\tab d\\line e\\emdash\\bullet\\{\\}\\\\{\\v hidden}f}",
     [](const QTextDocument& doc) {
         // \line becomes U+2028 inside the same block, not a new paragraph. The \v group leaves no
         // text, and since the property ends with its group, the f after it is visible again.
         EXPECT_EQ(doc.begin().text(), QString::fromUtf8("a\u00A0b\u2011c\td\u2028e\u2014\u2022{}\\f"));
     }},
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of ReaderCase.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const ReaderCase& c, std::ostream* os)
{
    *os << c.name;
}

class ReaderCases : public ::testing::TestWithParam<ReaderCase>
{};

TEST_P(ReaderCases, ReadsWhatTheFixtureShows)
{
    const ReaderCase& c = GetParam();
    const QByteArray rtf = c.fixture ? readFixture(c.fixture) : QByteArray(c.rtf);
    QTextDocument doc;
    // Stops here when the read fails, so the check never sees a half-built document.
    ASSERT_TRUE(readRtf(rtf, &doc));
    c.check(doc);
}

// Writing a read document and reading it again gives the same document, and writing that
// gives the same RTF.
TEST_P(ReaderCases, RoundTripsThroughTheWriter)
{
    const ReaderCase& c = GetParam();
    const QByteArray rtf = c.fixture ? readFixture(c.fixture) : QByteArray(c.rtf);
    QTextDocument first;
    ASSERT_TRUE(readRtf(rtf, &first));
    const QByteArray written = RtfWriter().write(&first);
    QTextDocument second;
    ASSERT_TRUE(readRtf(written, &second)) << written.constData();
    // Compared as std::string so that a mismatch prints as readable text, with the written RTF
    // beside it.
    EXPECT_EQ(describeDocument(second).toStdString(), describeDocument(first).toStdString())
        << written.constData();
    EXPECT_EQ(RtfWriter().write(&second), written);
}

// Test names may hold only letters, digits and underscores, which the case names break, so the
// index is used: "bold run" becomes case0. Inserting an entry renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Fixtures, ReaderCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ReaderCase>& info) {
                             return "case" + std::to_string(info.index);
                         });

// Every refusal must name its exact error, give a message and leave nothing in the document.
TEST(RtfReader, DamagedInputFailsAndLeavesTheDocumentEmpty)
{
    RtfReader::Limits small;
    // The limits are far enough apart that each case meets only its own. The paragraph case is 128
    // bytes and the cell case 158, both under 200, while their 20 items exceed the limit of 10.
    small.maxLength = 200;
    small.maxParagraphs = 10;
    small.maxTableCells = 10;
    struct Damaged
    {
        const char* name;
        QByteArray rtf;
        RtfReader::Error error;
        RtfReader::Limits limits;
    };
    // The braces balance, so depth is the only thing wrong with this input.
    const QByteArray deep = "{\\rtf1 " + QByteArray(300, '{') + QByteArray(300, '}') + "}";
    // Empty limits stand for the reader's defaults. The truncated entries end before any text was
    // read, which is what separates them from the cut inputs accepted in the next test.
    const Damaged cases[] = {
        {"empty", "", RtfReader::Error::NotRtf, {}},
        {"plain text", "just text", RtfReader::Error::NotRtf, {}},
        {"cut with nothing readable", "{\\rtf1{\\fonttbl{\\f0 Arial;}", RtfReader::Error::Truncated, {}},
        {"cut inside \\'hh with nothing before", "{\\rtf1\\'4", RtfReader::Error::Truncated, {}},
        {"cut after the header", "{\\rtf1\\ansi\\deff0 ", RtfReader::Error::Truncated, {}},
        {"nested too deeply", deep, RtfReader::Error::TooDeep, {}},
        {"binary past the end", "{\\rtf1{\\pict\\bin100 ab}}", RtfReader::Error::BadBinary, {}},
        {"picture shown too large",
         "{\\rtf1{\\pict\\pngblip\\picwgoal99999999\\pichgoal15 00}}",
         RtfReader::Error::PictureTooLarge,
         {}},
        {"picture claiming 100000 x 100000 pixels",
         readFixture("hostile-picture.rtf"),
         RtfReader::Error::PictureTooLarge,
         {}},
        {"too long", "{\\rtf1 " + QByteArray(300, 'x') + "}", RtfReader::Error::TooLong, small},
        {"too many paragraphs", "{\\rtf1 " + QByteArray("x\\par ").repeated(20) + "}",
         RtfReader::Error::TooManyParagraphs, small},
        {"too many cells", "{\\rtf1\\intbl " + QByteArray("x\\cell ").repeated(20) + "\\row}",
         RtfReader::Error::TooManyCells, small},
    };
    for (const Damaged& d : cases) {
        SCOPED_TRACE(d.name);
        QTextDocument doc;
        // Content put in beforehand proves that a failed read clears the document, not merely that
        // it adds nothing.
        doc.setPlainText("old content");
        RtfReader reader(d.limits);
        EXPECT_FALSE(reader.read(d.rtf, &doc));
        EXPECT_EQ(reader.error(), d.error);
        EXPECT_FALSE(reader.errorString().isEmpty());
        EXPECT_TRUE(doc.isEmpty());
    }
}

// Input cut short keeps what was read before the cut, as if the missing braces followed.
TEST(RtfReader, TruncatedInputKeepsWhatWasRead)
{
    // Pairs a cut input with the complete RTF it must match. An unfinished token is dropped, not
    // guessed: "a\'4" reads the same as "a" with its group closed.
    struct Cut
    {
        const char* name;
        QByteArray cut;
        QByteArray closed;
    };
    const Cut cases[] = {
        {"open groups", "{\\rtf1 text{\\b more", "{\\rtf1 text{\\b more}}"},
        {"inside \\'hh", "{\\rtf1 a\\'4", "{\\rtf1 a}"},
        {"after a backslash", "{\\rtf1 a\\", "{\\rtf1 a}"},
        {"inside a table row", "{\\rtf1\\trowd\\cellx1000\\cellx2000\\intbl x\\cell y",
         "{\\rtf1\\trowd\\cellx1000\\cellx2000\\intbl x\\cell y}"},
        {"inside a font table after text", "{\\rtf1 a{\\fonttbl{\\f0 Arial",
         "{\\rtf1 a{\\fonttbl{\\f0 Arial}}}"},
    };
    for (const Cut& c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument cut;
        RtfReader reader;
        EXPECT_TRUE(reader.read(c.cut, &cut)) << reader.errorString().toStdString();
        QTextDocument closed;
        ASSERT_TRUE(readRtf(c.closed, &closed));
        // Two empty documents would also have equal descriptions, so this makes sure something was
        // really kept.
        EXPECT_FALSE(cut.isEmpty());
        EXPECT_EQ(describeDocument(cut), describeDocument(closed));
    }
}

TEST(RtfReader, ToleratesOddButReadableInput)
{
    // Text after the last group, a stray \cell without a row, unknown words, an empty
    // colour entry used as a colour, and a picture whose data does not decode.
    const QByteArray rtf =
        "{\\rtf1\\ansi\\foo12\\cf9 a\\cell b{\\pict\\pngblip\\picw4\\pich2 0011}\\row c}trailing";
    QTextDocument doc;
    ASSERT_TRUE(readRtf(rtf, &doc));
    // The c comes after the unknown words, the stray \cell, the broken picture and the \row, so
    // finding it shows the reader got past all of them.
    EXPECT_NE(doc.toPlainText().indexOf('c'), -1);
}

} // namespace

namespace {

TEST(RtfReader, KeepsLongTablesAsConsecutiveTables)
{
    // The first cell of each row holds the row's number, so the first cell of a table tells how
    // many rows came before it.
    QByteArray rtf = "{\\rtf1\\ansi ";
    for (int r = 0; r < 450; ++r)
        rtf +=
            "\\trowd\\cellx1000\\cellx2000\\pard\\intbl r" + QByteArray::number(r) + "\\cell x\\cell\\row ";
    rtf += "}";
    QTextDocument doc;
    ASSERT_TRUE(readRtf(rtf, &doc));
    std::vector<int> rows;
    QStringList firstCells;
    for (QTextFrame* frame : doc.rootFrame()->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(frame)) {
            rows.push_back(table->rows());
            firstCells << table->cellAt(0, 0).firstCursorPosition().block().text();
        }
    }
    // 450 rows split as 200 + 200 + 50, and the tables start at rows 0, 200 and 400, so no row is
    // lost or repeated at a seam.
    EXPECT_EQ(rows, (std::vector<int>{200, 200, 50}));
    EXPECT_EQ(firstCells, (QStringList{"r0", "r200", "r400"}));

    QTextDocument again;
    ASSERT_TRUE(readRtf(RtfWriter().write(&doc), &again));
    // The description gives each table's row count, so tables that were joined or split
    // differently on the way back would show up here.
    EXPECT_EQ(describeDocument(again).toStdString(), describeDocument(doc).toStdString());
}

} // namespace

// Pictures in an RTF go through the bounded decoder, told by their content: a JPEG of a
// thousand scans stays an empty box at once, a PNG given as \jpegblip still shows.
TEST(RtfReader, PicturesAreDecodedWithinTheDecodersBounds)
{
    // Every pixel varies with its position, so the encoder has real detail to spread over its
    // scans.
    QImage pattern(320, 240, QImage::Format_RGB32);
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x)
            pattern.setPixel(x, y, qRgb((x * 37) & 0xFF, (y * 11) & 0xFF, (x ^ y) & 0xFF));
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        // A progressive JPEG is stored as several scans, which lets one of them be repeated
        // without breaking the file's structure.
        writer.setProgressiveScanWrite(true);
        ASSERT_TRUE(writer.write(pattern));
    }
    // The last scan repeated a thousand times.
    const qsizetype lastScan = jpeg.lastIndexOf(QByteArray("\xFF\xDA", 2));
    // FF DA starts a scan and FF D9 ends the image. Compressed data never holds either pair,
    // because an FF byte there is followed by 00 or a restart marker, so searching from the back
    // finds the real markers.
    const qsizetype end = jpeg.lastIndexOf(QByteArray("\xFF\xD9", 2));
    ASSERT_GT(end, lastScan);
    // The file up to its end marker, a thousand more copies of the last scan, then the end marker:
    // the last scan occurs 1001 times in all.
    const QByteArray scans =
        jpeg.left(end) + jpeg.mid(lastScan, end - lastScan).repeated(1000) + jpeg.mid(end);
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(pattern.copy(0, 0, 6, 3).save(&buffer, "PNG"));
    }
    // Picture data in RTF is written as hex digits. The second picture is a PNG under the JPEG
    // keyword, so only its bytes tell what it is.
    const QByteArray rtf = "{\\rtf1\\ansi {\\pict\\jpegblip\\picw320\\pich240 " + scans.toHex() +
                           "}{\\pict\\jpegblip " + png.toHex() + "}}";
    QTextDocument doc;
    ASSERT_TRUE(readRtf(rtf, &doc));
    std::vector<QImage> pictures;
    for (const auto& run : runs(doc.begin()))
        if (run.format.isImageFormat())
            pictures.push_back(resourceImage(doc, run.format));
    ASSERT_EQ(pictures.size(), 2u);
    // The box stored in place of the JPEG is a single pixel, although the RTF declares 320 by 240,
    // so this size shows that the scans were not decoded into a picture.
    EXPECT_EQ(pictures[0].size(), QSize(1, 1));
    // The PNG comes back at its own 6 by 3 pixels, so the wrong keyword did not stop it.
    EXPECT_EQ(pictures[1].size(), QSize(6, 3));
}
