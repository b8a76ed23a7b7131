// The rich-text editor: the live preview in the area's window, the saved file against the card's
// pages, new texts, failed saves and Word documents through the office suite.
#include "carddata/LedBitmapList.h"
#include "common/TempHome.h"
#include "designer/LedPicScreen.h"
#include "designer/LedScreen.h"
#include "editors/EditorDialogs.h"
#include "editors/LedScreenRichEditDlg.h"
#include "forms/LedDialogFactory.h"
#include "model/LedPicObj.h"
#include "model/LedProgramObj.h"
#include "model/LedScreenObj.h"
#include "model/ModelGlobals.h"
#include "richtext/RtfReader.h"
#include "richtext/Scrivane.h"
#include "richtext/WordDocConverter.h"
#include "tables/WorkbookFixtures.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>

namespace {

QByteArray Bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Every file under a folder with a hash of its bytes and its modification time.
QStringList Snapshot(const QString& folder)
{
    QStringList out;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        out << QStringLiteral("%1 %2 %3")
                   .arg(path, QString::fromLatin1(
                                  QCryptographicHash::hash(Bytes(path), QCryptographicHash::Sha1).toHex()))
                   .arg(info.lastModified().toMSecsSinceEpoch());
    }
    out.sort();
    return out;
}

QString PlainText(const QString& rtfPath)
{
    QTextDocument doc;
    RtfReader().read(Bytes(rtfPath), &doc);
    return doc.toPlainText();
}

class RichEditDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir().mkpath(DocumentDir());
        CLedScreenRichEditDlg::SetMessageSink([this](QWidget*, const QString& text) { m_messages << text; });
        CLedScreenRichEditDlg::SetFileChooser(
            [this](QWidget*, bool save, const QString&, const QString&, const QString&) {
                ++(save ? m_saveAsks : m_openAsks);
                return m_chosen;
            });
        screen.SetCardModel(40);
        program->SetScreen(&screen);
        view.setWidget(surface);
        surface->SetScreenSize(480, 64);
        area->m_nWidth = 96;
        area->m_nHeight = 32;
        program->m_areas.AddHead(area);
        area->SetProgram(program.get());
        surface->SetProgram(program.get());
        window = dynamic_cast<CLedPicScreen*>(surface->WindowOf(area));
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override
    {
        surface->SetProgram(nullptr);
        CLedScreenRichEditDlg::SetMessageSink(nullptr);
        CLedScreenRichEditDlg::SetFileChooser(nullptr);
    }

    TempHome m_home;
    CLedScreenObj screen{QStringLiteral("s"), 480, 64};
    std::unique_ptr<CLedProgramObj> program = std::make_unique<CLedProgramObj>(QStringLiteral("p"));
    QScrollArea view;
    CLedScreen* surface = new CLedScreen;
    CLedPicObj* area = new CLedPicObj(QStringLiteral("pic"));
    CLedPicScreen* window = nullptr;
    QStringList m_messages;
    QString m_chosen;
    int m_saveAsks = 0;
    int m_openAsks = 0;
};

} // namespace

