/*
 * Checks four things: the RTF text built for a new table, the insertion of that table into a Qt
 * document, the rendering of picture files into pages, and the labels given to empty blocks around
 * tables. The table tests compare exact bytes first and then the resulting QTextTable. The picture
 * tests go through one helper that calls RtfToBitmaps and verifies the outputs are untouched on an
 * error. Expected pages are either known colours or what QPainter draws for the same frames. The
 * last test walks a parsed document and classifies its blocks in order.
 */
#include "RichTextTestSupport.h"

#include "richtext/RtfTableBuilder.h"
#include "richtext/RtfTableSpacer.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <gtest/gtest.h>

namespace {

// Each edge is the right border of a cell in twips, measured from the row start, so edges
// accumulate: three cells of 1500 are passed as 1500, 3000, 4500. RTF wants all cell definitions
// of a row before its contents, hence two loops over the edges, and the row definition is repeated
// in full for each row.
QByteArray expectedTable(int rows, const std::vector<int>& edges)
{
    QByteArray s =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\froman\\fprq2\\fcharset0 Times New "
        "Roman;}{\\f1\\fswiss\\fcharset0 Arial;}}{\\*\\generator Msftedit 5.41.15.1503;}\\viewkind4\\uc1";
    for (int r = 0; r < rows; ++r) {
        s += "\\trowd\\trgaph108\\trleft8\\trbrdrl\\brdrs\\brdrw10 \\trbrdrt\\brdrs\\brdrw10 "
             "\\trbrdrr\\brdrs\\brdrw10 "
             "\\trbrdrb\\brdrs\\brdrw10 \\trpaddl108\\trpaddr108\\trpaddfl3\\trpaddfr3";
        for (int edge : edges)
            s += "\\clbrdrl\\brdrw10\\brdrs\\clbrdrt\\brdrw10\\brdrs\\clbrdrr\\brdrw10\\brdrs\\clbrdrb\\brdrw"
                 "10\\brdrs"
                 "\\cellx" +
                 QByteArray::number(edge);
        s += "\\pard\\intbl";
        for (size_t c = 0; c < edges.size(); ++c)
            s += "\\cell";
        s += "\\row";
    }
    return s + "\\par}";
}

// Widths go in as twips at 15 to the pixel. Here 300 pixels are 4500 twips, and three equal
// columns of 1500 put the edges at 1500, 3000 and 4500.
TEST(RtfInsertTable, BuildsTheTableTextByteExact)
{
    // 2 rows of 3 equal columns, 300 pixels wide.
    EXPECT_EQ(RtfTableBuilder::Build(2, 3, 300 * 15, nullptr, RTF_WIDTH_EQUAL),
              expectedTable(2, {1500, 3000, 4500}));
    // Percent widths 50, automatic, automatic on 200 pixels.
    const int32_t percent[] = {50, 0, 0};
    // 50 percent of 3000 twips is 1500. The two zero entries share the other 1500, 750 each, which
    // gives the edges 2250 and 3000.
    EXPECT_EQ(RtfTableBuilder::Build(1, 3, 200 * 15, percent, RTF_WIDTH_PERCENT),
              expectedTable(1, {1500, 2250, 3000}));
    // Pixel widths 100, automatic, 50 on 300 pixels.
    const int32_t pixels[] = {100, -1, 50};
    // The fixed columns take 100 * 15 = 1500 and 50 * 15 = 750 twips. The -1 column gets the
    // remaining 2250, so its right edge is 1500 + 2250 = 3750.
    EXPECT_EQ(RtfTableBuilder::Build(1, 3, 300 * 15, pixels, RTF_WIDTH_PIXELS),
              expectedTable(1, {1500, 3750, 4500}));
}

// Covers both outcomes of the insertion: 1 with the selection replaced by a table, or 0 with the
// text unchanged.
TEST(RtfInsertTable, InsertsAtTheSelectionOrRefuses)
{
    QTextDocument doc;
    doc.setPlainText("abc");
    // The call below passes width 0, so this value decides the column widths: 300 pixels over 3
    // columns is 100 each.
    doc.setTextWidth(300);
    QTextCursor cursor(&doc);
    cursor.setPosition(1);
    cursor.setPosition(2, QTextCursor::KeepAnchor);
    // Width 0: the document's text width.
    ASSERT_EQ(RtfInsertTable({&cursor, 2, 3, 0, nullptr, RTF_WIDTH_EQUAL}), 1);
    QTextTable* table = nullptr;
    // The document has no other child frame, so the last one seen is the inserted table. A frame
    // of another kind would leave the pointer null and stop the test at the assertion.
    for (QTextFrame* frame : doc.rootFrame()->childFrames())
        table = qobject_cast<QTextTable*>(frame);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rows(), 2);
    EXPECT_EQ(table->columns(), 3);
    // Cell boundaries and block ends show up as separators in the plain text. With those removed,
    // "ac" proves that the selected "b" was replaced and its neighbours kept.
    EXPECT_EQ(doc.toPlainText()
                  .remove(QChar::ParagraphSeparator)
                  .remove('\n')
                  .remove(QChar(0xFDD0))
                  .remove(QChar(0xFDD1)),
              "ac");
    const auto widths = table->format().columnWidthConstraints();
    ASSERT_EQ(widths.size(), 3);
    EXPECT_EQ(widths[1].rawValue(), 100.0);
    // The table text asks for borders of 10 twips, which is less than one pixel at 15 twips to the
    // pixel, yet the cell must end up with a border of 1.
    EXPECT_EQ(table->cellAt(0, 0).format().toTableCellFormat().topBorder(), 1.0);

