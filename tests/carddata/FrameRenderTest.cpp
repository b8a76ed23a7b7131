/*
 * Checks how CLedBitmapList turns a content file into frames: the extension picks the kind, the
 * file is rendered at the area size, and the tests read back the kind, the frame count, single
 * pixels and the reason given on failure. Pictures, tables and documents are real files written
 * into a temporary home. Animations instead take their settings from a stub and end in a recording
 * renderer, which copies the record it receives into one global for the test to compare. That
 * renderer and the table page limits are process-wide, so a test that changes them must put them
 * back before the next one runs.
 */
#include "animation/Kinora.h"
#include "carddata/LedBitmapList.h"
#include "common/TempHome.h"
#include "common/WmfBytes.h"
#include "platform/ColorRef.h"
#include "tables/GridCellBase.h"
#include "tables/GridCtrl.h"
#include "tables/GridDecode.h"

#include <QFile>
#include <QImage>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Records the animation record it is given and adds one frame of the record's size.
struct RecordedParam
{
    // Counts renderer calls, so a test can tell that no animation was requested from one requested
    // with default values.
    int calls = 0;
    int effectId = 0, align = 0, width = 0, height = 0, size = 0, style = 0;
    uint32_t back = 0, text = 0, delay = 0;
    // Held as own copies, because the record's text pointers need not outlive the renderer call.
    QString face, content;
};
RecordedParam g_recorded;

// Has the plain function signature the list accepts as a renderer, with no context argument, which
// is why its results go into a global.
int RecordingRenderer(const tagKNAnimParam* p, CLedBitmapList* list, int* count)
{
    RecordedParam& r = g_recorded;
    ++r.calls;
    r.effectId = p->m_nEffectId;
    r.align = p->m_nAlign;
    r.width = p->m_nWidth;
    r.height = p->m_nHeight;
    r.back = p->m_clrBack;
    r.size = p->m_font.m_nSize;
    r.style = p->m_font.m_nStyle;
    r.text = p->m_font.m_clrText;
    r.delay = p->m_wDelay;
    // fromUtf16 without a length reads up to the terminating zero, so the face and the text must
    // both arrive terminated.
    r.face = QString::fromUtf16(p->m_font.m_szFaceName);
    r.content = QString::fromUtf16(p->m_pszText);
    QImage frame(p->m_nWidth, p->m_nHeight, QImage::Format_RGB32);
    frame.fill(Qt::black);
    // One frame goes in per call, so the list's count also shows how many renders have been made
    // into it.
    list->AddHead(frame);
    *count = 1;
    return 1;
}

// Stands in for the reader of animation files. Paths such as /x/a.qvf therefore need not exist on
// disk.
struct StubSettings : ILedAnimTextSource
{
    // Hands over the settings before looking at ok, so a failed load still delivers them along
    // with the error text. The test of a failed load depends on this order.
    bool LoadAnimText(const QString&, tagAnimTextSettings* out, QString* error) override
    {
        *out = settings;
        if (!ok)
            *error = QStringLiteral("gone");
        return ok;
    }
    tagAnimTextSettings settings;
    bool ok = true;
};

// Installs the recording renderer around each animation test. The record is cleared first, so
// values and call counts from an earlier test cannot satisfy a later one.
class AnimStandIn : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_recorded = RecordedParam{};
        CLedBitmapList::SetAnimationRenderer(&RecordingRenderer);
    }
    // The renderer is static in the list class. Without this reset, later tests outside the
    // fixture would still reach the recorder.
    void TearDown() override { CLedBitmapList::SetAnimationRenderer(nullptr); }
};

// The file is flushed and closed when f goes out of scope, so it is complete before the caller
// renders it. A failed ASSERT here leaves only this helper; the calling test runs on.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(FrameRender, ClassifiesByTheLastExtensionWithoutCase)
{
    // The last rows are the edge cases: a dot in a directory name is no extension, only the part
    // after the last dot counts (o.rtf.bak is not rich text), and a trailing dot or an empty path
    // gives CONTENT_OTHER.
    const std::pair<const char*, int> kinds[] = {
        {"a.BMP", CONTENT_PICTURE},   {"b.Jpg", CONTENT_PICTURE},  {"c.jpeg", CONTENT_PICTURE},
        {"d.PNG", CONTENT_PICTURE},   {"e.wmf", CONTENT_PICTURE},  {"f.dib", CONTENT_PICTURE},
        {"g.RTF", CONTENT_RICHTEXT},  {"h.doc", CONTENT_RICHTEXT}, {"i.docx", CONTENT_RICHTEXT},
        {"j.txt", CONTENT_RICHTEXT},  {"k.grid", CONTENT_TABLE},   {"l.GIF", CONTENT_GIF},
        {"m.qvf", CONTENT_ANIMATION}, {"noext", CONTENT_OTHER},    {"dir.x/n", CONTENT_OTHER},
        {"o.rtf.bak", CONTENT_OTHER}, {"", CONTENT_OTHER},         {"p.", CONTENT_OTHER},
    };
    for (auto [path, kind] : kinds)
        EXPECT_EQ(CLedBitmapList::ClassifyFile(QString::fromUtf8(path)), kind) << path;
}