// Two paragraphs, a table and a picture typed into a new text: the area's preview renders each
// keystroke, the editor shows the preview's page count, and the file saved on closing compiles to
// as many card pages, drawn the same.
TEST_F(RichEditDlgTest, TypedTextPreviewsLiveAndCompilesToTheShownPages)
{
    const QString path = m_home.filePath(QStringLiteral("letter.rtf"));
    CLedScreenRichEditDlg dlg(area, nullptr);
    dlg.SetFilePath(path);
    dlg.SetFormatSize(QSize(96, 32));
    dlg.show();
    EXPECT_FALSE(QFileInfo::exists(path)); // a new text gets its file on its first save
    EXPECT_EQ(dlg.Editor()->lineWrapColumnOrWidth(), 96);
    QTextEdit* edit = dlg.Editor();
    edit->setFocus();

    QImage last;
    const QString first = QStringLiteral("Signs");
    for (QChar c : first) {
        QTest::keyClick(edit, c.toLatin1());
        ASSERT_TRUE(window->IsRichPreview());
        ASSERT_GT(window->RichPageCount(), 0);
        const QImage page = window->RichPages().GetAt(0);
        EXPECT_NE(page, last) << "the preview did not follow the key " << c.toLatin1();
        last = page;
    }
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClicks(edit, QStringLiteral("The second paragraph wraps over several lines of the page"));
    const int textPages = window->RichPageCount();
    EXPECT_GT(textPages, 1);

    QTextCursor cursor = edit->textCursor();
    cursor.movePosition(QTextCursor::End);
    tagRtfTableParam table{};
    table.m_hWnd = &cursor;
    table.m_nRows = 2;
    table.m_nCols = 2;
    table.m_nTableWidth = 90;
    ASSERT_EQ(RtfInsertTable(table), 1);
    cursor.insertText(QStringLiteral("A1"));
    cursor.movePosition(QTextCursor::End);
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::green);
    tagRtfImageSource image{RTF_IMG_BITMAP, &picture};
    ASSERT_EQ(RtfInsertImage(&cursor, &image), 1);
    const int shown = dlg.PageCountLabel()->text().toInt();
    EXPECT_EQ(shown, window->RichPageCount());
    EXPECT_GT(shown, textPages);

    // Esc closes through the close logic: the text is saved.
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_FALSE(dlg.isVisible());
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join(u'\n').toStdString();
    CLedBitmapList card;
    card.RenderFileForCard(nullptr, path, 96, 32);
    ASSERT_EQ(card.GetCount(), shown);
    for (int i = 0; i < shown; ++i)
        EXPECT_EQ(card.GetFrame(i).convertToFormat(QImage::Format_RGB32),
                  window->RichPages().GetAt(shown - 1 - i).convertToFormat(QImage::Format_RGB32))
            << "page " << i;
    // The area's window ends the live text with the editor.
    dlg.EndRichPreview();
    EXPECT_FALSE(window->IsRichPreview());
}

// Keys typed at the start, in the middle and at the end of a text of many pages: after every key
// the preview shows the pages of the whole text rendered afresh, and the count shown is theirs;
// the pages before the typed paragraph's page are the ones rendered before, kept, not drawn again.
TEST_F(RichEditDlgTest, KeystrokesRenderThePreviewFromTheTypedPageOn)
{
    CLedScreenRichEditDlg dlg(area, nullptr);
    dlg.SetFilePath(m_home.filePath(QStringLiteral("long.rtf")));
    dlg.SetFormatSize(QSize(96, 32));
    dlg.show();
    QTextEdit* edit = dlg.Editor();
    edit->setFocus();
    QTextCursor fill = edit->textCursor();
    for (int i = 0; i < 12; ++i) {
        if (i > 0)
            fill.insertBlock();
        fill.insertText(QStringLiteral("Paragraph %1 of the text").arg(i));
    }
    ASSERT_GT(window->RichPageCount(), 8);

    // The pages of the whole text, first page first.
    const auto whole = [&] {
        CLedBitmapList list;
        tagRtfSource source{RTF_SRC_RICHEDIT, edit->document(), RTF_VALIGN_TOP, 0};
        const tagRtfSize size{96, 32};
        int count = 0;
        list.RtfToBitmapList(&source, &size, nullptr, &count, 0);
        std::vector<QImage> pages;
        for (int i = 0; i < list.GetCount(); ++i)
            pages.push_back(list.GetFrame(i));
        return pages;
    };
    enum Where
    {
        kStart,
        kMiddle,
        kEnd
    };
    const struct
    {
        const char* name;
        Where where;
        QTextCursor::MoveOperation to;
        int blocks; // blocks down from there
    } places[] = {
        {"at the start", kStart, QTextCursor::Start, 0},
        {"in the middle", kMiddle, QTextCursor::Start, 6},
        {"at the end", kEnd, QTextCursor::End, 0},
    };
    for (const auto& place : places) {
        QTextCursor cursor = edit->textCursor();
        cursor.movePosition(place.to);
        cursor.movePosition(QTextCursor::NextBlock, QTextCursor::MoveAnchor, place.blocks);
        cursor.movePosition(QTextCursor::NextWord);
        edit->setTextCursor(cursor);
        for (const int key :
             {int(Qt::Key_X), int(Qt::Key_Space), int(Qt::Key_Backspace), int(Qt::Key_Return)}) {
            std::vector<qint64> before;
            for (int i = 0; i < window->RichPageCount(); ++i)
                before.push_back(window->RichPages().GetFrame(i).cacheKey());
            QTest::keyClick(edit, Qt::Key(key));
            const std::vector<QImage> expected = whole();
            const int pages = int(expected.size());
            ASSERT_EQ(window->RichPageCount(), pages) << place.name << " key " << key;
            EXPECT_EQ(dlg.PageCountLabel()->text().toInt(), pages) << place.name;
            int kept = 0;
            while (kept < window->RichPageCount() && size_t(kept) < before.size() &&
                   window->RichPages().GetFrame(kept).cacheKey() == before[size_t(kept)])
                ++kept;
            for (int i = 0; i < pages; ++i)
                EXPECT_EQ(window->RichPages().GetFrame(i), expected[size_t(i)])
                    << place.name << " key " << key << " page " << i << " (kept " << kept << ")";
            switch (place.where) {
            case kStart: EXPECT_EQ(kept, 0) << place.name; break;
            case kMiddle:
                EXPECT_GT(kept, 1) << place.name;
                EXPECT_LT(kept, pages - 3) << place.name;
                break;
            case kEnd: // the last paragraph's pages (three lines, a page each) and the one before
                EXPECT_GE(kept, int(before.size()) - 4) << place.name;
                break;
            }
        }
    }
    dlg.EndRichPreview();
}