    const int32_t widths3[] = {10, 20, 30};
    const int32_t hugePercent[] = {INT32_MAX};
    struct Refused
    {
        const char* name;
        tagRtfTableParam param;
    };
    // Each entry is meant to break one rule. The unknown mode, for example, comes with a valid
    // array of three widths, so only the mode value 3 can cause the refusal.
    const Refused refused[] = {
        {"no window", {nullptr, 1, 1, 100, nullptr, RTF_WIDTH_EQUAL}},
        {"no rows", {&cursor, 0, 1, 100, nullptr, RTF_WIDTH_EQUAL}},
        {"no columns", {&cursor, 1, 0, 100, nullptr, RTF_WIDTH_EQUAL}},
        {"unknown mode", {&cursor, 1, 3, 100, widths3, 3}},
        {"pixel mode without widths", {&cursor, 1, 3, 100, nullptr, RTF_WIDTH_PIXELS}},
        {"percent mode without widths", {&cursor, 1, 3, 100, nullptr, RTF_WIDTH_PERCENT}},
        {"too many rows", {&cursor, 100000, 1, 100, nullptr, RTF_WIDTH_EQUAL}},
        {"too many columns", {&cursor, 1, 1000, 100, nullptr, RTF_WIDTH_EQUAL}},
        {"wider than 32-bit twips", {&cursor, 1, 1, INT32_MAX, hugePercent, RTF_WIDTH_PERCENT}},
    };
    // Taken after the successful insertion, so the comparison at the end covers the document with
    // its table: a refused call must not remove or add text.
    const QString before = doc.toPlainText();
    for (const Refused& r : refused)
        EXPECT_EQ(RtfInsertTable(r.param), 0) << r.name;
    EXPECT_EQ(doc.toPlainText(), before);
}

// Renders one picture file and stores the call's return value in result. The UTF-16 string is a
// local because the source struct holds only a pointer to its characters, which must stay valid
// during the call.
std::vector<QImage> renderPicture(const QString& path, int width, int height, int* result)
{
    const std::u16string p = path.toStdU16String();
    tagRtfSource source{RTF_SRC_IMAGEFILE, (void*)p.c_str(), 0, 0};
    const tagRtfSize size{width, height};
    RTF_HBITMAP* pages = reinterpret_cast<RTF_HBITMAP*>(0x3);
    int32_t count = 42;
    *result = RtfToBitmaps(&source, &size, nullptr, &pages, &count, 0);
    // The outputs start with recognisable values, 0x3 and 42, and a failing call must leave both
    // as they were. The list returned is then empty, so callers check result before they index it.
    if (*result < 0) {
        EXPECT_EQ(pages, reinterpret_cast<RTF_HBITMAP*>(0x3));
        EXPECT_EQ(count, 42);
        return {};
    }
    return takePages(pages, count);
}