TEST(FrameRender, PictureIsStretchedWithoutSmoothing)
{
    TempHome home;
    // Two pixels stretched to 4 x 2 must become two solid 2 x 2 blocks, red for x 0 and 1, green
    // for x 2 and 3. Any smoothing would mix colours at the seam. PNG and BMP are both lossless,
    // so exact comparison is possible.
    QImage two(2, 1, QImage::Format_RGB32);
    two.setPixel(0, 0, qRgb(255, 0, 0));
    two.setPixel(1, 0, qRgb(0, 255, 0));
    const QString path = home.filePath("two.png");
    ASSERT_TRUE(two.save(path, "PNG"));
    const QString bmp = home.filePath("two.bmp");
    ASSERT_TRUE(two.save(bmp, "BMP"));

    for (const QString& file : {path, bmp}) {
        CLedBitmapList list;
        QString error;
        EXPECT_EQ(list.RenderFileForCard(nullptr, file, 4, 2, &error), CONTENT_PICTURE);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        ASSERT_EQ(list.GetCount(), 1);
        const QImage& f = list.GetFrame(0);
        ASSERT_EQ(f.size(), QSize(4, 2));
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(f.pixel(x, y) & 0xFFFFFF, x < 2 ? 0xFF0000u : 0x00FF00u) << x << "," << y;
        }
    }
}

TEST(FrameRender, AMetafilePictureIsDrawnAtTheAreaSize)
{
    TempHome home;
    const QString path = home.filePath("two.wmf");
    WriteFile(path, TwoColourWmf(true));
    // Two sizes show that the drawing scales with the area. The samples lie in the middle of each
    // half: x 4 and 12 at width 16, x 16 and 48 at width 64, red on the left and blue on the
    // right.
    for (const QSize size : {QSize(16, 8), QSize(64, 16)}) {
        CLedBitmapList list;
        QString error;
        EXPECT_EQ(list.RenderFileForCard(nullptr, path, size.width(), size.height(), &error),
                  CONTENT_PICTURE);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        ASSERT_EQ(list.GetCount(), 1);
        const QImage& f = list.GetFrame(0);
        ASSERT_EQ(f.size(), size);
        EXPECT_EQ(f.pixel(size.width() / 4, size.height() / 2) & 0xFFFFFF, 0xFF0000u);
        EXPECT_EQ(f.pixel(3 * size.width() / 4, size.height() / 2) & 0xFFFFFF, 0x0000FFu);
    }
}

TEST(FrameRender, UnreadablePicturesGiveABlackFrameAndAReason)
{
    TempHome home;
    const QString broken = home.filePath("broken.jpg");
    WriteFile(broken, "not a picture");
    const QString wmf = home.filePath("x.wmf");
    WriteFile(wmf, QByteArray(64, 'w'));
    const QString fifo = home.filePath("pipe.bmp");
    // Opening a FIFO for reading blocks until a writer appears, and there is none here. A renderer
    // that simply opened the path would hang the test instead of failing it.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString missing = home.filePath("missing.bmp");

    for (const QString& file : {broken, wmf, fifo, missing}) {
        CLedBitmapList list;
        QString error;
        // The kind still says picture, since it follows from the extension and not from whether
        // the content could be read.
        EXPECT_EQ(list.RenderFileForCard(nullptr, file, 3, 2, &error), CONTENT_PICTURE);
        EXPECT_FALSE(error.isEmpty()) << file.toStdString();
        ASSERT_EQ(list.GetCount(), 1) << file.toStdString();
        EXPECT_EQ(list.GetFrame(0).pixel(1, 1) & 0xFFFFFF, 0u);
    }
    // An empty path is a black frame and no failure.
    CLedBitmapList list;
    QString error;
    EXPECT_EQ(list.RenderFileForCard(nullptr, QStringLiteral("."), 3, 2, &error), CONTENT_OTHER);
    EXPECT_EQ(list.GetCount(), 0);
}

