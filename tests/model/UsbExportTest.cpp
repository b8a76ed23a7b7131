#include "ModelFixture.h"
#include "common/CardDataTestUtil.h"
#include "model/LedDymanicObj.h"
#include "model/LedFileItem.h"
#include "model/LedPicObj.h"
#include "model/LedTextObj.h"
#include "model/LedUsbExportFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const char* const kMarkerM = "4B 4F 52 56 45 4C 41 4E 54 49 53 32 30 31 32 2D 51 56 2D 4D"; // "...-QV-M"
const char* const kMarkerU = "4B 4F 52 56 45 4C 41 4E 54 49 53 32 30 31 32 2D 51 56 2D 55"; // "...-QV-U"

QString FileHex(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("<missing %1>").arg(path);
    return HexOf(file.readAll());
}

// Every file and folder under `root`, relative and sorted, hidden ones included.
QStringList Tree(const QString& root)
{
    QStringList entries;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << QDir(root).relativeFilePath(it.next());
    entries.sort();
    return entries;
}

// A text area in character mode: its body does not depend on fonts.
CLedTextObj* CardText(ScreenFixture& f, int x, CLedProgramObj* to = nullptr)
{
    auto* area = f.Add(new CLedTextObj(QStringLiteral("文本1"), f.screen->m_nCardSeries), x, 0, 32, 16, to);
    area->m_bCardFont = 1;
    area->m_bMultiLine = 1;
    area->m_strText = QStringLiteral("AB");
    area->m_nEffect = 1;
    return area;
}

// An area narrower than one character cell: its compile is refused.
CLedTextObj* TooSmall(ScreenFixture& f, CLedProgramObj* to)
{
    CLedTextObj* area = CardText(f, 64, to);
    area->m_nWidth = 4;
    return area;
}

// Runs `body` with files limited to `bytes` (a full drive, as root sees it too).
template <class F>
auto WithFileLimit(rlim_t bytes, F body)
{
    struct rlimit old;
    ::getrlimit(RLIMIT_FSIZE, &old);
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &small);
    auto result = body();
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    return result;
}

} // namespace

TEST(UsbExport, ScreenConfigByModel)
{
    struct Case
    {
        int model;
        int screenNo;
        int programs;
        QString expected;
    };
    const Case cases[] = {
        {23, 3, 2, QStringLiteral("%1 03 A8 02").arg(kMarkerM)},
        {10, 0x103, 1, QStringLiteral("%1 03 A8 01").arg(kMarkerM)}, // low byte of the number
        {0, 1, 1, QStringLiteral("%1 01 A8 01").arg(kMarkerU)},
        {22, 1, 1, QStringLiteral("%1 01 A8 01").arg(kMarkerU)},
        {40, 7, 0, QStringLiteral("%1 07 A8 00").arg(kMarkerU)},
    };
    for (const Case& c : cases) {
        ScreenFixture f(c.model);
        f.screen->m_nScreenNo = c.screenNo;
        if (c.programs == 0)
            f.screen->m_programs.DeleteAll();
        for (int p = 1; p < c.programs; ++p)
            f.screen->AddNewProgram();
        QTemporaryDir dir;
        ASSERT_TRUE(f.screen->WriteUsbConfig(dir.path()));
        EXPECT_EQ(FileHex(dir.filePath("config")), c.expected) << "model " << c.model;
    }
}

TEST(UsbExport, ProgramConfigByPlayMode)
{
    ScreenFixture f(0);
    CLedProgramObj& p = *f.program;
    f.screen->AddNewProgram(); // p is now second from the head: index 1
    for (int i = 0; i < 4; ++i)
        CardText(f, i * 32);
    QTemporaryDir dir;
    auto config = [&] {
        EXPECT_TRUE(p.WriteUsbConfig(dir.path()));
        return FileHex(dir.filePath("config"));
    };

    p.m_nPlayMode = PLAY_MODE_LENGTH;
    p.m_nPlayLength = 300;
    EXPECT_EQ(config(), "01 00 2C 01 04");

    p.m_nPlayMode = PLAY_MODE_COUNT; // no limits: twelve 0xFF, all weekdays
    EXPECT_EQ(config(), "01 02 FF FF FF FF FF FF FF FF FF FF FF FF 7F 04");

    // Limits on: date and time bytes as the attribute record has them; the weekday mask is
    // written whether or not the week limit is set (Monday to Friday: 0x1F).
    p.m_nPlayMode = PLAY_MODE_TIMED;
    p.m_bDateLimit = 1;
    p.m_dtStartDate = COleDateTime(2013, 5, 1, 0, 0, 0);
    p.m_dtEndDate = COleDateTime(0.0, COleDateTime::invalid);
    p.m_bTimeLimit = 1;
    p.m_dtStartTime = COleDateTime(1899, 12, 30, 8, 30, 0);
    p.m_dtEndTime = COleDateTime(1899, 12, 30, 22, 0, 5);
    p.m_bWeekLimit = 0;
    for (int d = 0; d < 7; ++d)
        p.m_bWeekdays[d] = d < 5;
    EXPECT_EQ(config(), "01 01 0D 05 01 FF FF FF 08 1E 00 16 00 05 1F 04");

    // Flags off: the stored dates and times are not written.
    p.m_bDateLimit = 0;
    p.m_bTimeLimit = 0;
    for (int d = 0; d < 7; ++d)
        p.m_bWeekdays[d] = d == 6; // Sunday only
    EXPECT_EQ(config(), "01 01 FF FF FF FF FF FF FF FF FF FF FF FF 40 04");
}

