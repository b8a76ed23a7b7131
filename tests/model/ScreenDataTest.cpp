/*
 * Compiles small screen documents into the two card buffers and checks the bytes, status codes and
 * refusal texts that result. A test builds a screen for a card model number through ScreenFixture,
 * adds areas, often with CardText, and runs it through a Payload, which holds both buffers and the
 * status. The model number decides the layout: model 0 writes area bodies inline in the first
 * buffer, while models 14, 16 and 40 put them in the second. Expected offsets count the two prefix
 * bytes that Payload writes before encoding. The text file import test stands apart and compiles
 * nothing.
 */
#include "ModelFixture.h"
#include "carddata/LedTxtToBmpSingle.h"
#include "common/CardDataTestUtil.h"
#include "model/LedTextObj.h"
#include "platform/LogFont.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>

namespace {

// A text area in character mode: its body does not depend on fonts.
CLedTextObj* CardText(ScreenFixture& f, const QString& text, CLedProgramObj* to = nullptr, int w = 32,
                      int h = 16)
{
    auto* area = f.Add(new CLedTextObj(QStringLiteral("文本1"), f.screen->m_nCardSeries), 0, 0, w, h, to);
    area->m_bCardFont = 1;
    area->m_bMultiLine = 1;
    area->m_strText = text;
    area->m_nEffect = 1;
    return area;
}

// Both buffers of one compile with their prefixes already in place. Encode appends to whatever the
// buffers hold, so each compile needs a fresh Payload. The status starts at -1, so a Payload that
// was never encoded cannot pass for a successful one.
struct Payload
{
    CLedCardBuffer buf, buf2;
    int status = -1;
    Payload()
    {
        buf.PutU8(1);
        buf.PutU8(0xA8);
        buf2.PutU8(1);
        buf2.PutU8(0xB8);
    }
    void Encode(const CLedScreenObj& screen) { status = screen.EncodePrograms(buf, buf2); }
};

} // namespace

TEST(ScreenData, ProgramsNewestFirst)
{
    // The fixture starts with a program of its own, which has to go before the screen is empty.
    // What remains is the prefix and a program count of 00.
    ScreenFixture empty(0);
    empty.screen->m_programs.DeleteAll();
    Payload none;
    none.Encode(*empty.screen);
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(HexOf(none.buf), "01 A8 00");

    // B is added last but comes out first: index 00 carries its code 22 03 and index 01 carries
    // A's 21 03. A single letter in this 32-pixel-wide area still yields two entries, the second
    // being 00 03. The second buffer keeps nothing but its prefix, as model 0 writes the bodies
    // inline.
    ScreenFixture f(0);
    CLedProgramObj* a = f.program;
    CardText(f, "A", a);
    CLedProgramObj* b = f.screen->AddNewProgram();
    CardText(f, "B", b);
    Payload p;
    p.Encode(*f.screen);
    EXPECT_EQ(p.status, 0);
    const QString attributes = "02 01 00 00 00 FF FF FF FF FF FF FF FF FF FF FF FF FF";
    const QString header = "00 00 00 00 00 00 00 00 00 00 00 20 00 10 00 10 10 20 00";
    EXPECT_EQ(HexOf(p.buf), "01 A8 02 "
                            "00 " +
                                attributes + " 00 01 00 " + header +
                                " 01 01 00 00 02 00 22 03 00 03 "
                                "01 " +
                                attributes + " 00 01 00 " + header + " 01 01 00 00 02 00 21 03 00 03");
    EXPECT_EQ(HexOf(p.buf2), "01 B8");
}

TEST(ScreenData, SingleColourModel12IsCompiledWithTwoPlanes)
{
    ScreenFixture f(12, 480, 64, 0);
    auto* text = f.Add(new CLedTextObj(QStringLiteral("文本1"), 0), 0, 0, 16, 16);
    text->m_strText = QStringLiteral(" "); // one blank slice, whatever the font
    text->m_nEffect = 1;
    Payload p;
    p.Encode(*f.screen);
    ASSERT_EQ(p.status, 0);
    // ... index 00, the header (19 + 2 bytes), the frame count 01, the frame header, then
    // 16 rows of green and red bytes for 16 pixels: 64 bytes of FF.
    const QByteArray& bytes = p.buf.Data();
    // Taken from the end, so the check does not depend on the length of what precedes the frame.
    // With 16 pixels at 2 bytes per row, 16 rows and 2 planes, the pixel data is 2 x 16 x 2 = 64
    // bytes; a blank pixel is a set bit, hence FF.
    const QByteArray frame = bytes.right(4 + 64);
    EXPECT_EQ(HexOf(frame.left(4)), "01 00 00 00");
    EXPECT_EQ(frame.mid(4), QByteArray(64, char(0xFF)));
    EXPECT_EQ(bytes.at(bytes.size() - 4 - 64 - 1), 1); // one frame
}