TEST(FrameRender, TablePagesInOrderAndUnreadableTables)
{
    TempHome home;
    // A heading row of 15 and three rows of 20 on pages 50 high: two pages, the third row red.
    CGridCtrl grid;
    // The expected two pages come from the body rows alone: 20 + 20 = 40 fits into 50, a third row
    // would reach 60. Were the heading counted, 15 + 20 + 20 = 55 would already break after the
    // first body row.
    grid.SetRowCount(4);
    grid.SetColumnCount(2);
    grid.SetFixedRowCount(1);
    grid.SetFixedColumnCount(1);
    grid.SetRowHeight(0, 15);
    // The fixed column is wider than the whole 30-pixel page, so the sampled x 15 can only show
    // column 1 if fixed columns are left out of the page.
    grid.SetColumnWidth(0, 50);
    for (int r = 1; r <= 3; ++r)
        grid.SetRowHeight(r, 20);
    grid.SetColumnWidth(1, 30);
    grid.m_nGridColor = 1;
    grid.m_nBackColor = 3;
    grid.GetCell(3, 1)->SetBackClr(RGB(255, 0, 0));
    const QString path = home.filePath("t.grid");
    ASSERT_EQ(grid.SaveGridFile(path), 1);

    CLedBitmapList list;
    QString error;
    EXPECT_EQ(list.RenderFileForCard(nullptr, path, 30, 50, &error), CONTENT_TABLE);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetFrame(0).size(), QSize(30, 50));
    EXPECT_EQ(list.GetFrame(0).pixel(15, 10), 0xFFFFFFFFu); // first page first
    // At y 10 the red row must stand at the top of its page. RGB() keeps red in the low byte while
    // a pixel has it in bits 16 to 23, so this also checks the conversion.
    EXPECT_EQ(list.GetFrame(1).pixel(15, 10), 0xFFFF0000u); // the red row on the last page

    // A missing file and a FIFO (never opened blocking): one page of background and a reason.
    const QString fifo = home.filePath("pipe.grid");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& file : {home.filePath("gone.grid"), fifo}) {
        CLedBitmapList pages;
        QString why;
        EXPECT_EQ(pages.RenderFileForCard(nullptr, file, 30, 50, &why), CONTENT_TABLE);
        EXPECT_FALSE(why.isEmpty()) << file.toStdString();
        ASSERT_EQ(pages.GetCount(), 1);
        // The substitute page is black, unlike the white cells of the table that could be read.
        EXPECT_EQ(pages.GetFrame(0).pixel(15, 10) & 0xFFFFFF, 0u);
    }
}

// A hostile table (1,100 rows each taller than a 1024 x 256 area, a small file) once took a
// page of 32 bits a pixel per row, 1.1 GB. Pages now go into the list one by one at 16 bits,
// and no more than the limit: here 4 MiB of pages, 8 of them, and the cut is reported.
TEST(FrameRender, TablePagesAreBoundedAndTheCutReported)
{
    TempHome home;
    CGridCtrl grid;
    grid.SetRowCount(1101);
    grid.SetColumnCount(2);
    grid.SetFixedRowCount(1);
    grid.SetFixedColumnCount(1);
    for (int r = 1; r <= 1100; ++r)
        grid.SetRowHeight(r, 300);
    grid.SetColumnWidth(1, 1024);
    const QString path = home.filePath("tall.grid");
    ASSERT_EQ(grid.SaveGridFile(path), 1);

    // A page takes 1024 x 256 x 2 = 524,288 bytes, so 4 MiB holds exactly 8 of the 1,100 pages the
    // rows would need.
    CGridDecode::SetDefaultPageLimits(CGridDecode::kMaxPages, 4 * 1024 * 1024);
    CLedBitmapList list;
    QString error;
    EXPECT_EQ(list.RenderFileForCard(nullptr, path, 1024, 256, &error), CONTENT_TABLE);
    // The limits are defaults shared by later renders. They are restored before the ASSERT below,
    // which would otherwise leave the test early with the small limit still set.
    CGridDecode::SetDefaultPageLimits();
    ASSERT_EQ(list.GetCount(), 8);
    // The number of pages kept is read back out of the message itself. A message about something
    // else gives -1, as the last check shows.
    EXPECT_EQ(CLedBitmapList::TablePagesKept(error), 8) << error.toStdString();
    qint64 bytes = 0;
    for (int i = 0; i < list.GetCount(); ++i) {
        EXPECT_EQ(list.GetFrame(i).format(), CLedBitmapList::kTablePageFormat);
        EXPECT_EQ(list.GetFrame(i).size(), QSize(1024, 256));
        bytes += list.GetFrame(i).sizeInBytes();
    }
    EXPECT_LE(bytes, 4 * 1024 * 1024);
    EXPECT_EQ(CLedBitmapList::TablePagesKept(QStringLiteral("t.grid: cannot be read")), -1);
}