TEST(PictureFrames, OnePagePerFrame)
{
    int result = 0;
    auto pages = renderPicture(fixturePath("frames.gif"), 8, 6, &result);
    ASSERT_EQ(result, 3);
    const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
    // Two opposite corners are sampled, so a frame that covers only part of the page is noticed.
    // Pure red, green and blue survive the 16-bit page format exactly, which permits an equality
    // check.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(pages[size_t(i)].size(), QSize(8, 6));
        EXPECT_EQ(pages[size_t(i)].depth(), 16);
        EXPECT_EQ(pages[size_t(i)].pixel(0, 0), colours[i]);
        EXPECT_EQ(pages[size_t(i)].pixel(7, 5), colours[i]);
    }

    // Images in another dimension than time: their count of pages, all the first image.
    pages = renderPicture(fixturePath("two-sizes.ico"), 4, 4, &result);
    ASSERT_EQ(result, 2);
    EXPECT_EQ(pages[0].pixel(3, 3), qRgb(255, 0, 0));
    EXPECT_EQ(pages[1].pixel(3, 3), qRgb(255, 0, 0));

    // A single-frame JPEG, stretched over the page.
    QTemporaryDir dir;
    QImage photo(4, 2, QImage::Format_RGB32);
    photo.fill(qRgb(0, 0, 255));
    ASSERT_TRUE(photo.save(dir.filePath("photo.jpg"), "JPEG", 100));
    pages = renderPicture(dir.filePath("photo.jpg"), 16, 16, &result);
    ASSERT_EQ(result, 1);
    // JPEG is lossy and the page keeps few bits per channel, so the colour is checked against
    // limits instead of an exact value.
    EXPECT_LT(qRed(pages[0].pixel(15, 15)), 16);
    EXPECT_GT(qBlue(pages[0].pixel(15, 15)), 230);
}

TEST(PictureFrames, PagesAreWhatThePainterLeavesOnBlack)
{
    // Frames of the page's size are converted, not painted: the pages must not tell.
    QTemporaryDir dir;
    // A row of 37 pixels at 2 bytes each takes 74 bytes, which is not a multiple of four, so
    // QImage pads the rows of a page this wide.
    QImage alpha(37, 9, QImage::Format_ARGB32);
    QImage opaque(37, 9, QImage::Format_RGB32);
    QImage indexed(37, 9, QImage::Format_Indexed8);
    QList<QRgb> table;
    // Entries 0 to 127 have alpha 0, 2, 4 up to 254 and the rest are opaque, so the palette holds
    // both transparent and solid colours.
    for (int i = 0; i < 256; ++i)
        table.append(qRgba((i * 53) & 0xFF, (i * 29) & 0xFF, (i * 7) & 0xFF, i < 128 ? i * 2 : 255));
    indexed.setColorTable(table);
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 37; ++x) {
            // The value runs past 255 and the masks wrap it: at x = 36, y = 8 it is 324 + 296 =
            // 620, which becomes palette index 108. The different factors make the channels vary
            // independently.
            const int v = x * 9 + y * 37;
            alpha.setPixel(x, y, qRgba(v & 0xFF, (v * 3) & 0xFF, (v * 5) & 0xFF, (v * 7) & 0xFF));
            opaque.setPixel(x, y, qRgb((v * 11) & 0xFF, (v * 13) & 0xFF, (v * 17) & 0xFF));
            indexed.setPixel(x, y, uint(v & 0xFF));
        }
    }
    const QString files[] = {dir.filePath("alpha.png"), dir.filePath("opaque.png"),
                             dir.filePath("indexed.png"), fixturePath("frames.gif")};
    ASSERT_TRUE(alpha.save(files[0], "PNG"));
    ASSERT_TRUE(opaque.save(files[1], "PNG"));
    ASSERT_TRUE(indexed.save(files[2], "PNG"));
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        QImageReader reader(file);
        std::vector<QImage> frames;
        // Reads until the reader has no further image, so an animation yields all its frames and a
        // PNG just one.
        for (QImage f; reader.read(&f);)
            frames.push_back(f);
        ASSERT_FALSE(frames.empty());
        const QSize own = frames[0].size();
        // The first size needs no scaling. The second stretches both directions by different
        // factors, 37 x 9 becoming 42 x 18, and so covers the painted path.
        for (const QSize size : {own, QSize(own.width() + 5, own.height() * 2)}) {
            int result = 0;
            const std::vector<QImage> pages = renderPicture(file, size.width(), size.height(), &result);
            ASSERT_EQ(result, int(frames.size()));
            for (size_t i = 0; i < frames.size(); ++i) {
                // Equality of QImage includes the pixel format, so this must be RGB555 like the
                // pages. The black fill matters wherever a frame is transparent.
                QImage expected(size, QImage::Format_RGB555);
                expected.fill(Qt::black);
                QPainter painter(&expected);
                painter.drawImage(QRect(QPoint(0, 0), size), frames[i]);
                painter.end();
                EXPECT_EQ(pages[i], expected)
                    << "frame " << i << " at " << size.width() << " x " << size.height();
            }
        }
    }
}