TEST(ScreenData, SeriesOneKeepsContentsInTheSecondBuffer)
{
    // Compared with model 0, the area header here is followed by four zero bytes instead of the
    // body. The body starts directly after the prefix of the second buffer, with 21 03 22 03 for
    // "AB" at its end.
    ScreenFixture f(16);
    CardText(f, "AB");
    Payload p;
    p.Encode(*f.screen);
    ASSERT_EQ(p.status, 0);
    EXPECT_EQ(HexOf(p.buf), "01 A8 01 00 02 01 00 00 00 FF FF FF FF FF FF FF FF FF FF FF FF FF 00 01 00 "
                            "00 00 00 00 00 20 00 10 00 10 10 20 00 00 00 00 00");
    EXPECT_EQ(HexOf(p.buf2), "01 B8 01 00 01 00 00 02 00 21 03 22 03");
}

TEST(ScreenData, SizeCheckAtTheCardLimit)
{
    // Model 14 accepts less than 0x1A8000 bytes in the second buffer.
    ScreenFixture f(14);
    CardText(f, "AB");
    Payload probe;
    probe.Encode(*f.screen);
    // The size of the area body alone, without the two prefix bytes. It is measured by a trial
    // compile so that the padding below can bring the buffer to an exact total.
    const qsizetype content = probe.buf2.Size() - 2;
    const qsizetype limit = 0x1A8000;
    for (qsizetype total : {limit - 1, limit, limit + 1}) {
        Payload p;
        // Prefix, padding and body add up to total: 2 + (total - content - 2) + content.
        p.buf2.Grow(total - content - 2); // what earlier areas would have written
        p.Encode(*f.screen);
        if (total > limit) {
            EXPECT_EQ(p.status, CLedCardBuffer::kStatusDataTooLarge); // the compile stops at the limit
            EXPECT_LE(p.buf2.Size(), limit);
        } else {
            EXPECT_EQ(p.status, 0);
            EXPECT_EQ(p.buf2.Size(), total);
            // Exactly 0x1A8000 bytes still compile with status 0, yet IsDataTooLarge reports them.
            // The compile stops only above the limit, so a caller has to ask both to enforce the
            // strict bound.
            EXPECT_EQ(f.screen->IsDataTooLarge(p.buf2.Size()), total == limit);
        }
    }
}

TEST(ScreenData, RefusalsNameTheArea)
{
    ScreenFixture f(0);
    CLedTextObj* text = CardText(f, "AB");
    text->m_strName = QStringLiteral("窄区域");
    text->m_nWidth = 8; // narrower than one cell
    Payload p;
    p.Encode(*f.screen);
    EXPECT_EQ(p.status, CLedCardBuffer::kStatusAreaTooSmall);
    // The failure may be recorded in either buffer, so the text is taken from the one that failed.
    const QString why = p.buf.Failed() ? p.buf.StatusText() : p.buf2.StatusText();
    EXPECT_TRUE(why.contains(QStringLiteral("窄区域"))) << qPrintable(why);

    // Area borders count on series 2 screens (elsewhere they are kept but not compiled).
    ScreenFixture k6(40);
    CLedTextObj* bordered = CardText(k6, "AB");
    bordered->m_bBorder = 1;
    bordered->m_border.m_nKind = BORDER_SINGLE;
    bordered->m_border.m_nIndexSingle = 22; // thickness 8: nothing left inside a 16-high area
    Payload q;
    q.Encode(*k6.screen);
    EXPECT_EQ(q.status, CLedCardBuffer::kStatusAreaTooSmall);
    // The same border on the model 0 screen, with the width back at 32 so that the border is the
    // one thing left that could cause a refusal. It compiles, because the border takes no room
    // there.
    text->m_nWidth = 32;
    text->m_bBorder = 1;
    text->m_border = bordered->m_border;
    Payload r;
    r.Encode(*f.screen);
    EXPECT_EQ(r.status, 0);
}

