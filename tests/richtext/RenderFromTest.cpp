// Rendering from the page a change can alter: the pages kept from before the change and those
// handed out after it are the pages of a full rendering of the changed text, pixel for pixel.
#include "RichTextTestSupport.h"

#include <QAbstractTextDocumentLayout>
#include <QObject>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <algorithm>
#include <climits>
#include <functional>

#include <gtest/gtest.h>

namespace {

constexpr int kWidth = 96;
constexpr int kHeight = 40;

class RenderFrom : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { loadTestFont(); }

    // Paragraphs in two sizes, a table whose column widths follow its texts, more paragraphs.
    static void Fill(QTextDocument& doc)
    {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(16);
        doc.setDefaultFont(font);
        QTextCursor cursor(&doc);
        QTextCharFormat small, large;
        small.setFontPointSize(12);
        large.setFontPointSize(18);
        for (int i = 0; i < 10; ++i) {
            if (i > 0)
                cursor.insertBlock();
            cursor.insertText(QStringLiteral("Para %1 words that wrap ").arg(i), small);
            cursor.insertText(QStringLiteral("big %1").arg(i), i % 3 == 0 ? large : small);
        }
        cursor.insertBlock();
        QTextTable* table = cursor.insertTable(4, 2);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 2; ++c)
                table->cellAt(r, c).firstCursorPosition().insertText(QStringLiteral("r%1c%2").arg(r).arg(c),
                                                                     small);
        cursor.movePosition(QTextCursor::End);
        for (int i = 10; i < 20; ++i) {
            cursor.insertBlock();
            cursor.insertText(QStringLiteral("Para %1 more words after the table").arg(i), small);
        }
    }

    // One-line paragraphs, small and large by turns: each takes a page of its own, since a
    // small line and a large one do not fit one page together.
    static void FillLines(QTextDocument& doc) { FillLineSizes(doc, true); }
    // Six small one-line paragraphs: two on a page.
    static void FillSmallLines(QTextDocument& doc) { FillLineSizes(doc, false); }
    static void FillLineSizes(QTextDocument& doc, bool alternate)
    {
        QTextCursor cursor(&doc);
        for (int i = 0; i < 6; ++i) {
            QTextCharFormat f;
            f.setFontFamilies({QStringLiteral("DejaVu Sans")});
            f.setFontPointSize(alternate && i % 2 ? 18 : 12);
            if (i > 0)
                cursor.insertBlock();
            cursor.insertText(QString(QChar(u'a' + i)), f);
        }
    }

    // The pages of the whole document (RtfToBitmaps).
    static std::vector<QImage> Full(const QTextDocument& doc)
    {
        tagRtfSource source{RTF_SRC_RICHEDIT, const_cast<QTextDocument*>(&doc), RTF_VALIGN_CENTER, 0};
        const tagRtfSize size{kWidth, kHeight};
        RTF_HBITMAP* pages = nullptr;
        int32_t count = 0;
        const int result = RtfToBitmaps(&source, &size, nullptr, &pages, &count, 0);
        EXPECT_GT(result, 0);
        return takePages(pages, count);
    }
};