TEST(UsbExport, TreeAndAreaFilesBySeries)
{
    // "AB" in a 32 x 16 area in character mode, as its content is for each series.
    const QString body0 = "01 01 00 00 02 00 21 03 22 03";
    const QString body1 = "01 00 01 00 00 02 00 21 03 22 03";
    struct Case
    {
        int model;
        QString area0; // the area at x 32 (head of the list)
        QString area1; // the area at x 0
    };
    const Case cases[] = {
        // series 0: 0, the 19-byte header, the content
        {0, "00 00 00 00 00 00 00 00 20 00 00 00 20 00 10 00 10 10 20 00 " + body0,
         "00 00 00 00 00 00 00 00 00 00 00 00 20 00 10 00 10 10 20 00 " + body0},
        // series 1: the header's offset field holds where the content starts (1 + 17 = 0x12)
        {16, "00 00 20 00 00 00 20 00 10 00 10 10 20 00 12 00 00 00 " + body1,
         "00 00 00 00 00 00 20 00 10 00 10 10 20 00 12 00 00 00 " + body1},
    };
    for (const Case& c : cases) {
        ScreenFixture f(c.model);
        f.screen->m_nScreenNo = 2;
        f.program->m_nPlayMode = PLAY_MODE_LENGTH;
        f.program->m_nPlayLength = 10;
        CardText(f, 0);
        CardText(f, 32);
        f.screen->AddNewProgram(); // prog0, without areas

        QTemporaryDir dir;
        const tagUsbExportResult r = f.screen->ExportUsbData(dir.path());
        ASSERT_TRUE(r) << r.strPath.toStdString() << ": " << r.strReason.toStdString();
        EXPECT_EQ(Tree(dir.path()), QStringList({"qvdata", "qvdata/config", "qvdata/prog0",
                                                 "qvdata/prog0/config", "qvdata/prog1", "qvdata/prog1/area0",
                                                 "qvdata/prog1/area1", "qvdata/prog1/config"}));
        const QString q = dir.filePath("qvdata/");
        EXPECT_EQ(FileHex(q + "config"), QString(kMarkerU) + " 02 A8 02");
        EXPECT_EQ(FileHex(q + "prog0/config"), "00 02 FF FF FF FF FF FF FF FF FF FF FF FF 7F 00");
        EXPECT_EQ(FileHex(q + "prog1/config"), "01 00 0A 00 02");
        EXPECT_EQ(FileHex(q + "prog1/area0"), c.area0) << "model " << c.model;
        EXPECT_EQ(FileHex(q + "prog1/area1"), c.area1) << "model " << c.model;
    }
}

TEST(UsbExport, PacksWithTheScreensOwnColourType)
{
    // Model 12 compiles card data in double colour; the export keeps the single colour.
    ScreenFixture f(12, 480, 64, 0);
    auto* area = f.Add(new CLedTextObj(QStringLiteral("文本1"), 0), 0, 0, 32, 16);
    area->m_strText = QStringLiteral("A");
    CLedCardBuffer single, twoColour, file;
    area->BuildCardData(single, 0, 0, 16);
    area->BuildCardData(twoColour, 1, 0, 16);
    ASSERT_NE(single.Data(), twoColour.Data());
    area->BuildUsbData(file);
    ASSERT_FALSE(file.Failed());
    EXPECT_TRUE(file.Data().endsWith(single.Data()));
}