// Without a picture window (a dynamic area's text) the editor shows the page count of the whole
// text, drawing only its last pages.
TEST_F(RichEditDlgTest, WithoutAPreviewWindowTheCountIsThatOfTheWholeText)
{
    CLedScreenRichEditDlg dlg(nullptr, nullptr);
    dlg.SetFilePath(m_home.filePath(QStringLiteral("dynamic.rtf")));
    dlg.SetFormatSize(QSize(96, 32));
    dlg.show();
    QTextEdit* edit = dlg.Editor();
    edit->setFocus();
    const auto count = [&] {
        tagRtfSource source{RTF_SRC_RICHEDIT, edit->document(), RTF_VALIGN_TOP, 0};
        const tagRtfSize size{dlg.WrapWidth(), 32};
        RTF_HBITMAP* pages = nullptr;
        int32_t n = 0;
        const int result = RtfToBitmaps(&source, &size, nullptr, &pages, &n, 0);
        for (int i = 0; i < n; ++i)
            RTF_FreeBitmap(pages[i]);
        RTF_FreePtr(pages);
        return result;
    };
    QTextCursor fill = edit->textCursor();
    for (int i = 0; i < 6; ++i) {
        fill.insertText(QStringLiteral("Paragraph %1 of the text").arg(i));
        fill.insertBlock();
    }
    ASSERT_GT(count(), 6);
    EXPECT_EQ(dlg.PageCount(), count());
    edit->moveCursor(QTextCursor::Start);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(dlg.PageCount(), count());
    EXPECT_EQ(dlg.PageCountLabel()->text().toInt(), count());
}

// A new text in a data folder that has no Document folder yet: the first save makes the folder.
TEST_F(RichEditDlgTest, NewTextMakesItsFolderOnItsFirstSave)
{
    const QString path = m_home.filePath(QStringLiteral("fresh/Document/note.rtf"));
    CLedScreenRichEditDlg dlg(area, nullptr);
    dlg.SetFilePath(path);
    dlg.SetFormatSize(QSize(96, 32));
    dlg.show();
    dlg.Editor()->setFocus();
    QTest::keyClicks(dlg.Editor(), QStringLiteral("Open"));
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join(u'\n').toStdString();
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(PlainText(path), QStringLiteral("Open"));
    dlg.EndRichPreview();
}

