/*
 * Checks how play lists are archived, how their items and new files are named, and how picture and
 * animation areas turn them into card data. The archive tests compare a stored list with bytes put
 * together by hand and load such bytes, whole or cut short, through the same Serialize. The card
 * data tests fill the list of an area made with ScreenFixture and compile it, either with a fake
 * frame source that opens no file or with real images. Lists are filled with AddHead, so the item
 * added last comes first.
 */
#include "ModelFixture.h"
#include "ProjectBytes.h"
#include "carddata/LedCardBuffer.h"
#include "common/CardDataTestUtil.h"
#include "common/TempHome.h"
#include "model/KorvelantisDoc.h"
#include "model/LedFileItem.h"
#include "model/LedFileManageList.h"
#include "model/LedPicObj.h"
#include "model/LedVideoObj.h"
#include "model/ModelGlobals.h"
#include "model/PlayListArea.h"
#include "platform/Archive.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <thread>
#include <utime.h>

namespace {

// A string with its length written out by hand: the mark, then the given length bytes.
QByteArray Utf16(const QString& s, const char* lengthBytes)
{
    // The length counts UTF-16 units, not bytes: 图片1 has length 03 but takes six bytes. Up to 254
    // fits in one byte; 255 needs FF as an escape and then the 16-bit length, hence "FF FF 00".
    QByteArray b = Hex("FF FE FF") + Hex(lengthBytes);
    for (QChar c : s) {
        // Low byte first, as the archive stores its numbers.
        b.append(char(c.unicode() & 0xFF));
        b.append(char(c.unicode() >> 8));
    }
    return b;
}

QByteArray Store(CLedFileManageList& list)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    CArchive ar(&buf, CArchive::store);
    list.Serialize(ar);
    // Whatever the archive still holds has to reach the buffer before the bytes are returned.
    ar.Flush();
    return bytes;
}

void Load(CLedFileManageList& list, const QByteArray& bytes)
{
    // QBuffer needs an array it may modify, so it works on a copy. A CArchiveException from
    // Serialize passes through to the caller, which the truncation test relies on.
    QByteArray data = bytes;
    QBuffer buf(&data);
    buf.open(QIODevice::ReadOnly);
    CArchive ar(&buf, CArchive::load);
    list.Serialize(ar);
}

CLedFileItem* Item(const QString& path, const QString& name, int effect, int speed, int stay, int vAlign)
{
    auto* item = new CLedFileItem(path, nullptr, 1, vAlign);
    item->m_strName = name;
    item->m_nEffect = effect;
    item->m_nSpeed = speed;
    item->m_nStayTime = stay;
    return item;
}

} // namespace

TEST(PlayListArchive, BytesByHandBothWays)
{
    TempHome home;
    const QString picture = home.filePath("p.bmp");
    QFile f(picture);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    struct utimbuf times
    {
        1700000000, 1700000000
    };
    // The stored time is read from the file, so it is fixed here to make the expected bytes
    // predictable: 1700000000 is 0x6553F100, which appears below as 00 F1 53 65.
    ASSERT_EQ(utime(QFile::encodeName(picture).constData(), &times), 0);

    const QString name254(254, u'名');
    // The directory, one slash and the padding add up to exactly 255 characters, the shortest
    // length that needs the long form. The file is never created, so its time is stored as 0.
    const QString path255 = home.filePath(QString(255 - home.path().size() - 1, u'p'));
    ASSERT_EQ(path255.size(), 255);

    CLedFileManageList list;
    list.AddHead(Item(path255, QStringLiteral("图片1"), 4, 5, 6, 0)); // older, missing file
    list.AddHead(Item(picture, name254, 7, 8, 9, 2));                 // newer, at the head

    // The class name is written only for the first object; the second refers back to it with 01
    // 80. Both items were built with the same third constructor argument, yet their kinds are 1
    // and 0, so the stored kind follows the path's extension.
    const QByteArray expected =
        Hex("02 00")                                 // count
        + Hex("FF FF 00 00 0C 00") + "CLedFileItem"  // new class, schema 0
        + Hex("01 00 00 00")                         // kind: picture
        + Hex("0A 00 00 80 00 F1 53 65 00 00 00 00") // time 1700000000
        + Utf16(name254, "FE") +
        Utf16(picture, QByteArray::number(picture.size(), 16).rightJustified(2, '0').constData()) +
        Hex("07 00 00 00 08 00 00 00 09 00 00 00 02 00 00 00") + Hex("01 80") // object of class 1
        + Hex("00 00 00 00")                                                  // kind: other (no extension)
        + Hex("0A 00 00 80 00 00 00 00 00 00 00 00")                          // file gone: time 0
        + Utf16(QStringLiteral("图片1"), "03") + Utf16(path255, "FF FF 00") +
        Hex("04 00 00 00 05 00 00 00 06 00 00 00 00 00 00 00");
    EXPECT_EQ(HexOf(Store(list)), HexOf(expected));

    CLedFileManageList loaded;
    Load(loaded, expected);
    ASSERT_EQ(loaded.GetCount(), 2);
    const CLedFileItem* a = loaded.GetAt(0);
    const CLedFileItem* b = loaded.GetAt(1);
    EXPECT_EQ(a->m_strName, name254);
    EXPECT_EQ(a->m_strPath, picture);
    EXPECT_EQ(a->m_tmFile.GetTime(), 1700000000);
    EXPECT_EQ(a->m_nFileType, 1);
    EXPECT_EQ(a->m_nEffect, 7);
    EXPECT_EQ(a->m_nVAlign, 2);
    // The bytes hold the path only once; loading has to copy it into m_aviFile as well.
    EXPECT_EQ(a->m_aviFile.m_strPath, picture);
    EXPECT_EQ(b->m_strPath, path255);
    EXPECT_EQ(b->m_nStayTime, 6);
}