TEST(UsbExport, FailureNamesThePathAndLeavesNoPartialTree)
{
    ScreenFixture f(16);
    CardText(f, 0);                                   // prog1/area0, written first
    CLedProgramObj* head = f.screen->AddNewProgram(); // prog0
    CardText(f, 0, head);                             // prog0/area1
    TooSmall(f, head);                                // prog0/area0: refused

    struct Case
    {
        const char* name;
        std::function<tagUsbExportResult(const QString&)> run;
        const char* path;   // relative to the target folder
        const char* reason; // part of the reason
    };
    const Case cases[] = {
        {"refused content", [&](const QString& d) { return f.screen->ExportUsbData(d); },
         "qvdata/prog0/area0", "文本1"},
        {"full drive",
         [&](const QString& d) {
             head->m_areas.Delete(head->m_areas.GetHead()); // the refused area goes
             // 24 bytes: the configurations (23, 16 and 5 bytes) fit, an area file (29) does not.
             return WithFileLimit(24, [&] { return f.screen->ExportUsbData(d); });
         },
         "qvdata/prog0/area0", "File too large"},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        // An earlier export stays as it was.
        ASSERT_TRUE(QDir(dir.path()).mkpath("qvdata/prog5"));
        QFile old(dir.filePath("qvdata/config"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();

        const tagUsbExportResult r = c.run(dir.path());
        EXPECT_FALSE(r) << c.name;
        EXPECT_EQ(r.strPath, dir.filePath(c.path)) << c.name;
        EXPECT_TRUE(r.strReason.contains(QString::fromUtf8(c.reason)))
            << c.name << ": " << r.strReason.toStdString();
        EXPECT_FALSE(r.strReason.contains(".new-")) << c.name; // no working names
        EXPECT_EQ(Tree(dir.path()), QStringList({"qvdata", "qvdata/config", "qvdata/prog5"})) << c.name;
        EXPECT_EQ(FileHex(dir.filePath("qvdata/config")), "6F 6C 64") << c.name;
    }
}

TEST(UsbExport, TargetPlaces)
{
    ScreenFixture f(0);
    CardText(f, 0);
    {
        // A finished export replaces an earlier tree as a whole: no stale program folders.
        QTemporaryDir dir;
        ASSERT_TRUE(QDir(dir.path()).mkpath("qvdata/prog5"));
        ASSERT_TRUE(f.screen->ExportUsbData(dir.path()));
        EXPECT_EQ(Tree(dir.path()), QStringList({"qvdata", "qvdata/config", "qvdata/prog0",
                                                 "qvdata/prog0/area0", "qvdata/prog0/config"}));
    }
    {
        // A file where the folder belongs is refused and kept.
        QTemporaryDir dir;
        QFile file(dir.filePath("qvdata"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        const tagUsbExportResult r = f.screen->ExportUsbData(dir.path());
        EXPECT_FALSE(r);
        EXPECT_EQ(r.strPath, dir.filePath("qvdata"));
        EXPECT_EQ(Tree(dir.path()), QStringList({"qvdata"}));
    }
    {
        // A target folder that does not exist.
        QTemporaryDir dir;
        const tagUsbExportResult r = f.screen->ExportUsbData(dir.filePath("absent"));
        EXPECT_FALSE(r);
        EXPECT_EQ(r.strPath, dir.filePath("absent/qvdata"));
        EXPECT_TRUE(r.strReason.contains("No such file")) << r.strReason.toStdString();
    }
    {
        // A link to a folder: the tree lands where it points and the link stays.
        QTemporaryDir dir;
        ASSERT_TRUE(QDir(dir.path()).mkdir("real"));
        ASSERT_TRUE(QFile::link(dir.filePath("real"), dir.filePath("qvdata")));
        ASSERT_TRUE(f.screen->ExportUsbData(dir.path()));
        EXPECT_TRUE(QFileInfo(dir.filePath("qvdata")).isSymLink());
        EXPECT_EQ(Tree(dir.filePath("real")),
                  QStringList({"config", "prog0", "prog0/area0", "prog0/config"}));
    }
}

TEST(UsbExport, BlankContentIsWrittenAndNamedInAWarning)
{
    QTemporaryDir dir;
    ScreenFixture f(16, 64, 32);
    auto* pic = f.Add(new CLedPicObj(QStringLiteral("p")), 0, 0, 16, 2);
    auto* missing = new CLedFileItem(dir.filePath("gone.bmp"), nullptr, 1, 0);
    missing->m_nEffect = 1;
    pic->m_fileList.AddHead(missing);
    const tagUsbExportResult r = f.screen->ExportUsbData(dir.path());
    ASSERT_TRUE(r) << r.strReason.toStdString();
    ASSERT_EQ(r.warnings.size(), 1);
    EXPECT_TRUE(r.warnings[0].contains(QStringLiteral("gone.bmp")));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("qvdata/prog0/area0")));
}

TEST(UsbExport, DynamicAreaThroughTheBaseFile)
{
    // Character cells "AB中" in a 64 x 32 dynamic area: 0, the area header (model 0 carries
    // type 0), then the cells as the card data have them.
    ScreenFixture f(0, 128, 32);
    auto* area = f.Add(new CLedDymanicObj(QStringLiteral("X")), 0, 0, 64, 32);
    area->m_bCardFont = 1;
    area->m_strText = QStringLiteral("AB中");
    QTemporaryDir dir;
    const tagUsbExportResult r = area->ExportUsbData(dir.filePath("area0"));
    ASSERT_TRUE(r) << r.strReason.toStdString();
    const QString file = FileHex(dir.filePath("area0"));
    EXPECT_TRUE(file.startsWith("00 00 00 00 00 00 00 00 00 00 00 00 40 00 20 00 10 10 "))
        << file.toStdString();
    EXPECT_TRUE(file.endsWith(" 01 02 00 00 02 00 21 03 22 03 30 36 00 03 00 03 00 03 00 03 00 03"))
        << file.toStdString();
    EXPECT_EQ(file.size(), (1 + 19 + 22) * 3 - 1); // 0, a 19-byte header, the 22 bytes of cells
}

namespace {

// A tree of one file "config" holding `text`.
void MakeTree(const QString& folder, const QByteArray& text)
{
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile f(QDir(folder).filePath("config"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// Runs Install in a child that is killed (ends at once) at `step`.
void InstallKilledAt(const QString& stage, const QString& target, bool swap)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        CLedUsbExportFiles::SetInstallTestHooks([](const char*) { ::_exit(0); }, swap);
        CLedUsbExportFiles::Install(stage, target);
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

bool CanSwap(const QString& folder)
{
    const QString a = QDir(folder).filePath("swap-a"), b = QDir(folder).filePath("swap-b");
    QDir().mkpath(a);
    QDir().mkpath(b);
    const bool ok = ::renameat2(AT_FDCWD, QFile::encodeName(a).constData(), AT_FDCWD,
                                QFile::encodeName(b).constData(), RENAME_EXCHANGE) == 0;
    QDir(a).removeRecursively();
    QDir(b).removeRecursively();
    return ok;
}

} // namespace

// The finished tree replaces the old one in one swap; an export killed at any point leaves a
// whole tree in place, or the old one aside for the next export to put back; a failure
// between the two renames of the fallback puts the old tree back at once.
TEST(UsbExport, TreeSwapSurvivesKillsAndFailuresBetweenTheRenames)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("qvdata");
    auto config = [&] { return FileHex(QDir(target).filePath("config")); };
    tagUsbExportResult failure;

    for (const bool swap : {true, false}) {
        SCOPED_TRACE(swap ? "swap" : "two renames");
        if (swap && !CanSwap(dir.path()))
            continue; // this file system cannot swap: the fallback below still runs
        MakeTree(target, "old");
        QString stage = CLedUsbExportFiles::MakeStage(target, failure);
        MakeTree(stage, "new");
        CLedUsbExportFiles::SetInstallTestHooks(nullptr, swap);
        EXPECT_TRUE(CLedUsbExportFiles::Install(stage, target));
        EXPECT_EQ(config(), HexOf(QByteArray("new")));
        EXPECT_EQ(Tree(dir.path()), QStringList({"qvdata", "qvdata/config"}));

        // Killed right after the swap, or between the two renames.
        stage = CLedUsbExportFiles::MakeStage(target, failure);
        MakeTree(stage, "newer");
        InstallKilledAt(stage, target, swap);
        EXPECT_EQ(QFileInfo::exists(target), swap); // the fallback left no qvdata in place
        EXPECT_EQ(CLedUsbExportFiles::RemoveStaleTrees(target), swap ? 1 : 2); // and the unfinished stage
        EXPECT_EQ(Tree(dir.path()), QStringList({"qvdata", "qvdata/config"}));
        EXPECT_EQ(config(), HexOf(swap ? QByteArray("newer") : QByteArray("new")));
        QDir(target).removeRecursively();
    }

    // A failure between the two renames of the fallback: the old tree comes straight back.
    MakeTree(target, "old");
    const QString stage = CLedUsbExportFiles::MakeStage(target, failure);
    MakeTree(stage, "new");
    static QString s_stage;
    s_stage = stage;
    CLedUsbExportFiles::SetInstallTestHooks([](const char*) { QDir(s_stage).removeRecursively(); }, false);
    const tagUsbExportResult result = CLedUsbExportFiles::Install(stage, target);
    CLedUsbExportFiles::SetInstallTestHooks(nullptr);
    EXPECT_FALSE(result);
    EXPECT_EQ(config(), HexOf(QByteArray("old")));
    EXPECT_EQ(Tree(dir.path()), QStringList({"qvdata", "qvdata/config"}));
}