TEST(ScreenData, HeaderCarriesTheLastSliceWidthOfItsOwnRendering)
{
    for (int model : {0, 16}) {
        ScreenFixture f(model);
        auto* text = f.Add(new CLedTextObj(QStringLiteral("文本1"), f.screen->m_nCardSeries), 0, 0, 64, 16);
        text->m_strText = QString::fromUtf8("滚动文字 LED scrolling");
        text->m_nLastFrameWidth = 999; // what a preview window last drew does not count
        // Renders the same text with the same font and rectangle apart from the document, which
        // gives the reference width for the header.
        CLedTxtToBmpSingle single;
        tagTextStyle style;
        style.m_logFont = text->m_logFont.lf;
        single.TextToSlices(text->m_strText, QRect(0, 0, 64, 16), style);
        Payload p;
        p.Encode(*f.screen);
        ASSERT_EQ(p.status, 0);
        // Item 9 of the header: series 0 after 1 + 6 + 8 + 2 bytes, series 1 after 1 + 8 + 2.
        const qsizetype at = 2 + 1 + 19 + 1 + 1 + 1 + (model == 0 ? 17 : 11);
        // The fixed part is 25 bytes: prefix 2, program count 1, program index and attributes 19,
        // then three single bytes. The width therefore sits at offset 42 for model 0 and 36 for
        // model 16, low byte first.
        const QByteArray& bytes = p.buf.Data();
        EXPECT_EQ(uint8_t(bytes[at]) | (uint8_t(bytes[at + 1]) << 8), single.m_nLastSliceWidth) << model;
        // Without this, a reference width that happened to be 999 would hide a stale preview
        // value.
        EXPECT_NE(single.m_nLastSliceWidth, 999);
    }
}

TEST(ScreenData, CompilesASnapshotWhileTheDocumentChanges)
{
    ScreenFixture f(16);
    for (int i = 0; i < 4; ++i)
        CardText(f, QString(40, QChar(u'A' + i)), nullptr, 64, 32);
    // Encoded before any edit, since the loop below changes the document for good.
    Payload expected;
    expected.Encode(*f.screen);
    ASSERT_EQ(expected.status, 0);

    // The clone has to be taken before the worker starts. From then on the worker reads the clone
    // alone, while this thread rewrites the first area's text and adds ten programs to the
    // original.
    std::unique_ptr<CLedScreenObj> clone = f.screen->CloneForCompile();
    ASSERT_TRUE(clone);
    EXPECT_EQ(clone->GetScreenId(), f.screen->GetScreenId());
    Payload compiled;
    std::thread worker([&] { compiled.Encode(*clone); });
    for (int i = 0; i < 200; ++i) { // the UI goes on editing the document
        auto* text = static_cast<CLedTextObj*>(f.program->m_areas.GetHead());
        text->m_strText = QString(i % 50 + 1, QChar(u'Z'));
        if (i % 20 == 0)
            f.screen->AddNewProgram();
    }
    // The results may be read only after the join, as the worker writes them without a lock.
    worker.join();
    EXPECT_EQ(compiled.status, 0);
    EXPECT_EQ(HexOf(compiled.buf), HexOf(expected.buf));
    EXPECT_EQ(HexOf(compiled.buf2), HexOf(expected.buf2));
}

TEST(ScreenData, TextFileImport)
{
    QTemporaryDir dir;
    const QString utf8 = dir.filePath("utf8.txt");
    QFile a(utf8);
    ASSERT_TRUE(a.open(QIODevice::WriteOnly));
    // Line breaks are dropped on import, both CR LF and a lone LF, so the two lines become
    // "abcdef".
    a.write("abc\r\ndef\n");
    a.close();
    const QString gbk = dir.filePath("gbk.txt");
    QFile b(gbk);
    ASSERT_TRUE(b.open(QIODevice::WriteOnly));
    // These bytes are not valid UTF-8, and the loader is given no encoding, so it has to find out
    // the code page from the content.
    b.write("\xC4\xE3\xBA\xC3\n\xCA\xC0\xBD\xE7"); // 你好, 世界 in code page 936
    b.close();

    CLedTextObj text(QStringLiteral("文本1"), 1);
    EXPECT_TRUE(text.LoadTextFile(utf8));
    EXPECT_EQ(text.m_strText, QStringLiteral("abcdef"));
    EXPECT_TRUE(text.LoadTextFile(gbk));
    EXPECT_EQ(text.m_strText, QString::fromUtf8("你好世界"));
    EXPECT_FALSE(text.LoadTextFile(dir.filePath("missing.txt")));
    EXPECT_EQ(text.m_strText, QString::fromUtf8("你好世界")); // unreadable: the text stays
    // A file beyond the content files' bound (sparse: no disk is used) is refused unread.
    const QString huge = dir.filePath("huge.txt");
    QFile c(huge);
    ASSERT_TRUE(c.open(QIODevice::WriteOnly));
    ASSERT_TRUE(c.resize(qint64(300) << 20));
    c.close();
    EXPECT_FALSE(text.LoadTextFile(huge));
    EXPECT_EQ(text.m_strText, QString::fromUtf8("你好世界"));
}