TEST(PlayListArchive, LegacyTimeAndDamagedLists)
{
    // A legacy 32-bit time: any first word other than the marker is itself the time.
    ProjectBytes b;
    b.count(1)
        .newClass("CLedFileItem")
        .i32(2)
        .u32(0x12345678)
        .str("n")
        .str("a.rtf")
        .i32(1)
        .i32(2)
        .i32(3)
        .i32(0);
    CLedFileManageList list;
    Load(list, b.bytes);
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetAt(0)->m_tmFile.GetTime(), 0x12345678);

    ProjectBytes negative;
    negative.count(1)
        .newClass("CLedFileItem")
        .i32(2)
        .u32(0xFFFFFFFF)
        .str("n")
        .str("a")
        .i32(1)
        .i32(2)
        .i32(3)
        .i32(0);
    // The list still holds the item of the first load, so reading -1 at index 0 shows that the new
    // load took its place. All bits set must be sign-extended, not read as 4294967295.
    Load(list, negative.bytes);
    EXPECT_EQ(list.GetAt(0)->m_tmFile.GetTime(), -1);

    // Truncated anywhere: an archive error, never a crash.
    for (int cut = 0; cut < b.bytes.size(); ++cut) {
        // A fresh list for each cut keeps a half-finished load from affecting the next. The loop
        // stops one byte short of the full length, which would load without an error.
        CLedFileManageList damaged;
        EXPECT_THROW(Load(damaged, b.bytes.left(cut)), CArchiveException) << cut;
    }
}

TEST(PlayList, ItemNamesAndNewFileNames)
{
    TempHome home;
    CLedFileManageList list;
    list.AddHead(new CLedFileItem(QStringLiteral("a.bmp"), nullptr, 0, 0));
    list.AddHead(new CLedFileItem(QStringLiteral("b.jpg"), nullptr, 0, 0));
    list.AddHead(new CLedFileItem(QStringLiteral("c.rtf"), nullptr, 0, 0));
    const CLedFileItem picture(QStringLiteral("d.png"), nullptr, 0, 0);
    const CLedFileItem text(QStringLiteral("e.txt"), nullptr, 0, 0);
    const CLedFileItem gif(QStringLiteral("f.gif"), nullptr, 0, 0);
    const CLedFileItem table(QStringLiteral("g.grid"), nullptr, 0, 0);
    // The number is how many items of that kind the list already holds: a.bmp and b.jpg give 图片2,
    // and c.rtf counts for the .txt item. The items being named are not in the list themselves.
    EXPECT_EQ(list.MakeItemName(&picture), QStringLiteral("图片2"));
    EXPECT_EQ(list.MakeItemName(&text), QStringLiteral("文本1"));
    EXPECT_EQ(list.MakeItemName(&gif), QStringLiteral("0"));
    EXPECT_EQ(list.MakeItemName(&table), QStringLiteral("表格0"));

    // New rich-text files skip numbers whose file exists.
    ASSERT_TRUE(QDir().mkpath(DocumentDir()));
    CLedScreenObj screen(QStringLiteral("屏"), 64, 32);
    screen.m_nScreenNo = 1;
    g_nTextFileCounter = 0;
    QFile taken(DocumentDir() + QStringLiteral("/文本1_1.rtf"));
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.close();
    // The first call uses number 0 and the second finds 1 taken and uses 2. The global counter
    // therefore ends at 3, the next number to try, while the screen's own counter counts only the
    // two names handed out.
    EXPECT_EQ(CLedFileManageList::MakeNewFileName(CONTENT_RICHTEXT, &screen),
              DocumentDir() + QStringLiteral("/文本1_0.rtf"));
    EXPECT_EQ(CLedFileManageList::MakeNewFileName(CONTENT_RICHTEXT, &screen),
              DocumentDir() + QStringLiteral("/文本1_2.rtf"));
    EXPECT_EQ(g_nTextFileCounter, 3);
    EXPECT_EQ(screen.m_nTextFileCounter, 2);
    EXPECT_EQ(CLedFileManageList::MakeNewFileName(CONTENT_TABLE, &screen),
              DocumentDir() + QStringLiteral("/表格1_0.grid"));
    // The counter is global to the process, so it is put back for tests that run later.
    g_nTextFileCounter = 0;
}