TEST_F(AnimStandIn, AnimationRecordFromTheFileSettings)
{
    StubSettings stub;
    stub.settings.text = QStringLiteral("AB");
    stub.settings.crText = 0x00332211; // blue 33, green 22, red 11
    stub.settings.effect = 32;
    stub.settings.speed = 3;
    stub.settings.faceName = QStringLiteral("Arial");
    stub.settings.fontSize = QStringLiteral("24");
    stub.settings.bold = 1;
    stub.settings.italic = 1;
    stub.settings.underline = 0;
    stub.settings.alignment = 1;

    CLedBitmapList card;
    EXPECT_EQ(card.RenderFileForCard(&stub, QStringLiteral("/x/a.qvf"), 40, 20), CONTENT_ANIMATION);
    EXPECT_EQ(card.GetCount(), 1);
    EXPECT_EQ(g_recorded.content, QStringLiteral("AB"));
    // The record carries the effect number one higher than the settings do: 32 becomes 33.
    EXPECT_EQ(g_recorded.effectId, 33);
    // The alignment becomes a single bit above a fixed 0x10: 0x10 | (1 << 1) = 0x12.
    EXPECT_EQ(g_recorded.align, 0x12);
    EXPECT_EQ(g_recorded.width, 40);
    EXPECT_EQ(g_recorded.height, 20);
    EXPECT_EQ(g_recorded.back, 0xFF000000u);
    EXPECT_EQ(g_recorded.face, QStringLiteral("Arial"));
    // Points are turned into pixels by 20 / 15: 24 x 20 / 15 = 32.
    EXPECT_EQ(g_recorded.size, 32);
    EXPECT_EQ(g_recorded.style, 3);
    // The settings hold red in the low byte, the record holds it in bits 16 to 23 with full alpha
    // on top, so 0x00332211 turns into 0xFF112233.
    EXPECT_EQ(g_recorded.text, 0xFF112233u);
    EXPECT_EQ(g_recorded.delay, 15u); // speed x 5 for card frames

    // Preview: the client size less the border on every side, as the card's frames; speed x 100.
    CLedBitmapList preview;
    // A border of 2 is taken off both sides: 50 - 4 = 46 wide and 30 - 4 = 26 high.
    EXPECT_EQ(preview.RenderFile(&stub, QStringLiteral("/x/a.qvf"), nullptr, QSize(50, 30), 2),
              CONTENT_ANIMATION);
    EXPECT_EQ(g_recorded.width, 46);
    EXPECT_EQ(g_recorded.height, 26);
    EXPECT_EQ(g_recorded.delay, 300u);
}

TEST_F(AnimStandIn, SizeAlignmentAndFaceAreReadSafely)
{
    struct Case
    {
        // The size is text and is read as a leading number: blanks before it and letters after it
        // are skipped, and text without a number gives 0. A number too large for int stops at
        // INT_MAX before scaling.
        const char* size;
        int alignment;
        // The scaling truncates: 10 x 20 / 15 = 13.3 gives 13, and -6 gives -8. For INT_MAX the
        // product needs 64 bits, and the narrowing back to int makes the expected value negative.
        int pixels;
        // The clamp keeps alignments within 0 to 2, so 40 counts as 2 (0x14) and -3 as 0 (0x11).
        int align;
    } const cases[] = {
        {"24", 0, 32, 0x11},
        {"10", 2, 13, 0x14},
        {" 12pt", 1, 16, 0x12},
        {"x", 1, 0, 0x12},
        {"-6", 1, -8, 0x12},
        {"99999999999", 1, int(qint64(INT_MAX) * 20 / 15), 0x12},
        // damaged alignments are clamped before they become a shift
        {"24", 40, 32, 0x14},
        {"24", -3, 32, 0x11},
    };
    for (const Case& c : cases) {
        StubSettings stub;
        // Longer than the record's face name can hold. 31 characters are expected back, which
        // shows that the copy is cut and still terminated.
        stub.settings.faceName = QString(60, u'F');
        stub.settings.fontSize = QString::fromLatin1(c.size);
        stub.settings.alignment = c.alignment;
        CLedBitmapList list;
        list.RenderFileForCard(&stub, QStringLiteral("a.qvf"), 8, 8);
        EXPECT_EQ(g_recorded.size, c.pixels) << c.size;
        EXPECT_EQ(g_recorded.align, c.align) << c.alignment;
        EXPECT_EQ(g_recorded.face, QString(31, u'F'));
    }
}