// A table of changes at the start, in the middle (in a paragraph, across paragraphs, in the
// table) and at the end: what RtfToBitmapsFrom hands out after the pages kept from before the
// change is the full rendering of the changed text, and it starts where the change is.
TEST_F(RenderFrom, KeptPagesAndTheRestEqualAFullRendering)
{
    // Where in the document each change happens: 0 start, 1 middle, 2 end.
    enum Where
    {
        kStart,
        kMiddle,
        kEnd
    };
    struct Change
    {
        const char* name;
        Where where;
        std::function<void(QTextDocument&)> apply;
        void (*fill)(QTextDocument&) = Fill;
    };
    const auto block = [](QTextDocument& doc, int n) { return doc.findBlockByNumber(n); };
    const auto at = [](QTextDocument& doc, int position) {
        QTextCursor c(&doc);
        c.setPosition(position);
        return c;
    };
    const Change changes[] = {
        {"a character typed first", kStart,
         [&](QTextDocument& d) { at(d, 0).insertText(QStringLiteral("x")); }},
        {"a word typed in a paragraph", kMiddle,
         [&](QTextDocument& d) { at(d, block(d, 6).position() + 5).insertText(QStringLiteral("more ")); }},
        {"a paragraph joined to the one before", kMiddle,
         [&](QTextDocument& d) {
             QTextCursor c = at(d, block(d, 7).position());
             c.deletePreviousChar();
         }},
        {"a paragraph split", kMiddle,
         [&](QTextDocument& d) { at(d, block(d, 5).position() + 8).insertBlock(); }},
        {"a larger font over a word", kMiddle,
         [&](QTextDocument& d) {
             QTextCursor c = at(d, block(d, 8).position());
             c.movePosition(QTextCursor::NextWord, QTextCursor::KeepAnchor);
             QTextCharFormat f;
             f.setFontPointSize(24);
             c.mergeCharFormat(f);
         }},
        {"a big word taken out", kMiddle,
         [&](QTextDocument& d) {
             QTextCursor c = at(d, block(d, 9).position() + block(d, 9).length() - 1);
             c.movePosition(QTextCursor::PreviousWord, QTextCursor::KeepAnchor);
             c.removeSelectedText();
         }},
        {"a long text in the table's last cell", kMiddle,
         [&](QTextDocument& d) {
             QTextTable* table = nullptr;
             for (QTextBlock b = d.begin(); b.isValid() && !table; b = b.next())
                 table = QTextCursor(b).currentTable();
             ASSERT_TRUE(table);
             table->cellAt(3, 1).lastCursorPosition().insertText(QStringLiteral(" widens its column"));
         }},
        {"a large line made small moves onto the page before", kMiddle,
         [&](QTextDocument& d) {
             QTextCursor c = at(d, block(d, 3).position());
             c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
             QTextCharFormat f;
             f.setFontPointSize(12);
             c.mergeCharFormat(f);
         },
         FillLines},
        {"a small line made large leaves the page it ended", kMiddle,
         [&](QTextDocument& d) {
             QTextCursor c = at(d, block(d, 3).position());
             c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
             QTextCharFormat f;
             f.setFontPointSize(18);
             c.mergeCharFormat(f);
         },
         FillSmallLines},
        {"a character typed last", kEnd,
         [&](QTextDocument& d) { at(d, d.characterCount() - 1).insertText(QStringLiteral("x")); }},
        {"the last paragraph taken out", kEnd,
         [&](QTextDocument& d) {
             QTextCursor c = at(d, d.lastBlock().position() - 1);
             c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
             c.removeSelectedText();
         }},
    };
    for (const Change& change : changes) {
        QTextDocument doc;
        change.fill(doc);
        const std::vector<QImage> before = Full(doc);
        ASSERT_GE(before.size(), 3u) << change.name;
        doc.documentLayout(); // a document with a layout tells where it changes, as an editor's does
        int position = INT_MAX;
        QObject::connect(&doc, &QTextDocument::contentsChange,
                         [&](int from, int, int) { position = std::min(position, from); });
        change.apply(doc);
        ASSERT_NE(position, INT_MAX) << change.name;
        const std::vector<QImage> after = Full(doc);

        tagRtfSource source{RTF_SRC_RICHEDIT, &doc, RTF_VALIGN_CENTER, 0};
        const tagRtfSize size{kWidth, kHeight};
        RTF_HBITMAP* pages = nullptr;
        int32_t count = 0, first = -1;
        ASSERT_EQ(RtfToBitmapsFrom(&source, &size, nullptr, std::max(position, 1), &pages, &count, &first),
                  int(after.size()))
            << change.name;
        const std::vector<QImage> rest = takePages(pages, count);
        ASSERT_GE(first, 0) << change.name;
        ASSERT_LE(size_t(first), before.size()) << change.name;
        ASSERT_EQ(size_t(first) + rest.size(), after.size()) << change.name;
        for (size_t i = 0; i < after.size(); ++i)
            EXPECT_EQ(i < size_t(first) ? before[i] : rest[i - size_t(first)], after[i])
                << change.name << ", page " << i << " of " << after.size() << " (first rendered " << first
                << ")";
        switch (change.where) {
        case kStart: EXPECT_EQ(first, 0) << change.name; break;
        case kMiddle:
            EXPECT_GT(first, 0) << change.name;
            EXPECT_LT(size_t(first), after.size() - 2) << change.name;
            break;
        case kEnd: // the last paragraph's pages (it wraps over up to three) and the one before
            EXPECT_GE(size_t(first) + 4, after.size()) << change.name;
            break;
        }
    }
}

// Position 0 hands out every page; a missing page index is refused; a picture's frames are
// all handed out whatever the position.
TEST_F(RenderFrom, PositionZeroAndPicturesGiveEveryPage)
{
    QTextDocument doc;
    Fill(doc);
    const std::vector<QImage> full = Full(doc);
    tagRtfSource source{RTF_SRC_RICHEDIT, &doc, RTF_VALIGN_CENTER, 0};
    const tagRtfSize size{kWidth, kHeight};
    RTF_HBITMAP* pages = nullptr;
    int32_t count = 0, first = -1;
    ASSERT_EQ(RtfToBitmapsFrom(&source, &size, nullptr, 0, &pages, &count, &first), int(full.size()));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(takePages(pages, count), full);
    pages = nullptr;
    count = -7;
    EXPECT_EQ(RtfToBitmapsFrom(&source, &size, nullptr, 5, &pages, &count, nullptr), RTF_ERR_PARAM);
    EXPECT_EQ(pages, nullptr);
    EXPECT_EQ(count, -7);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("p.png"));
    QImage image(30, 10, QImage::Format_RGB32);
    image.fill(Qt::green);
    ASSERT_TRUE(image.save(file));
    const std::u16string path = file.toStdU16String();
    tagRtfSource picture{RTF_SRC_IMAGEFILE, (void*)path.c_str(), RTF_VALIGN_TOP, 0};
    ASSERT_GT(RtfToBitmaps(&picture, &size, nullptr, &pages, &count, 0), 0);
    const std::vector<QImage> all = takePages(pages, count);
    first = -1;
    ASSERT_EQ(RtfToBitmapsFrom(&picture, &size, nullptr, 1 << 20, &pages, &count, &first), int(all.size()));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(takePages(pages, count), all);
}

} // namespace
