/*
 * Calls the plain-function interface (RtfToBitmaps, RTF_FileToStream, RtfInsertImage,
 * RtfInitialize) and holds it to its return codes, its results and its treatment of out
 * parameters. Inputs travel in small records holding a type number and an untyped pointer to a
 * local buffer, image, document or UTF-16 string, so that local has to outlive the call. Out
 * parameters are often preset to marker values, which lets a test tell "left alone" from
 * "written". Page arrays from successful direct calls pass through takePages and are compared with
 * what renderRtf gives for the same text.
 */
#include "RichTextTestSupport.h"

#include "richtext/RichEditOleCallback.h"
#include "richtext/RtfReader.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QThread>

#include <memory>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

class Interface : public ::testing::Test
{
protected:
    // GoogleTest runs this once before the first test of the suite, not before each test, so the
    // font is in place for all the tests that render text.
    static void SetUpTestSuite() { loadTestFont(); }
};

// Returns an owned string. Callers keep it in a named variable, because the source records store
// its c_str() as a bare pointer, which would dangle if taken from a temporary.
std::u16string u16(const QString& s)
{
    return s.toStdU16String();
}

TEST_F(Interface, RefusesBadArgumentsWithoutTouchingTheOutputs)
{
    QBuffer stream;
    // The data has to be set before the buffer is opened: QBuffer ignores setData while it is
    // open.
    stream.setData(readFixture("bold.rtf"));
    stream.open(QIODevice::ReadOnly);
    QImage bitmap(4, 4, QImage::Format_RGB32);
    bitmap.fill(Qt::red);
    const std::u16string missing = u16(QStringLiteral("/nonexistent/file.rtf"));
    const std::u16string notPicture = u16(fixturePath("bold.rtf"));

    // A valid record shared by the cases whose fault lies elsewhere, so the one wrong argument
    // named by the case explains the refusal.
    tagRtfSource ok{RTF_SRC_STREAM, &stream, 0, 0};
    const tagRtfSize size{64, 16};
    const tagRtfSize zeroWidth{0, 16}, zeroHeight{64, 0}, negative{-5, 16};
    RTF_HBITMAP* pages = nullptr;
    int32_t count = 0;

    // The three flags replace an argument with nullptr at the call, since a table entry cannot
    // hold the addresses of the out variables in advance.
    struct Case
    {
        const char* name;
        tagRtfSource source;
        const tagRtfSize* size;
        bool nullArray;
        bool nullCount;
        bool nullSource;
        int32_t result;
    };
    // A missing RTF file gives RTF_ERR_SOURCE, but a missing or unreadable picture file gives
    // RTF_ERR_PARAM. A bitmap is refused here as a source although RTF_FileToStream takes one.
    const Case cases[] = {
        {"type -1", {-1, &stream, 0, 0}, &size, false, false, false, RTF_ERR_PARAM},
        {"type 6", {6, &stream, 0, 0}, &size, false, false, false, RTF_ERR_PARAM},
        {"no source", {RTF_SRC_STREAM, nullptr, 0, 0}, &size, false, false, false, RTF_ERR_PARAM},
        {"no source record", ok, &size, false, false, true, RTF_ERR_PARAM},
        {"no size", ok, nullptr, false, false, false, RTF_ERR_PARAM},
        {"width 0", ok, &zeroWidth, false, false, false, RTF_ERR_PARAM},
        {"height 0", ok, &zeroHeight, false, false, false, RTF_ERR_PARAM},
        {"negative width", ok, &negative, false, false, false, RTF_ERR_PARAM},
        {"no array address", ok, &size, true, false, false, RTF_ERR_PARAM},
        {"no count address", ok, &size, false, true, false, RTF_ERR_PARAM},
        {"a bitmap source", {RTF_SRC_BITMAP, &bitmap, 0, 0}, &size, false, false, false, RTF_ERR_PARAM},
        {"missing RTF file",
         {RTF_SRC_RTFFILE, (void*)missing.c_str(), 0, 0},
         &size,
         false,
         false,
         false,
         RTF_ERR_SOURCE},
        {"missing picture file",
         {RTF_SRC_IMAGEFILE, (void*)missing.c_str(), 0, 0},
         &size,
         false,
         false,
         false,
         RTF_ERR_PARAM},
        {"picture file that is not a picture",
         {RTF_SRC_IMAGEFILE, (void*)notPicture.c_str(), 0, 0},
         &size,
         false,
         false,
         false,
         RTF_ERR_PARAM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both markers are set again for each case, so a write made in one case cannot carry over
        // into the next. The address 0x5 is compared but never dereferenced.
        pages = reinterpret_cast<RTF_HBITMAP*>(0x5);
        count = 77;
        EXPECT_EQ(RtfToBitmaps(c.nullSource ? nullptr : &c.source, c.size, nullptr,
                               c.nullArray ? nullptr : &pages, c.nullCount ? nullptr : &count, 0),
                  c.result);
        // When one out address is null the other is still passed, so this also shows that the
        // remaining output is not written before the null one is noticed.
        EXPECT_EQ(pages, reinterpret_cast<RTF_HBITMAP*>(0x5));
        EXPECT_EQ(count, 77);
    }
}

TEST_F(Interface, DamagedOrUnreadableRichTextGivesTheSourceError)
{
    QTemporaryDir dir;
    const QString damagedPath = dir.filePath("damaged.rtf");
    QFile file(damagedPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{\\rtf1{\\fonttbl{\\f0 Arial;}"); // cut off before anything readable
    // Closing flushes the bytes to disk, which has to happen before RtfToBitmaps opens the file by
    // its name.
    file.close();
    const std::u16string damaged = u16(damagedPath);

    // Left unopened on purpose: the device exists, so the pointer is valid, but nothing can be
    // read from it.
    QBuffer closed;
    QBuffer notRtf;
    notRtf.setData("not rich text");
    notRtf.open(QIODevice::ReadOnly);
    QBuffer hostile;
    hostile.setData(readFixture("hostile-picture.rtf"));
    hostile.open(QIODevice::ReadOnly);

    const tagRtfSource sources[] = {
        {RTF_SRC_RTFFILE, (void*)damaged.c_str(), 0, 0},
        {RTF_SRC_STREAM, &closed, 0, 0},
        {RTF_SRC_STREAM, &notRtf, 0, 0},
        {RTF_SRC_STREAM, &hostile, 0, 0},
    };
    const tagRtfSize size{64, 16};
    for (const tagRtfSource& source : sources) {
        RTF_HBITMAP* pages = nullptr;
        // A count other than zero lets the check below catch a call that resets the count to 0 on
        // failure.
        int32_t count = 5;
        EXPECT_EQ(RtfToBitmaps(&source, &size, nullptr, &pages, &count, 0), RTF_ERR_SOURCE);
        EXPECT_EQ(pages, nullptr);
        EXPECT_EQ(count, 5);
    }
}

// A document cut short (its closing braces missing) shows what could be read, as the same
// document with its braces would.
TEST_F(Interface, TruncatedRichTextRendersWhatWasRead)
{
    int cutResult = 0;
    int closedResult = 0;
    const auto cut =
        renderRtf("{\\rtf1 cut off {\\b here", 96, 32, RTF_VALIGN_TOP, 0xFFFFFF, nullptr, &cutResult);
    const auto closed =
        renderRtf("{\\rtf1 cut off {\\b here}}", 96, 32, RTF_VALIGN_TOP, 0xFFFFFF, nullptr, &closedResult);
    // Stops the test if the complete document gives no pages. Otherwise two equally empty results
    // would pass as a match, and cut[0] below would be out of range.
    ASSERT_GT(closedResult, 0);
    EXPECT_EQ(cutResult, closedResult);
    ASSERT_EQ(cut.size(), closed.size());
    for (size_t i = 0; i < cut.size(); ++i)
        EXPECT_TRUE(cut[i] == closed[i]) << i;
    // Black text pixels on the white page prove that the matching pages are not merely both blank.
    EXPECT_FALSE(rowsWithColour(cut[0], qRgb(0, 0, 0)).empty());
}

// File names of FIFOs (and folders) are refused at once: nothing waits for a writer.
TEST_F(Interface, FifoAndFolderNamesAreRefusedWithoutWaiting)
{
    QTemporaryDir dir;
    const QString fifoPath = dir.filePath("pipe");
    // No process opens the writing end, so a plain blocking open for reading would hang here
    // instead of failing.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifoPath).constData(), 0600), 0);
    for (const QString& path : {fifoPath, dir.path()}) {
        SCOPED_TRACE(path.toStdString());
        const std::u16string name = u16(path);
        const tagRtfSize size{64, 16};
        // One name is tried as both file types: the refusal is the same, but the code depends on
        // the type, as in the table of bad arguments.
        for (int type : {RTF_SRC_RTFFILE, RTF_SRC_IMAGEFILE}) {
            tagRtfSource source{type, (void*)name.c_str(), 0, 0};
            RTF_HBITMAP* pages = nullptr;
            int32_t count = 5;
            EXPECT_EQ(RtfToBitmaps(&source, &size, nullptr, &pages, &count, 0),
                      type == RTF_SRC_RTFFILE ? RTF_ERR_SOURCE : RTF_ERR_PARAM);
            EXPECT_EQ(count, 5);
        }
        tagRtfSource source{RTF_SRC_RTFFILE, (void*)name.c_str(), 0, 0};
        RTF_STREAM stream = nullptr;
        EXPECT_EQ(RTF_FileToStream(&source, &stream), RTF_E_FILENOTFOUND);
        EXPECT_EQ(stream, nullptr);

        // A refused picture must leave nothing in the document, not even an empty placeholder
        // character.
        QTextDocument doc;
        QTextCursor cursor(&doc);
        tagRtfImageSource picture{RTF_IMG_FILE, (void*)name.c_str()};
        EXPECT_EQ(RtfInsertImage(&cursor, &picture), 0);
        EXPECT_TRUE(doc.isEmpty());
    }
}

// The page cap counts pages, not only their pixels: many tiny pages are refused too.
TEST_F(Interface, MorePagesThanTheCapAreRefused)
{
    // One line per page (16 pixels at 12 points): RTF_MAX_PAGES + 1 paragraphs need one page more
    // than the cap, though all of them together are few pixels.
    const QByteArray rtf = "{\\rtf1 " + QByteArray("x\\par ").repeated(RTF_MAX_PAGES) + "x}";
    int result = 0;
    // The pages are 16 pixels high, just one line, so RTF_MAX_PAGES paragraphs plus the final "x"
    // ask for RTF_MAX_PAGES + 1 pages. The whole call fails and does not return the pages below
    // the cap.
    const auto pages = renderRtf(rtf, 8, 16, RTF_VALIGN_TOP, 0xFFFFFF, nullptr, &result);
    EXPECT_EQ(result, RTF_ERR_WINDOW);
    EXPECT_TRUE(pages.empty());
    // At the cap the pages are made.
    const QByteArray atCap = "{\\rtf1 " + QByteArray("x\\par ").repeated(RTF_MAX_PAGES - 1) + "x}";
    // One repeat fewer plus the final "x" gives RTF_MAX_PAGES lines, so the cap itself is still
    // allowed.
    EXPECT_EQ(renderRtf(atCap, 8, 16, RTF_VALIGN_TOP, 0xFFFFFF, nullptr, &result).size(),
              size_t(RTF_MAX_PAGES));
    EXPECT_EQ(result, RTF_MAX_PAGES);
}

TEST_F(Interface, PageBitmapsThatCannotBeMadeFailTheCall)
{
    // Pages of 40000 x 40000 pixels: far beyond what one call may allocate.
    QBuffer stream;
    stream.setData(readFixture("bold.rtf"));
    stream.open(QIODevice::ReadOnly);
    tagRtfSource source{RTF_SRC_STREAM, &stream, 0, 0};
    // That is 1,600,000,000 pixels, which still fits a signed 32-bit integer, but at 4 bytes each
    // it is 6,400,000,000 bytes, which does not. Size arithmetic on this path needs a wider type.
    const tagRtfSize size{40000, 40000};
    RTF_HBITMAP* pages = nullptr;
    int32_t count = 5;
    EXPECT_EQ(RtfToBitmaps(&source, &size, nullptr, &pages, &count, 0), RTF_ERR_WINDOW);
    EXPECT_EQ(pages, nullptr);
    EXPECT_EQ(count, 5);
}

TEST_F(Interface, RendersFilesAndEditorDocumentsLikeStreams)
{
    const QByteArray rtf = readFixture("picture-png.rtf");
    // The reference for the two other source types. Width, height, alignment and colour have to
    // stay the same in all three calls for the pages to be equal.
    const auto fromStream = renderRtf(rtf, 96, 24, RTF_VALIGN_CENTER, 0x00FFFFFF);
    ASSERT_FALSE(fromStream.empty());

    const std::u16string path = u16(fixturePath("picture-png.rtf"));
    tagRtfSource fileSource{RTF_SRC_RTFFILE, (void*)path.c_str(), RTF_VALIGN_CENTER, 0x00FFFFFF};
    const tagRtfSize size{96, 24};
    RTF_HBITMAP* pages = nullptr;
    int32_t count = 0;
    // Equal page counts are asserted before the loop, because the loop indexes the second list by
    // the size of the first.
    ASSERT_EQ(RtfToBitmaps(&fileSource, &size, nullptr, &pages, &count, 0), int(fromStream.size()));
    auto fromFile = takePages(pages, count);
    for (size_t i = 0; i < fromStream.size(); ++i)
        EXPECT_EQ(fromFile[i], fromStream[i]);

    // The editor's document is paginated from a copy and stays as it was.
    QTextDocument editor;
    ASSERT_TRUE(readRtf(rtf, &editor));
    // A margin of 7 and a width of 500 match nothing in the 96 x 24 page, so laying out the
    // editor's own document for that page would show up as changed values below.
    editor.setDocumentMargin(7);
    editor.setTextWidth(500);
    // Taken after the margin and width are set, so the later comparison covers just what the
    // render does.
    const QString before = describeDocument(editor);
    const int revision = editor.revision();
    tagRtfSource editorSource{RTF_SRC_RICHEDIT, &editor, RTF_VALIGN_CENTER, 0x00FFFFFF};
    ASSERT_EQ(RtfToBitmaps(&editorSource, &size, nullptr, &pages, &count, 0), int(fromStream.size()));
    auto fromEditor = takePages(pages, count);
    for (size_t i = 0; i < fromStream.size(); ++i)
        EXPECT_EQ(fromEditor[i], fromStream[i]);
    EXPECT_EQ(describeDocument(editor), before);
    EXPECT_EQ(editor.revision(), revision);
    EXPECT_EQ(editor.documentMargin(), 7);
    EXPECT_EQ(editor.textWidth(), 500);
}

TEST_F(Interface, RendersOnSeveralThreadsAtOnce)
{
    // Rendered on the main thread before the others start, as the answer each of them has to
    // reproduce.
    const auto expected = renderRtf(readFixture("table.rtf"), 128, 32, RTF_VALIGN_CENTER, 0);
    ASSERT_FALSE(expected.empty());
    // Sized in advance so that no element moves while threads run. Each thread writes only its own
    // element, which is why no lock is needed.
    std::vector<std::vector<QImage>> results(4);
    std::vector<std::unique_ptr<QThread>> threads;
    for (int t = 0; t < 4; ++t) {
        // The index is captured by value because the loop variable changes and ends before the
        // thread may run; results is captured by reference and outlives the waits below.
        threads.emplace_back(QThread::create([&results, t] {
            for (int round = 0; round < 3; ++round)
                results[size_t(t)] = renderRtf(readFixture("table.rtf"), 128, 32, RTF_VALIGN_CENTER, 0);
        }));
        threads.back()->start();
    }
    // The waits come before the results are read, and before the QThread objects go out of scope:
    // destroying a thread object that is still running aborts the program.
    for (auto& thread : threads)
        thread->wait();
    for (const auto& pages : results) {
        ASSERT_EQ(pages.size(), expected.size());
        for (size_t i = 0; i < pages.size(); ++i)
            EXPECT_EQ(pages[i], expected[i]);
    }
}

TEST_F(Interface, FileToStreamByType)
{
    // Type 4: the bitmap as a BMP picture.
    QImage bitmap(3, 2, QImage::Format_RGB32);
    bitmap.fill(qRgb(10, 20, 30));
    tagRtfSource source{RTF_SRC_BITMAP, &bitmap, 0, 0};
    RTF_STREAM stream = nullptr;
    ASSERT_EQ(RTF_FileToStream(&source, &stream), RTF_S_OK);
    ASSERT_NE(stream, nullptr);
    const QByteArray bmp = stream->readAll();
    // The caller owns the returned stream and has to delete it, here and after the other
    // successful calls below.
    delete stream;
    EXPECT_TRUE(bmp.startsWith("BM"));
    // Comparing QImages also compares their formats, and the BMP reader may choose another one, so
    // the picture is converted back to RGB32 first.
    EXPECT_EQ(QImage::fromData(bmp, "BMP").convertToFormat(QImage::Format_RGB32), bitmap);

    // A NULL out address gives E_POINTER and leaves no stream behind.
    EXPECT_EQ(RTF_FileToStream(&source, nullptr), RTF_E_POINTER);

    // The pointer is valid but the image behind it is null, so the refusal has to come from
    // looking at the image and not just at the address.
    const QImage none;
    source = {RTF_SRC_BITMAP, (void*)&none, 0, 0};
    EXPECT_EQ(RTF_FileToStream(&source, &stream), RTF_E_INVALIDARG);

    // Type 1: a read-only stream on the file.
    const std::u16string path = u16(fixturePath("bold.rtf"));
    source = {RTF_SRC_RTFFILE, (void*)path.c_str(), 0, 0};
    ASSERT_EQ(RTF_FileToStream(&source, &stream), RTF_S_OK);
    ASSERT_NE(stream, nullptr);
    EXPECT_FALSE(stream->isWritable());
    EXPECT_EQ(stream->readAll(), readFixture("bold.rtf"));
    delete stream;
    const std::u16string missing = u16(QStringLiteral("/nonexistent.rtf"));
    source = {RTF_SRC_RTFFILE, (void*)missing.c_str(), 0, 0};
    EXPECT_EQ(RTF_FileToStream(&source, &stream), RTF_E_FILENOTFOUND);

    // Type 3: the editor's document as RTF that reads back to it.
    QTextDocument editor;
    ASSERT_TRUE(readRtf(readFixture("table.rtf"), &editor));
    source = {RTF_SRC_RICHEDIT, &editor, 0, 0};
    ASSERT_EQ(RTF_FileToStream(&source, &stream), RTF_S_OK);
    QTextDocument back;
    // The round trip is judged by the document it reads back to, not by the RTF bytes, which may
    // be written differently for equal content.
    ASSERT_TRUE(readRtf(stream->readAll(), &back));
    delete stream;
    EXPECT_EQ(describeDocument(back), describeDocument(editor));

    // Types with nothing to stream: S_OK and no stream.
    for (int type : {RTF_SRC_STREAM, RTF_SRC_IMAGEFILE, -1, 6}) {
        // The pointer is a file name whatever the type says. For RTF_SRC_STREAM it is not a device
        // at all, so the call must not use it.
        source = {type, (void*)path.c_str(), 0, 0};
        // The marker shows that the out pointer is actively set to null, and not just left as it
        // was.
        stream = reinterpret_cast<RTF_STREAM>(0x9);
        EXPECT_EQ(RTF_FileToStream(&source, &stream), RTF_S_OK);
        EXPECT_EQ(stream, nullptr);
    }
    EXPECT_EQ(RTF_FileToStream(nullptr, &stream), RTF_E_POINTER);
    RTF_FreePtr(nullptr);
}

TEST_F(Interface, InitializeKeepsItsFirstAnswerAndStoragesAreNumbered)
{
    QTextDocument first;
    QTextCursor cursor(&first);
    EXPECT_EQ(RtfInitialize(nullptr), 0);
    // The failed call with nullptr does not count as the first answer, so this one can still
    // succeed and attach a callback to its document.
    EXPECT_EQ(RtfInitialize(&cursor), 1);
    EXPECT_NE(RichEditOleCallback::attachedTo(&first), nullptr);

    QTextDocument second;
    QTextCursor other(&second);
    // A later call on another document repeats the answer 1 but attaches nothing. A successful
    // RtfInitialize elsewhere in the same process before this test would therefore make the check
    // on the first document fail.
    EXPECT_EQ(RtfInitialize(&other), 1);
    EXPECT_EQ(RichEditOleCallback::attachedTo(&second), nullptr);

    RichEditOleCallback* callback = RichEditOleCallback::attach(&second);
    // Numbering starts at 1 and rises by one per call; the spaces at both ends are part of the
    // name.
    EXPECT_EQ(callback->GetNewStorage(), " REOLEStorage1 ");
    EXPECT_EQ(callback->GetNewStorage(), " REOLEStorage2 ");
    // Attaching again hands back the existing callback and does not replace it, so a pointer held
    // from the first call stays the current one.
    EXPECT_EQ(RichEditOleCallback::attach(&second), callback);
}

TEST_F(Interface, InsertsPicturesAtTheSelection)
{
    QTextDocument doc;
    doc.setPlainText("abXcd");
    QTextCursor cursor(&doc);
    cursor.setPosition(2);
    // Selects the "X" between positions 2 and 3. The insertion has to replace it, leaving one
    // object character in its place.
    cursor.setPosition(3, QTextCursor::KeepAnchor);

    QImage picture(5, 3, QImage::Format_RGB32);
    picture.fill(Qt::green);
    tagRtfImageSource source{RTF_IMG_BITMAP, &picture};
    ASSERT_EQ(RtfInsertImage(&cursor, &source), 1);
    EXPECT_EQ(doc.toPlainText(), QString("ab") + QChar(QChar::ObjectReplacementCharacter) + "cd");
    QTextCursor at(&doc);
    // A cursor's charFormat describes the character before it, so position 3 reads the picture,
    // which sits at index 2.
    at.setPosition(3);
    const QTextImageFormat format = at.charFormat().toImageFormat();
    EXPECT_EQ(format.width(), 5.0);
    EXPECT_EQ(format.height(), 3.0);
    // The picture's format holds just a name. The pixels are looked up in the document's resources
    // under that name.
    EXPECT_EQ(
        qvariant_cast<QImage>(doc.resource(QTextDocument::ImageResource, QUrl(format.name()))).pixel(0, 0),
        qRgb(0, 255, 0));
    EXPECT_FALSE(picture.isNull()) << "the caller's picture stays the caller's";

    QByteArray png;
    QBuffer out(&png);
    out.open(QIODevice::WriteOnly);
    picture.save(&out, "PNG");
    QBuffer in(&png);
    in.open(QIODevice::ReadOnly);
    source = {RTF_IMG_STREAM, &in};
    EXPECT_EQ(RtfInsertImage(&cursor, &source), 1);

    const std::u16string notPicture = fixturePath("bold.rtf").toStdU16String();
    // Type 4 comes with a valid picture, so the type number alone has to cause that refusal. The
    // null pointers are paired with known types for the opposite reason.
    const tagRtfImageSource refused[] = {
        {RTF_IMG_NONE, nullptr},
        {4, &picture},
        {RTF_IMG_FILE, (void*)notPicture.c_str()},
        {RTF_IMG_FILE, nullptr},
        {RTF_IMG_BITMAP, nullptr},
    };
    for (const tagRtfImageSource& r : refused)
        EXPECT_EQ(RtfInsertImage(&cursor, &r), 0) << r.m_nType;
    EXPECT_EQ(RtfInsertImage(nullptr, &source), 0);
    EXPECT_EQ(RtfInsertImage(&cursor, nullptr), 0);
}

} // namespace