// A new text through the factory: cancelling the name adds no file and no entry; a text saved
// under a name comes back as the path, and reopening and closing it writes it again.
TEST_F(RichEditDlgTest, NewTextThroughTheFactory)
{
    CLedDialogFactory factory;
    RegisterEditorDialogs(factory);
    ASSERT_TRUE(factory.IsAvailable(LedDialogKind::RichTextEditor));
    const QStringList before = Snapshot(m_home.path());
    QString path;
    int vAlign = 0;
    LedDialogRequest request;
    request.area = area;
    request.filePath = &path;
    request.textVAlign = &vAlign;
    request.formatSize = QSize(96, 32);
    auto typeAndClose = [](const QString& text) {
        QTimer::singleShot(0, [text] {
            auto* dlg = qobject_cast<CLedScreenRichEditDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            QTest::keyClicks(dlg->Editor(), text);
            dlg->CommandAction(32972)->trigger(); // bottom
            dlg->reject();
        });
    };
    m_chosen.clear(); // the user cancels the name
    typeAndClose(QStringLiteral("Draft"));
    EXPECT_EQ(factory.Open(LedDialogKind::RichTextEditor, request), CLedDialogFactory::kCancel);
    EXPECT_EQ(m_saveAsks, 1);
    EXPECT_TRUE(path.isEmpty());
    EXPECT_EQ(Snapshot(m_home.path()), before);
    EXPECT_EQ(area->m_fileList.GetCount(), 0);
    EXPECT_FALSE(window->IsRichPreview());

    m_chosen = QDir(DocumentDir()).filePath(QStringLiteral("note"));
    std::vector<QString> heard;
    request.onSaved = [&](const QString& saved) { heard.push_back(saved); };
    typeAndClose(QStringLiteral("Kept"));
    EXPECT_EQ(factory.Open(LedDialogKind::RichTextEditor, request), CLedDialogFactory::kOk);
    EXPECT_EQ(path, m_chosen + QStringLiteral(".rtf"));
    EXPECT_EQ(vAlign, 2);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], path);
    EXPECT_EQ(PlainText(path), QStringLiteral("Kept"));
}

