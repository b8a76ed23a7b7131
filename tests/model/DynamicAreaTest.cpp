#include "ModelFixture.h"

#include "carddata/LedCardBuffer.h"
#include "carddata/LedPixelPacker.h"
#include "common/TempHome.h"
#include "model/LedAreaPropertyGrid.h"
#include "model/LedDymanicObj.h"
#include "model/LedFileItem.h"
#include "model/LedPicObj.h"
#include "model/PropertyGrid.h"
#include "model/PropertyGridItem.h"
#include "platform/TextIds.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

std::string Hex(const QByteArray& b)
{
    return b.toHex(' ').toUpper().toStdString();
}

QByteArray Body(CLedAreaObj* area, int colorMode = 0)
{
    CLedCardBuffer buf;
    area->BuildCardData(buf, colorMode, 0, 16);
    EXPECT_FALSE(buf.Failed()) << qPrintable(buf.StatusText());
    return buf.Data();
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Sets a file's modification time to the second and nanosecond given.
void SetMtime(const QString& path, qint64 sec, long nsec)
{
    const timespec times[2] = {{sec, nsec}, {sec, nsec}};
    ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

struct FakeEditors : IAreaContentEditors
{
    QString next;
    QString ChooseFile(const QString&, const QString&, const QString&) override { return next; }
    QString EditRichText(CLedAreaObj*, const QString&, int, int) override { return {}; }
    QString EditTable(CLedAreaObj*, const QString&, int, int) override { return {}; }
};

} // namespace

// Character cells and pixel pages by series, from the bytes the card reads.
TEST(DynamicAreaBody, CellsAndPagesBySeries)
{
    struct Case
    {
        const char* name;
        int model; // 0: series 0, 16: series 1
        int width, height;
        bool cells;
        QString text;
        const char* expected; // the whole body, or its first bytes for pixel pages
        bool prefixOnly;
    };
    const Case cases[] = {
        {"cells 64x32, A B 中", 0, 64, 32, true, QStringLiteral("AB中"),
         "01 02 00 00 02 00 21 03 22 03 30 36 00 03 00 03 00 03 00 03 00 03", false},
        {"cells, empty text", 0, 64, 32, true, QString(), "00", false},
        {"cells, empty text, series 1", 16, 64, 32, true, QString(), "00 00", false},
        {"pixels, empty text", 0, 64, 16, false, QString(), "00", false},
        {"pixels X, series 0", 0, 64, 16, false, QStringLiteral("X"), "01 02 00 00 00", true},
        {"pixels X, series 1", 16, 64, 16, false, QStringLiteral("X"), "01 00 02 00 00 00", true},
    };
    for (const Case& c : cases) {
        ScreenFixture s(c.model, 128, 32);
        auto* area = s.Add(new CLedDymanicObj(QStringLiteral("X")), 0, 0, c.width, c.height);
        area->m_bCardFont = c.cells ? 1 : 0;
        area->m_strText = c.text;
        const QByteArray body = Body(area);
        if (c.prefixOnly) {
            const QByteArray head = QByteArray::fromHex(QByteArray(c.expected).replace(' ', ""));
            EXPECT_EQ(Hex(body.left(head.size())), c.expected) << c.name;
            // One page: its header, then the page packed at the area's size.
            EXPECT_EQ(body.size(), head.size() + CLedPixelPacker::PackedSize(0, c.width, c.height, 0, 16))
                << c.name;
        } else {
            EXPECT_EQ(Hex(body), c.expected) << c.name;
        }
    }
}

// The stay time sits on the first or the last page of a continuous move, on every page otherwise.
TEST(DynamicAreaBody, StayTimeByEffect)
{
    struct Case
    {
        int effect;
        std::vector<int> stays;
    };
    const Case cases[] = {{3, {0, 0, 9}}, {6, {9, 0, 0}}, {1, {9, 9, 9}}};
    for (const Case& c : cases) {
        ScreenFixture s(0, 128, 32);
        auto* area = s.Add(new CLedDymanicObj(QStringLiteral("d")), 0, 0, 16, 16);
        area->m_strText = QStringLiteral("中文字");
        area->m_nEffect = c.effect;
        area->m_nStayTime = 9;
        const QByteArray body = Body(area);
        ASSERT_FALSE(body.isEmpty());
        ASSERT_EQ(uint8_t(body[0]), 3) << "effect " << c.effect;
        const qsizetype page = 4 + CLedPixelPacker::PackedSize(0, 16, 16, 0, 16);
        ASSERT_EQ(body.size(), 1 + 3 * page);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(uint8_t(body[1 + i * page + 2]), c.stays[size_t(i)])
                << "effect " << c.effect << " page " << i;
    }
}

// Areas that cannot hold a cell, and more pages than the count can carry, are refused with a
// status, never divided by zero or written past a buffer.
TEST(DynamicAreaBody, RefusesWhatCannotBeCompiled)
{
    ScreenFixture s(0, 128, 32);
    auto* narrow = s.Add(new CLedDymanicObj(QStringLiteral("窄")), 0, 0, 8, 32);
    narrow->m_bCardFont = 1;
    CLedCardBuffer buf;
    narrow->BuildCardData(buf, 0, 0, 16);
    EXPECT_EQ(buf.Status(), CLedCardBuffer::kStatusAreaTooSmall);
    EXPECT_TRUE(buf.StatusText().contains(QStringLiteral("窄")));

    auto* many = s.Add(new CLedDymanicObj(QStringLiteral("多")), 0, 0, 16, 16);
    many->m_bCardFont = 1;
    many->m_strText = QStringLiteral("字").repeated(300); // one cell a page on series 0: 300 pages
    CLedCardBuffer buf2;
    many->BuildCardData(buf2, 0, 0, 16);
    EXPECT_EQ(buf2.Status(), CLedCardBuffer::kStatusTooManyFrames);
}

// A picture source is sent as a picture area sends the same play list.
TEST(DynamicAreaBody, PictureSourceAsPlayList)
{
    TempHome home;
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("a.png"));
    QImage img(32, 16, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(png));

    ScreenFixture s(0, 128, 32);
    auto* dyn = s.Add(new CLedDymanicObj(QStringLiteral("d")), 0, 0, 32, 16);
    dyn->m_nSourceKind = 1;
    dyn->m_fileList.AddHead(new CLedFileItem(png, nullptr, 0, 0));
    auto* pic = s.Add(new CLedPicObj(QStringLiteral("p")), 0, 16, 32, 16);
    pic->m_nY = 0;
    pic->m_fileList.AddHead(new CLedFileItem(png, nullptr, 0, 0));
    EXPECT_EQ(Hex(Body(dyn)), Hex(Body(pic)));
}