// ---- Card data of picture and animation areas through the objects

namespace {

// Entry frames by path: "n" frames of the asked size, frame i lit at pixel i.
class CountingSource : public CLedPlayListCardWriter::IFrameSource
{
public:
    QList<QImage> RenderEntry(int, const CLedPlayListCardWriter::Entry& e, int w, int h, QString*) override
    {
        QList<QImage> frames;
        // The frame count is the file's base name: "/x/2.bmp" gives two frames, and a name that
        // isn't a number gives none. The count must not exceed w, or setPixel would fall outside
        // the image.
        for (int i = 0; i < QFileInfo(e.path).baseName().toInt(); ++i) {
            QImage f(w, h, QImage::Format_RGB32);
            f.fill(Qt::black);
            f.setPixel(i, 0, qRgb(255, 0, 0));
            frames.append(f);
        }
        return frames;
    }
};

} // namespace

TEST(PlayListCardData, PictureAndAnimationBodiesPerSeries)
{
    // Series 0 of card model 12: the animation count is two bytes, the picture count one.
    ScreenFixture s0(12, 480, 64);
    auto* pic = s0.Add(new CLedPicObj(QStringLiteral("p")), 0, 0, 16, 1);
    auto* vid = s0.Add(new CLedVideoObj(QStringLiteral("v")), 16, 0, 16, 1);
    for (CLedAreaObj* a : {static_cast<CLedAreaObj*>(pic), static_cast<CLedAreaObj*>(vid)}) {
        auto* item = new CLedFileItem(QStringLiteral("/x/2.bmp"), nullptr, 0, 0);
        item->m_nEffect = 1;
        item->m_nSpeed = 10;
        item->m_nStayTime = 3;
        a->m_fileList.AddHead(item);
    }
    CountingSource src;
    CLedCardBuffer picBuf;
    CPlayListArea::BuildCardData(*pic, false, picBuf, 0, 0, 16, &src);
    // x is shifted by the model's display buffer; the packed row depends on it, so only the
    // count and frame headers are compared here.
    ASSERT_FALSE(picBuf.Failed());
    // The count is of frames, not items: the single item yields two. The header after it is effect
    // 1, speed 0x0A and stay time 3 in two bytes, low byte first.
    EXPECT_EQ(picBuf.At(0), 2);
    EXPECT_EQ(HexOf(picBuf.Data().mid(1, 4)), "01 0A 03 00");
    CLedCardBuffer vidBuf;
    CPlayListArea::BuildCardData(*vid, true, vidBuf, 0, 0, 16, &src);
    ASSERT_FALSE(vidBuf.Failed());
    // The same item settings give a different speed byte here, 0x37 instead of the picture's 0x0A.
    EXPECT_EQ(HexOf(vidBuf.Data().left(6)), "02 00 01 37 03 00");
}