TEST_F(AnimStandIn, PreviewNeedsAFaceNameAndAFailedLoadKeepsTheSettings)
{
    StubSettings stub;
    stub.settings.faceName.clear();
    CLedBitmapList preview;
    QString error;
    preview.RenderFile(&stub, QStringLiteral("a.qvf"), nullptr, QSize(8, 8), 0, &error);
    // An empty face name stops the preview before the renderer is called, while the card path
    // below goes ahead with the same settings.
    EXPECT_EQ(g_recorded.calls, 0);
    CLedBitmapList card;
    card.RenderFileForCard(&stub, QStringLiteral("a.qvf"), 8, 8);
    EXPECT_EQ(g_recorded.calls, 1);

    // From here the load reports failure yet still fills in the settings. The render must go on
    // with them and pass the error text through.
    stub.ok = false;
    stub.settings.faceName = QStringLiteral("F");
    stub.settings.text = QStringLiteral("old");
    card.RenderFileForCard(&stub, QStringLiteral("a.qvf"), 8, 8, &error);
    EXPECT_EQ(g_recorded.content, QStringLiteral("old"));
    EXPECT_EQ(error, QStringLiteral("gone"));
    EXPECT_EQ(card.GetCount(), 2); // rendered twice into one list: frames doubled
}

TEST(FrameRender, RichTextPlainTextAndGifThroughTheLibraries)
{
    TempHome home;
    const QString rtf = home.filePath("page.RTF");
    // Entry 0 of the colour table is left empty, so \cf1 selects the red entry.
    WriteFile(rtf, "{\\rtf1\\ansi{\\colortbl;\\red255\\green0\\blue0;}\\cf1\\fs24 Hello\\par}");
    const QString txt = home.filePath("note.txt");
    WriteFile(txt, "Hello\nWorld");
    const QString gif = home.filePath("two.gif");
    QImage g(4, 2, QImage::Format_RGB32);
    g.fill(Qt::red);
    // Qt may lack a GIF writer, in which case save returns false and the GIF check further down is
    // skipped rather than failed.
    const bool gifWritten = g.save(gif, "GIF");

    for (const QString& file : {rtf, txt}) {
        CLedBitmapList list;
        QString error;
        EXPECT_EQ(list.RenderFileForCard(nullptr, file, 32, 16, &error), CONTENT_RICHTEXT);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        // The number of pages depends on the fonts installed, so only a lower bound is checked.
        ASSERT_GE(list.GetCount(), 1);
        EXPECT_EQ(list.GetFrame(0).size(), QSize(32, 16));
        // Something was drawn in red on black.
        bool lit = false;
        const QImage f = list.GetFrame(0);
        for (int y = 0; y < f.height() && !lit; ++y)
            for (int x = 0; x < f.width() && !lit; ++x)
                lit = qRed(f.pixel(x, y)) > 128;
        EXPECT_TRUE(lit) << file.toStdString();
    }
    if (gifWritten) {
        CLedBitmapList list;
        EXPECT_EQ(list.RenderFileForCard(nullptr, gif, 8, 4), CONTENT_GIF);
        EXPECT_EQ(list.GetCount(), 1);
    }
    // A missing document adds nothing and says why.
    CLedBitmapList list;
    QString error;
    EXPECT_EQ(list.RenderFileForCard(nullptr, home.filePath("gone.rtf"), 8, 4, &error), CONTENT_RICHTEXT);
    // Unlike an unreadable picture or table, an unreadable document leaves the list empty, so a
    // caller cannot count on having a frame.
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_FALSE(error.isEmpty());
}