// Refusals must come back as RTF_ERR_PARAM, with the outputs checked by the helper. The frame
// counts used are 10001 and 10, so the exact limit between them is not pinned here.
TEST(PictureFrames, HostilePicturesGiveTheParameterError)
{
    QTemporaryDir dir;
    // 10001 frames of one pixel each.
    // The header, colours and loop block of frames.gif, then the frames.
    const QByteArray head = readFixture("frames.gif").left(13 + 12 + 19);
    QByteArray gif = head;
    const QByteArray frame = QByteArray::fromHex("21f904000a0000002c000000000100010000"
                                                 "0202440100");
    // The semicolon is the trailer byte that ends a GIF stream.
    gif += frame.repeated(10001) + ";";
    QFile many(dir.filePath("many.gif"));
    ASSERT_TRUE(many.open(QIODevice::WriteOnly));
    many.write(gif);
    many.close();

    int result = 0;
    renderPicture(dir.filePath("many.gif"), 4, 4, &result);
    EXPECT_EQ(result, RTF_ERR_PARAM);
    renderPicture(fixturePath("huge-screen.gif"), 4, 4, &result);
    EXPECT_EQ(result, RTF_ERR_PARAM);
    // Pages whose total size is beyond what one call may allocate.
    renderPicture(fixturePath("frames.gif"), 20000, 20000, &result);
    // At 2 bytes a pixel one such page takes 800 million bytes, and the three frames together 2.4
    // billion, more than a signed 32-bit size can hold.
    EXPECT_EQ(result, RTF_ERR_PARAM);

    // Ten frames are fine.
    gif = head + frame.repeated(10) + ";";
    ASSERT_TRUE(many.open(QIODevice::WriteOnly | QIODevice::Truncate));
    many.write(gif);
    many.close();
    renderPicture(dir.filePath("many.gif"), 4, 4, &result);
    // The same head and frame bytes render here, which shows that the longer file was refused for
    // its number of frames and not for malformed data.
    EXPECT_EQ(result, 10);
}

} // namespace

namespace {

// The model's own empty blocks around tables, as the writer and the paginator both see them: the
// one in front of each table, the one after a table with text behind it, and the one after the
// last table.
TEST(RtfTableSpacer, ClassifiesTheEmptyBlocksAroundTables)
{
    QTextDocument doc;
    ASSERT_TRUE(readRtf("{\\rtf1 a\\par\\trowd\\cellx1000\\intbl x\\cell\\row\\pard\\par b\\par"
                        "\\trowd\\cellx1000\\intbl y\\cell\\row}",
                        &doc));
    std::vector<RtfTableSpacer::Kind> kinds;
    std::vector<QString> texts;
    // True only for the block directly behind a table. The classifier gets it as an argument
    // because the iterator is handed over at the current block, and it is cleared once that block
    // has been handled.
    bool afterTable = false;
    for (QTextFrame::iterator it = doc.rootFrame()->begin(); !it.atEnd(); ++it) {
        // The iterator stands on either a child frame or a block. Tables get a placeholder in both
        // lists so that kinds and texts keep matching indices.
        if (QTextFrame* child = it.currentFrame()) {
            afterTable = qobject_cast<QTextTable*>(child) != nullptr;
            kinds.push_back(RtfTableSpacer::Kind::None);
            texts.push_back("<table>");
            continue;
        }
        kinds.push_back(RtfTableSpacer::classify(it, afterTable));
        texts.push_back(it.currentBlock().text());
        afterTable = false;
    }
    using K = RtfTableSpacer::Kind;
    // The second entry is the empty block in front of the first table, although the source has no
    // paragraph there. The fourth comes after that table with "b" behind it, and the eighth ends
    // the document, so each gets a different kind.
    EXPECT_EQ(texts, (std::vector<QString>{"a", "", "<table>", "", "b", "", "<table>", ""}));
    EXPECT_EQ(kinds, (std::vector<K>{K::None, K::BeforeTable, K::None, K::AfterTable, K::None, K::BeforeTable,
                                     K::None, K::AfterLastTable}));
    // The writer leaves out what the reader makes again; a page gives none of them room.
    EXPECT_FALSE(RtfTableSpacer::madeByReader(K::AfterTable));
    EXPECT_TRUE(RtfTableSpacer::madeByReader(K::BeforeTable));
    EXPECT_TRUE(RtfTableSpacer::madeByReader(K::AfterLastTable));
    EXPECT_TRUE(RtfTableSpacer::takesNoRoom(K::AfterTable));
    EXPECT_FALSE(RtfTableSpacer::takesNoRoom(K::None));
}

} // namespace