TEST(PlayListCardData, SeriesTwoBodiesStartWithTheBorderBlock)
{
    for (int model : {16, 40}) {
        ScreenFixture s(model, 64, 32);
        auto* pic = s.Add(new CLedPicObj(QStringLiteral("p")), 0, 0, 32, 16);
        pic->m_bBorder = 1;
        CountingSource src;
        CLedCardBuffer with;
        CPlayListArea::BuildCardData(*pic, false, with, 0, 0, 16, &src);
        CLedCardBuffer border;
        pic->BuildBorderData(border, 0, 0, 16);
        ASSERT_FALSE(with.Failed());
        if (pic->GetCardSeries() == 2) {
            ASSERT_GT(border.Size(), 0);
            EXPECT_EQ(with.Data().left(border.Size()), border.Data());
            // The file list is empty, so after the border block only a two-byte frame count of 0
            // remains. For other series the body is that count alone, although the area has a
            // border.
            EXPECT_EQ(with.Size(), border.Size() + 2);
        } else {
            EXPECT_EQ(HexOf(with), "00 00");
        }
    }
}

TEST(PlayListCardData, RealFilesAndConcurrentCompilesOfOneScreen)
{
    TempHome home;
    const QString path = home.filePath("two.png");
    QImage two(2, 1, QImage::Format_RGB32);
    two.setPixel(0, 0, qRgb(255, 0, 0));
    two.setPixel(1, 0, qRgb(0, 0, 0));
    ASSERT_TRUE(two.save(path, "PNG"));

    ScreenFixture s(16, 64, 32);
    auto* pic = s.Add(new CLedPicObj(QStringLiteral("p")), 0, 0, 16, 2);
    auto* item = new CLedFileItem(path, nullptr, 1, 0);
    item->m_nEffect = 1;
    pic->m_fileList.AddHead(item);
    auto* missing = new CLedFileItem(home.filePath("gone.bmp"), nullptr, 1, 0);
    missing->m_nEffect = 1;
    pic->m_fileList.AddHead(missing);

    // The picture stretched to 16 x 2: the left 8 pixels red on both rows (series 1 swaps
    // the bytes of a row); the missing file is sent as a dark frame and named in a warning.
    CLedCardBuffer one;
    pic->BuildCardData(one, 0, 0, 16);
    ASSERT_FALSE(one.Failed());
    // Each frame is a four-byte header and two rows of two bytes, with lit pixels as 0 bits. A red
    // left half would be 00 FF and becomes FF 00 after the swap. The missing file was added at the
    // head yet is sent second, so the compile runs from the tail of the list to its head.
    EXPECT_EQ(HexOf(one), "02 00 01 00 00 00 FF 00 FF 00 01 00 00 00 FF FF FF FF");
    ASSERT_EQ(one.Warnings().size(), 1);
    EXPECT_TRUE(one.Warnings()[0].contains(QStringLiteral("gone.bmp")));

    CLedCardBuffer a, b;
    std::thread t1([&] { pic->BuildCardData(a, 0, 0, 16); });
    std::thread t2([&] { pic->BuildCardData(b, 0, 0, 16); });
    t1.join();
    t2.join();
    EXPECT_EQ(a.Data(), one.Data());
    EXPECT_EQ(b.Data(), one.Data());
    // Both threads share the area and its items but have a buffer each. Frames kept on an item
    // would be state the two compiles write at once, so none may be left there.
    EXPECT_TRUE(item->m_cardFrames.IsEmpty());
}

TEST(PlayListCardData, TheCompilesStopRequestReachesThePicturesDecode)
{
    TempHome home;
    const QString path = QStringLiteral(KORV_TEST_DATA_DIR "/../richtext/fixtures/frames.gif");
    ScreenFixture s(16, 64, 32);
    auto* pic = s.Add(new CLedPicObj(QStringLiteral("p")), 0, 0, 16, 8);
    pic->m_fileList.AddHead(new CLedFileItem(path, nullptr, 1, 0));
    CLedFileManageList::CardFrameSource source(pic->m_fileList, false);
    source.SetStopRequest([] { return true; });
    CLedPlayListCardWriter::Entry entry;
    entry.path = path;
    QString why;
    EXPECT_TRUE(source.RenderEntry(0, entry, 16, 8, &why).isEmpty());
    EXPECT_TRUE(why.contains(QStringLiteral("decoding stopped"))) << why.toStdString();
    // The same source is used again without a stop request, so the stopped decode must not be
    // remembered as a failure; all three frames have to come back.
    source.SetStopRequest({});
    why.clear();
    EXPECT_EQ(source.RenderEntry(0, entry, 16, 8, &why).size(), 3);
    EXPECT_TRUE(why.isEmpty()) << why.toStdString();
}