// Changes are seen by nanoseconds and size; an unreadable file is no change until it is back.
TEST(DynamicAreaSource, ChangeDetection)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("src.txt"));
    WriteFile(path, "ab\ncd\n");
    SetMtime(path, 1700000000, 100);

    CLedDymanicObj area(QStringLiteral("d"));
    area.m_strSourcePath = path;
    // First look after loading, in the saved second: the text decides.
    area.m_tmFile = CTime(1700000000);
    area.m_strText = QStringLiteral("abcd");
    CLedDymanicObj other(QStringLiteral("o"));
    other.m_strSourcePath = path;
    other.m_tmFile = area.m_tmFile;
    other.m_strText = QStringLiteral("older");
    EXPECT_EQ(other.CheckSourceChanged(), 1);
    EXPECT_EQ(other.m_strText, QStringLiteral("abcd"));
    EXPECT_EQ(area.CheckSourceChanged(), 0);
    EXPECT_FALSE(area.IsUpdatePending());
    EXPECT_EQ(area.CheckSourceChanged(), 0); // unchanged

    // Rewritten within the same second, same size.
    WriteFile(path, "xy\nzw\n");
    SetMtime(path, 1700000000, 900);
    EXPECT_EQ(area.CheckSourceChanged(), 1);
    EXPECT_EQ(area.m_strText, QStringLiteral("xyzw"));
    EXPECT_TRUE(area.IsUpdatePending());
    const quint64 serial = area.ChangeSerial();

    // Gone: no change, the text stays.
    QFile::remove(path);
    EXPECT_EQ(area.CheckSourceChanged(), 0);
    EXPECT_EQ(area.m_strText, QStringLiteral("xyzw"));

    // Back with a new time: reloaded.
    WriteFile(path, "new");
    SetMtime(path, 1700000005, 0);
    EXPECT_EQ(area.CheckSourceChanged(), 1);
    EXPECT_EQ(area.m_strText, QStringLiteral("new"));
    EXPECT_EQ(area.m_tmFile.GetTime(), 1700000005);

    // Grown past the content files' bound (a sparse file: no disk is used): refused unread,
    // no change, the text stays; looked at again once it is back within the bound.
    {
        QFile grown(path);
        ASSERT_TRUE(grown.open(QIODevice::ReadWrite));
        ASSERT_TRUE(grown.resize(qint64(300) << 20));
    }
    SetMtime(path, 1700000009, 0);
    EXPECT_EQ(area.CheckSourceChanged(), 0);
    EXPECT_EQ(area.m_strText, QStringLiteral("new"));
    WriteFile(path, "back");
    SetMtime(path, 1700000010, 0);
    EXPECT_EQ(area.CheckSourceChanged(), 1);
    EXPECT_EQ(area.m_strText, QStringLiteral("back"));

    // An update of an older change leaves the newer one pending.
    area.MarkUpdated(serial);
    EXPECT_TRUE(area.IsUpdatePending());
    area.MarkUpdated(area.ChangeSerial());
    EXPECT_FALSE(area.IsUpdatePending());
}