// A save that fails keeps the editor open with its text, and says so.
TEST_F(RichEditDlgTest, FailedSaveKeepsTheEditorOpen)
{
    QString folder = m_home.filePath(QStringLiteral("locked"));
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (::access(QFile::encodeName(folder).constData(), W_OK) == 0) {
        // A privileged user writes anywhere: a folder that is a file fails for everyone.
        folder = m_home.filePath(QStringLiteral("plain-file"));
        QFile f(folder);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString path = QDir(folder).filePath(QStringLiteral("text.rtf"));
    CLedScreenRichEditDlg dlg(area, nullptr);
    dlg.SetFilePath(path);
    dlg.SetFormatSize(QSize(96, 32));
    dlg.show();
    QTest::keyClicks(dlg.Editor(), QStringLiteral("Unsaved words"));
    dlg.reject();
    EXPECT_TRUE(dlg.isVisible());
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_TRUE(m_messages[0].contains(path));
    EXPECT_EQ(dlg.Editor()->toPlainText(), QStringLiteral("Unsaved words"));
    EXPECT_FALSE(QFileInfo::exists(path));
    QFile::setPermissions(m_home.filePath(QStringLiteral("locked")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// A file that is not RTF is refused, never written over, and the editor stays empty.
TEST_F(RichEditDlgTest, FileThatDoesNotLoadSurvivesClosing)
{
    const QString path = m_home.filePath(QStringLiteral("plain.rtf"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("just words");
    }
    CLedScreenRichEditDlg dlg(area, nullptr);
    dlg.SetFilePath(path);
    dlg.show();
    EXPECT_EQ(m_messages.size(), 1);
    EXPECT_TRUE(dlg.Editor()->toPlainText().isEmpty());
    dlg.reject();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(Bytes(path), "just words");
    EXPECT_EQ(m_saveAsks, 0);
}

TEST(RichDocType, FirstBytesAndEmptyFiles)
{
    QTemporaryDir dir;
    const struct
    {
        const char* name;
        QByteArray bytes;
        int type;
    } cases[] = {
        {"Notes.DOC", "", CLedScreenRichEditDlg::kDocWord},
        {"a.rtf", "", CLedScreenRichEditDlg::kDocRtf},
        {"a.txt", "", CLedScreenRichEditDlg::kDocText},
        {"short", "\x7B\x5C\x72", CLedScreenRichEditDlg::kDocText},
        {"sig", QByteArray("\xDB\xA5\x2D", 3), CLedScreenRichEditDlg::kDocSignature},
        {"x.txt", "{\\rtf1 hi}", CLedScreenRichEditDlg::kDocRtf},
        {"prog", "MZ\x90", CLedScreenRichEditDlg::kDocProgram},
        {"w97", QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0\0", 10), CLedScreenRichEditDlg::kDocWord},
        {"new", QByteArray("PK\x03\x04\x14\0", 6), CLedScreenRichEditDlg::kDocWord},
    };
    for (const auto& c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        EXPECT_EQ(CLedScreenRichEditDlg::DetectDocType(path), c.type) << c.name;
    }
    EXPECT_EQ(CLedScreenRichEditDlg::DetectDocType(dir.filePath(QStringLiteral("missing"))),
              CLedScreenRichEditDlg::kDocNone);
}

// With the office suite: a .docx opens in the editor and is saved to the editor's own file; the
// document and its folder stay as they were. Without it the command says it is not available.
TEST_F(RichEditDlgTest, WordDocumentIsConvertedIntoTheEditor)
{
    const QString own = m_home.filePath(QStringLiteral("own.rtf"));
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) {
        WordDocConverter::setProgram(QStringLiteral("/nonexistent/soffice"));
        CLedScreenRichEditDlg dlg(area, nullptr);
        dlg.SetFilePath(own);
        dlg.show();
        EXPECT_FALSE(dlg.OpenDocument(m_home.filePath(QStringLiteral("x.docx"))));
        EXPECT_EQ(m_messages.size(), 1);
        WordDocConverter::setProgram(QString());
        GTEST_SKIP() << "soffice is not installed";
    }
    // The test's own .docx: the three parts a word processor needs.
    QTemporaryDir made;
    const QString docx = made.filePath(QStringLiteral("report.docx"));
    const QByteArray paragraphs = "<w:p><w:r><w:t>Dear reader,</w:t></w:r></w:p>"
                                  "<w:p><w:r><w:t>this is a report.</w:t></w:r></w:p>";
    ASSERT_TRUE(fixtures::WriteZip(
        docx,
        {{QStringLiteral("[Content_Types].xml"),
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types "
          "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default "
          "Extension=\"rels\" "
          "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/><Default "
          "Extension=\"xml\" "
          "ContentType=\"application/xml\"/><Override PartName=\"/word/document.xml\" "
          "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
          "</Types>"},
         {QStringLiteral("_rels/.rels"),
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
          "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" "
          "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
          "Target=\"word/document.xml\"/></Relationships>"},
         {QStringLiteral("word/document.xml"),
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document "
          "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>" +
              paragraphs + "</w:body></w:document>"}}));
    const QStringList before = Snapshot(made.path());

    CLedScreenRichEditDlg dlg(area, nullptr);
    dlg.SetFilePath(own);
    dlg.SetFormatSize(QSize(96, 32));
    dlg.show();
    m_chosen = docx;
    dlg.CommandAction(32912)->trigger(); // open
    EXPECT_EQ(m_openAsks, 1);
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join(u'\n').toStdString();
    EXPECT_TRUE(dlg.Editor()->toPlainText().contains(QStringLiteral("this is a report.")));
    EXPECT_GT(window->RichPageCount(), 0);
    dlg.reject();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.GetFilePath(), own);
    EXPECT_TRUE(PlainText(own).contains(QStringLiteral("Dear reader,")));
    EXPECT_EQ(Snapshot(made.path()), before);
}