TEST(ScreenData, OnlySeries2TextBodiesStartWithTheBorderBlock)
{
    for (int model : {0, 16, 40}) {
        ScreenFixture f(model);
        // A border of thickness 1 on each side leaves 32 x 16 of the 34 x 18 area, room for the
        // two characters on model 40.
        CLedTextObj* text = CardText(f, "AB", nullptr, 34, 18);
        text->m_bBorder = 1; // row 0: thickness 1, red
        Payload p;
        p.Encode(*f.screen);
        ASSERT_EQ(p.status, 0) << model;
        const QByteArray& body = model == 0 ? p.buf.Data() : p.buf2.Data();
        // For model 0 the body is the last 10 bytes: six leading bytes and two 2-byte characters.
        // In the second buffer it begins right after the 2-byte prefix.
        const qsizetype at = model == 0 ? body.size() - 10 : 2; // series 0: the body ends the data
        const QString start = HexOf(body.mid(at, 6));
        if (model == 40)
            EXPECT_EQ(start, "00 00 00 00 20 01") << model; // red, speed, mode, direction, 32 x 1
        else if (model == 16)
            EXPECT_EQ(start, "01 00 01 00 00 02") << model; // the page count, then the page
        else
            EXPECT_EQ(start, "01 01 00 00 02 00") << model;
    }
}

// Program and area counts are one byte on the card: 255 compile, 256 are refused by name.
TEST(ScreenData, ProgramAndAreaCountsNeverWrap)
{
    // With areas set, count is the number of areas in a single program; otherwise it is the number
    // of programs. A count of 256 cut to one byte would read as 0.
    struct Case
    {
        bool areas;
        int count;
        int status;
    };
    for (const Case c : {Case{false, 255, 0}, Case{false, 256, CLedCardBuffer::kStatusTooManyFrames},
                         Case{true, 255, 0}, Case{true, 256, CLedCardBuffer::kStatusTooManyFrames}}) {
        ScreenFixture f(16);
        // Removes the fixture's own program, which would otherwise make the count one too high.
        f.screen->m_programs.DeleteAll();
        const int programs = c.areas ? 1 : c.count;
        for (int i = 0; i < programs; ++i)
            f.screen->AddNewProgram();
        CLedProgramObj* program = f.screen->m_programs.GetHead();
        program->m_strName = QStringLiteral("满节目");
        for (int i = 0; i < (c.areas ? c.count : 1); ++i)
            CardText(f, QString(), program, 16, 16);
        f.screen->m_strName = QStringLiteral("满屏");
        Payload p;
        p.Encode(*f.screen);
        EXPECT_EQ(p.status, c.status) << c.areas << " " << c.count;
        if (c.status != 0) {
            const QString why = p.buf.StatusText();
            // The refusal names the owner of the overflowing list: the program for too many areas,
            // the screen for too many programs.
            EXPECT_TRUE(why.contains(c.areas ? QStringLiteral("满节目") : QStringLiteral("满屏")))
                << qPrintable(why);
        }
    }
}

TEST(ScreenData, KeptFontResolutionsCompileTheSameBytes)
{
    // Text areas in their own fonts, compiled with every font asked for afresh and again
    // with the answers kept: the same card data.
    ScreenFixture f(16);
    const char16_t* faces[] = {u"WenQuanYi Zen Hei Sharp", u"宋体", u"Arial", u"No Such Face"};
    int x = 0;
    for (const char16_t* face : faces) {
        // In the LOGFONT convention a negative height means the character height and a positive
        // one the cell height, so both ways of choosing a size are covered for each face.
        for (const int height : {-16, 14}) {
            auto* area = f.Add(new CLedTextObj(QStringLiteral("文本%1").arg(x), 1), x, 0, 24, 16);
            area->m_strText = QStringLiteral("显示屏 LED 12:30");
            area->m_logFont.lf.SetFaceName(QString::fromUtf16(face));
            area->m_logFont.lf.lfHeight = height;
            area->m_nEffect = 1;
            x += 24;
        }
    }
    // Earlier tests in the same process may have filled the cache, so it is emptied to make the
    // first compile resolve its fonts anew. There must be no clearing between the two compiles, or
    // the second would not use kept answers.
    ClearFontResolutionCache();
    Payload cold;
    cold.Encode(*f.screen);
    ASSERT_EQ(cold.status, 0);
    Payload warm;
    warm.Encode(*f.screen);
    EXPECT_EQ(HexOf(warm.buf), HexOf(cold.buf));
    EXPECT_EQ(HexOf(warm.buf2), HexOf(cold.buf2));
}