// Two changed pictures are reported one check after the other, the head first.
TEST(DynamicAreaSource, PictureChangesOneAtATime)
{
    QTemporaryDir dir;
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::green);
    const QString a = dir.filePath(QStringLiteral("a.png")), b = dir.filePath(QStringLiteral("b.png"));
    ASSERT_TRUE(img.save(a));
    ASSERT_TRUE(img.save(b));
    CLedDymanicObj area(QStringLiteral("d"));
    area.m_nSourceKind = 1;
    auto* itemB = area.m_fileList.AddHead(new CLedFileItem(b, nullptr, 0, 0));
    auto* itemA = area.m_fileList.AddHead(new CLedFileItem(a, nullptr, 0, 0));
    itemA->m_tmFile = itemA->GetFileTime();
    itemB->m_tmFile = itemB->GetFileTime();
    EXPECT_EQ(area.CheckSourceChanged(), 0);
    SetMtime(a, 1700000100, 0);
    SetMtime(b, 1700000200, 0);
    EXPECT_EQ(area.CheckSourceChanged(), 1);
    EXPECT_EQ(itemA->m_tmFile.GetTime(), 1700000100);
    EXPECT_NE(itemB->m_tmFile.GetTime(), 1700000200);
    EXPECT_EQ(area.CheckSourceChanged(), 1);
    EXPECT_EQ(itemB->m_tmFile.GetTime(), 1700000200);
    EXPECT_EQ(area.CheckSourceChanged(), 0);
}

// Choosing a source replaces the current one only when a file was chosen and read.
TEST(DynamicAreaSource, ChoosingKeepsTheSourceOnCancelOrFailure)
{
    TempHome home;
    QTemporaryDir dir;
    FakeEditors editors;
    SetAreaContentEditors(&editors);
    const QString good = dir.filePath(QStringLiteral("t.txt"));
    WriteFile(good, "ab\r\ncd");
    CLedDymanicObj area(QStringLiteral("d"));

    editors.next = good;
    EXPECT_TRUE(area.ChooseTextFile());
    EXPECT_EQ(area.m_strText, QStringLiteral("abcd"));
    EXPECT_TRUE(area.IsUpdatePending());

    editors.next.clear(); // cancel
    EXPECT_FALSE(area.ChooseTextFile());
    editors.next = dir.filePath(QStringLiteral("missing.txt"));
    EXPECT_FALSE(area.ChooseTextFile());
    EXPECT_EQ(area.m_strSourcePath, good);
    EXPECT_EQ(area.m_strText, QStringLiteral("abcd"));

    // Pictures: a cancel and a file that is no picture keep the list.
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::blue);
    const QString png = dir.filePath(QStringLiteral("p.png"));
    ASSERT_TRUE(img.save(png));
    editors.next = png;
    EXPECT_TRUE(area.AddPictureFiles());
    editors.next.clear();
    EXPECT_FALSE(area.AddPictureFiles());
    editors.next = good;
    EXPECT_FALSE(area.AddPictureFiles());
    ASSERT_EQ(area.m_fileList.GetCount(), 1);
    EXPECT_EQ(area.m_fileList.GetAt(0)->m_strPath, png);
    SetAreaContentEditors(nullptr);
}

// The grid keeps the interval and the stay time in range and shows one source's category.
TEST(DynamicAreaGrid, ClampsAndSourceCategories)
{
    ScreenFixture s(0, 128, 32);
    auto* area = s.Add(new CLedDymanicObj(QStringLiteral("d")), 0, 0, 64, 16);
    CPropertyGrid grid;
    area->FillPropertyGrid(&grid);
    struct Case
    {
        int id;
        int value;
        int expected;
    };
    const Case cases[] = {{TextId::kDynamicCheckInterval, 1, 2},
                          {TextId::kDynamicCheckInterval, 70000, 65535},
                          {CLedAreaPropertyGrid::kIdStayTime, 300, 255}};
    for (const Case& c : cases) {
        CPropertyGridItem* item = grid.FindItem(c.id);
        ASSERT_NE(item, nullptr);
        item->SetIntValue(c.value);
        area->OnPropertyValueChanged(item);
        EXPECT_EQ(item->GetIntValue(), c.expected) << c.id << " " << c.value;
    }
    EXPECT_EQ(area->m_nCheckInterval, 65535);
    EXPECT_EQ(area->m_nStayTime, 255);

    EXPECT_FALSE(grid.FindItem(TextId::kDynamicTextCategory)->IsHidden());
    EXPECT_TRUE(grid.FindItem(CLedAreaPropertyGrid::kIdFileList)->IsHidden());
    CPropertyGridItem* kind = grid.FindItem(TextId::kDynamicFileType);
    kind->SetIntValue(1);
    area->OnPropertyValueChanged(kind);
    EXPECT_TRUE(grid.FindItem(TextId::kDynamicTextCategory)->IsHidden());
    EXPECT_FALSE(grid.FindItem(CLedAreaPropertyGrid::kIdFileList)->IsHidden());
}
