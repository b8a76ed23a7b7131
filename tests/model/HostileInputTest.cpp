// What a damaged or hostile project must not do: compile areas without content, lose
// stored values, allocate without bound, hang on a file name, or end up saved over the
// project file; and a compile ends when its command is stopped.
#include "ModelFixture.h"
#include "carddata/CardModel.h"
#include "carddata/LedCardBuffer.h"
#include "carddata/LedProgramCardWriter.h"
#include "carddata/LedRegularFile.h"
#include "common/BoundedRun.h"
#include "common/TempHome.h"
#include "model/AreaWatcherReaper.h"
#include "model/KorvelantisDoc.h"
#include "model/LedDateObj.h"
#include "model/LedDymanicObj.h"
#include "model/LedFileItem.h"
#include "model/LedTemperObj.h"
#include "model/LedTextObj.h"
#include "model/LedTimeObj.h"
#include "model/ModelGlobals.h"
#include "platform/Archive.h"

#include <QBuffer>
#include <QFile>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using boundedrun::RunWithMemoryBound;

namespace {

struct Compile
{
    CLedCardBuffer buf, buf2;
    int status = -1;
    explicit Compile(const CLedScreenObj& screen) { status = screen.EncodePrograms(buf, buf2); }
};

// An area kind that has no card data of its own: the base class's compile path.
class BareKindArea : public CLedAreaObj
{
public:
    explicit BareKindArea(int typeCode) : CLedAreaObj(QStringLiteral("区域X"), 32, 16)
    {
        m_nTypeCode = typeCode;
    }
};

// Card-font text: its body does not depend on fonts.
CLedTextObj* CardText(ScreenFixture& f, int x, int y, int w, int h)
{
    auto* area = f.Add(new CLedTextObj(QStringLiteral("文本1"), f.screen->m_nCardSeries), x, y, w, h);
    area->m_bCardFont = 1;
    area->m_bMultiLine = 1;
    area->m_strText = QStringLiteral("AB");
    return area;
}

void Write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(HostileInput, KindsWithoutCardDataAreRefusedNamingTheArea)
{
    for (const int model : {0, 16, 44}) {
        for (const int type : {AREA_PICTURE, AREA_CLOCK, AREA_NOISE}) {
            ScreenFixture f(model);
            f.Add(new BareKindArea(type), 0, 0, 32, 16);
            Compile c(*f.screen);
            EXPECT_EQ(c.status, CLedCardBuffer::kStatusNoCardData) << "model " << model << " type " << type;
            EXPECT_TRUE(c.buf.StatusText().contains(QStringLiteral("区域X")) ||
                        c.buf2.StatusText().contains(QStringLiteral("区域X")));
        }
    }
}

TEST(HostileInput, AreasAreHeldInsideTheirScreenWithoutTouchingTheStoredValues)
{
    // A 3 KB file once made the compile allocate gigabytes: sizes far beyond the screen,
    // and x + width beyond int.
    struct Case
    {
        int x, y, w, h;
        int heldX, heldY, heldW, heldH;
    };
    const Case cases[] = {
        {0, 0, 0x7FFFFFF0, 0x7FFFFFF0, 0, 0, 480, 64},
        {0x7FFFFFF0, 0, 0x7FFFFFF0, 16, 0, 0, 480, 16}, // the length first, then the start
        {-50, -7, 100, 20, 0, 0, 100, 20},
        {400, 60, 200, 16, 280, 48, 200, 16}, // moved back inside, not cut
        {8, 0, 64, 16, 8, 0, 64, 16},
    };
    for (const Case& c : cases) {
        ScreenFixture f(0);
        CLedTextObj* area = CardText(f, c.x, c.y, c.w, c.h);
        EXPECT_EQ(area->HeldRect(), QRect(c.heldX, c.heldY, c.heldW, c.heldH));
        Compile compile(*f.screen); // must end, with a bounded buffer
        EXPECT_LE(compile.buf.Size(), 4096);
        EXPECT_EQ(area->m_nX, c.x);
        EXPECT_EQ(area->m_nWidth, c.w);
        if (c.heldW > 0) {
            const CLedAreaCardWriter::Header h = area->GetHeader(0, 16, 0);
            EXPECT_LE(h.x + h.width, 480);
            EXPECT_LE(h.y + h.height, 64);
        }
    }
}

TEST(HostileInput, TextPagesThatCannotFitAreRefusedBeforeTheyAreDrawn)
{
    // A huge font puts every line on a page of its own: hundreds of pages of the largest
    // screen would take gigabytes of images before the packer refused them.
    ScreenFixture f(0, 8192, 1024);
    auto* area = f.Add(new CLedTextObj(QStringLiteral("大字"), 0), 0, 0, 8192, 1024);
    area->m_bMultiLine = 1;
    area->m_logFont.lf.lfHeight = -1000;
    area->m_strText = QString(100, QLatin1Char('W'));
    Compile c(*f.screen);
    EXPECT_EQ(c.status, CLedCardBuffer::kStatusDataTooLarge);
}

TEST(HostileInput, FixedTextInAHugeFontIsRefusedBeforeItIsDrawn)
{
    // Twenty "W" at 4096 pixels took 1.3 GB of glyph image before the compile refused it;
    // the glyph set is measured first, so the compile refuses within a small memory bound.
    const QString fixed(20, u'W');
    auto date = [&](ScreenFixture& f) {
        auto* a = f.Add(new CLedDateObj(QStringLiteral("时间1")), 0, 0, 148, 16);
        a->m_bFixedText = 1;
        a->m_strFixedText = fixed;
        a->m_lfFixedText.lf.lfHeight = -4096;
    };
    auto countDown = [&](ScreenFixture& f) {
        auto* a = f.Add(new CLedTimeObj(QStringLiteral("计时1")), 0, 0, 148, 16);
        a->m_bFixedText = 1;
        a->m_strFixedText = fixed;
        a->m_lfFixedText.lf.lfHeight = -4096;
    };
    auto sensor = [&](ScreenFixture& f) {
        auto* a = f.Add(new CLedTemperObj(QStringLiteral("温度1")), 0, 0, 148, 16);
        a->m_bFixedText = 1;
        a->m_strFixedText = fixed;
        a->m_lfFixedText.lf.lfHeight = -4096;
    };
    const std::function<void(ScreenFixture&)> kinds[] = {date, countDown, sensor};
    for (const int model : {0, 16}) {
        for (const auto& add : kinds) {
            const int code = RunWithMemoryBound(long(128) << 20, [&] {
                ScreenFixture f(model);
                add(f);
                Compile c(*f.screen);
                return c.status == CLedCardBuffer::kStatusDataTooLarge ? 0 : 1;
            });
            EXPECT_EQ(code, 0) << "model " << model;
        }
    }
}

TEST(HostileInput, ScreensBeyondEveryCardAndUnknownColourTypesAreRefused)
{
    struct Case
    {
        int model, width, height, colorType, status;
    };
    const Case cases[] = {
        {0, 100000, 64, 0, CLedCardBuffer::kStatusBadScreen},
        {0, 480, 0x7FFFFFFF, 0, CLedCardBuffer::kStatusBadScreen},
        {0, -480, 64, 0, CLedCardBuffer::kStatusBadScreen},
        {0, 480, 64, 2, CLedCardBuffer::kStatusBadScreen}, // frames without pixels
        {16, 480, 64, -1, CLedCardBuffer::kStatusBadScreen},
        {12, 480, 64, 7, 0}, // models 12 and 13 are always double colour
        {0, 480, 64, 1, 0},
        {0, 8192, 1024, 0, 0},
    };
    for (const Case& c : cases) {
        ScreenFixture f(c.model, c.width, c.height, c.colorType);
        CardText(f, 0, 0, 32, 16);
        Compile compile(*f.screen);
        EXPECT_EQ(compile.status, c.status)
            << c.model << " " << c.width << "x" << c.height << " " << c.colorType;
        if (c.status != 0) {
            EXPECT_TRUE(compile.buf.StatusText().contains(f.screen->m_strName));
        }
    }
}

TEST(HostileInput, PlayCountAndLengthAreHeldNotCut)
{
    struct Case
    {
        int mode, value;
        const char* bytes; // after index and mode
    };
    const Case cases[] = {
        {PLAY_MODE_COUNT, 300, "FF"},       {PLAY_MODE_COUNT, 255, "FF"},
        {PLAY_MODE_COUNT, 256 + 3, "FF"},   {PLAY_MODE_COUNT, -1, "00"},
        {PLAY_MODE_LENGTH, 70000, "FF FF"}, {PLAY_MODE_LENGTH, 65536 + 5, "FF FF"},
        {PLAY_MODE_LENGTH, 600, "58 02"},
    };
    for (const Case& c : cases) {
        CLedProgramCardWriter::Attributes a;
        a.playMode = c.mode;
        a.playCount = c.value;
        a.playLength = c.value;
        CLedCardBuffer buf;
        CLedProgramCardWriter::WriteAttributes(a, buf);
        const QByteArray field = buf.Data().mid(2, c.mode == PLAY_MODE_COUNT ? 1 : 2);
        EXPECT_EQ(QString::fromLatin1(field.toHex(' ').toUpper()), c.bytes) << c.value;
    }
}

TEST(HostileInput, BorderValuesStayAsStoredAndAreHeldWhereUsed)
{
    tagBorderInfo b;
    b.m_nKind = BORDER_CUSTOM;
    for (const auto& [size, thickness] : {std::pair{5, 9}, {0, 4}, {28, 32}, {1000, 32}, {-7, 4}}) {
        b.m_nCustomSize = size;
        EXPECT_EQ(b.GetThickness(), thickness) << size;
    }
    b.m_nKind = BORDER_SINGLE;
    b.m_nIndexSingle = 99;
    EXPECT_EQ(b.GetThickness(), 8); // the last row
    b.m_nIndexSingle = -4;
    EXPECT_EQ(b.GetThickness(), 1); // row 0

    // Stored values come back from a file as they were.
    b.m_nKind = BORDER_CUSTOM;
    b.m_nCustomSize = 5;
    b.m_nIndexSingle = 99;
    b.m_nIndexMulti = -4;
    QByteArray bytes;
    {
        QBuffer out(&bytes);
        out.open(QIODevice::WriteOnly);
        CArchive ar(&out, CArchive::store);
        b.Serialize(ar);
        ar.Flush();
    }
    tagBorderInfo loaded;
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    CArchive ar(&in, CArchive::load);
    loaded.Serialize(ar);
    EXPECT_EQ(loaded.m_nCustomSize, 5);
    EXPECT_EQ(loaded.m_nIndexSingle, 99);
    EXPECT_EQ(loaded.m_nIndexMulti, -4);
    EXPECT_EQ(loaded.GetThickness(), 9);
}

TEST(HostileInput, FileNamesThatAreNotRegularFilesDoNotHang)
{
    TempHome home;
    const QString fifo = home.filePath("pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString dir = home.filePath(".");
    const QString regular = home.filePath("a.txt");
    Write(regular, "hello");

    QFile file;
    EXPECT_FALSE(CLedRegularFile::Open(file, fifo));
    EXPECT_FALSE(CLedRegularFile::Open(file, dir));
    EXPECT_FALSE(CLedRegularFile::Open(file, home.filePath("missing")));
    ASSERT_TRUE(CLedRegularFile::Open(file, regular));
    EXPECT_EQ(file.readAll(), "hello");
    EXPECT_FALSE(CLedRegularFile::IsRegular(fifo));

    // A text file, a play-list file's time and a custom border picture that name the FIFO.
    CLedTextObj text(QStringLiteral("t"), 0);
    EXPECT_FALSE(text.LoadTextFile(fifo));
    CLedFileItem item(fifo, nullptr, 2, 0);
    EXPECT_EQ(item.GetFileTime().GetTime(), 0);

    ScreenFixture f(44);
    CLedTextObj* area = CardText(f, 0, 0, 64, 32);
    area->m_bBorder = 1;
    area->m_border.m_nKind = BORDER_CUSTOM;
    area->m_border.m_strPicture = fifo;
    Compile compile(*f.screen);
    EXPECT_EQ(compile.status, 0);
}

TEST(HostileInput, ACompileEndsWhenItsCommandIsStopped)
{
    ScreenFixture f(0);
    for (int i = 0; i < 4; ++i)
        CardText(f, 0, 0, 32, 16);
    std::atomic<int> asked{0};
    CLedCardBuffer buf, buf2;
    buf.SetCancelCheck([&asked] { return ++asked >= 2; }); // stop once the compile is under way
    EXPECT_EQ(f.screen->EncodePrograms(buf, buf2), CLedCardBuffer::kStatusCancelled);
    EXPECT_GE(asked.load(), 2);

    CLedCardBuffer never, never2;
    never.SetCancelCheck([] { return false; });
    EXPECT_EQ(f.screen->EncodePrograms(never, never2), 0);
}

TEST(HostileInput, LoadedScreenSeriesFollowsItsModel)
{
    for (const auto& [model, series] : {std::pair{19, 1}, {44, 2}, {5, 0}}) {
        CLedScreenObj screen(QStringLiteral("s"), 480, 64);
        screen.SetCardModel(model);
        screen.m_nCardSeries = (series + 1) % 3; // a stale value in the file
        QByteArray bytes;
        {
            QBuffer out(&bytes);
            out.open(QIODevice::WriteOnly);
            CArchive ar(&out, CArchive::store);
            screen.Serialize(ar);
            ar.Flush();
        }
        CLedScreenObj loaded(QStringLiteral("l"), 1, 1);
        QBuffer in(&bytes);
        in.open(QIODevice::ReadOnly);
        CArchive ar(&in, CArchive::load);
        loaded.Serialize(ar);
        EXPECT_EQ(loaded.m_nCardModel, model);
        EXPECT_EQ(loaded.m_nCardSeries, series) << model;
    }
}

namespace {

// A watcher that ends only when the test lets it.
struct StubbornWatcher : IAreaWatcher
{
    static inline std::atomic<bool> release{false};
    static inline std::atomic<int> deleted{0};
    void Resume() override {}
    void Pause() override {}
    void RequestStop() override {}
    bool Wait(int) override { return release.load(); }
    ~StubbornWatcher() override { ++deleted; }
};

} // namespace

TEST(HostileInput, DeletingADynamicAreaNeverWaitsWithoutBound)
{
    StubbornWatcher::release = false;
    StubbornWatcher::deleted = 0;
    CLedDymanicObj::SetWatcherFactory([](CLedDymanicObj*) { return std::make_unique<StubbornWatcher>(); });
    {
        CLedDymanicObj area(QStringLiteral("d"));
        area.EnableAutoUpdate(1);
        ASSERT_NE(area.GetWatcher(), nullptr);
    } // returns although the watcher does not end
    CLedDymanicObj::SetWatcherFactory(nullptr);
    EXPECT_EQ(StubbornWatcher::deleted, 0); // never deleted while it runs
    EXPECT_GE(CAreaWatcherReaper::Pending(), 1);
    StubbornWatcher::release = true;
    EXPECT_TRUE(CAreaWatcherReaper::WaitIdle(30000));
    EXPECT_EQ(StubbornWatcher::deleted, 1);
}

TEST(HostileInput, ClosingAfterAFailedOpenSavesOverNoProjectFile)
{
    TempHome home;
    const QString project = ProjectFilePath();
    QByteArray good;
    {
        CKorvelantisDoc doc;
        doc.OnNewDocument();
        doc.AddDefaultScreen();
        doc.AddDefaultScreen();
        ASSERT_TRUE(doc.OnSaveDocument(project));
        good = Read(project);
    }
    const QString damaged = home.filePath("damaged.kvp");
    Write(damaged, QByteArray("\x01\x00\xFF\xFF\x00\x00", 6));

    // Opened at start-up, then the user opens a damaged file and closes.
    {
        CKorvelantisDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(project));
        ASSERT_EQ(doc.m_listScreens.GetCount(), 3);
        EXPECT_FALSE(doc.OnOpenDocument(damaged));
        EXPECT_TRUE(doc.OnCloseDocument()); // unchanged: nothing is written
        EXPECT_EQ(Read(project), good);
        EXPECT_EQ(Read(damaged), QByteArray("\x01\x00\xFF\xFF\x00\x00", 6));
    }
    // Changed afterwards: the stand-in project goes to a new file; neither file is replaced.
    {
        CKorvelantisDoc doc;
        EXPECT_FALSE(doc.OnOpenDocument(damaged));
        doc.SetModifiedFlag(true);
        EXPECT_TRUE(doc.OnCloseDocument());
        EXPECT_EQ(Read(project), good);
        EXPECT_EQ(Read(damaged), QByteArray("\x01\x00\xFF\xFF\x00\x00", 6));
        EXPECT_NE(doc.GetPathName(), project);
        EXPECT_NE(doc.GetPathName(), damaged);
        EXPECT_FALSE(Read(doc.GetPathName()).isEmpty());
    }
}

TEST(HostileInput, ASaveThatCannotBeWrittenWholeIsReportedAndKeepsTheOldFile)
{
    TempHome home;
    const QString path = home.filePath("limit.kvp");
    Write(path, "old project");
    CKorvelantisDoc doc;
    doc.OnNewDocument();
    for (int i = 0; i < 20; ++i)
        doc.AddDefaultScreen();
    // Under a file-size limit the writes fail part way, as on a full disk.
    struct rlimit old
    {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 512;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved = doc.OnSaveDocument(path);
    doc.SetPathName(path);
    doc.SetModifiedFlag(true);
    const bool closed = doc.OnCloseDocument();
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(saved);
    EXPECT_FALSE(closed);
    EXPECT_FALSE(doc.GetLastError().isEmpty());
    EXPECT_EQ(Read(path), "old project");
}
