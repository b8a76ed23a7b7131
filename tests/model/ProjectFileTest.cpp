// The project file: golden bytes of a new project, a byte-exact round trip of a
// project with every kind of content, and damaged files that must fail cleanly.
#include "ProjectBytes.h"
#include "common/TempHome.h"
#include "model/KorvelantisDoc.h"
#include "model/LedClockObj.h"
#include "model/LedDateObj.h"
#include "model/LedDymanicObj.h"
#include "model/LedFileItem.h"
#include "model/LedHumidityObj.h"
#include "model/LedNoiseObj.h"
#include "model/LedPicObj.h"
#include "model/LedProgramObj.h"
#include "model/LedScreenObj.h"
#include "model/LedTemperObj.h"
#include "model/LedTextObj.h"
#include "model/LedTimeObj.h"
#include "model/LedVideoObj.h"
#include "model/ModelGlobals.h"
#include "platform/Archive.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Uses EXPECT because the ASSERT macros return without a value and so compile only in void
// functions. After a failed open the result is empty and the test goes on.
QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// A failed ASSERT here leaves this helper, not the test that called it.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Goes through the document's own save and reads the file back, so the file also stays in the
// temporary home under the given name for a later open.
QByteArray SaveToBytes(CKorvelantisDoc& doc, const TempHome& home, const QString& name = "p.kvp")
{
    const QString path = home.filePath(name);
    EXPECT_TRUE(doc.OnSaveDocument(path)) << doc.GetLastError().toStdString();
    return ReadFile(path);
}

// Two areas of one font so that the font record is not all zeros.
LogFontRecord SampleFont(const char16_t* face, int height)
{
    LogFontRecord rec;
    rec.lf.lfHeight = height;
    rec.lf.lfWeight = 700;
    rec.lf.lfItalic = 1;
    rec.lf.lfCharSet = 134;
    rec.lf.SetFaceName(QString::fromUtf16(face));
    rec.trailing = 0x12345678;
    return rec;
}

// Inserts at the head, so the areas end up in the reverse of the order they were added. Returning
// the concrete type lets the caller set subclass fields without a cast.
template <class T>
T* AddArea(CLedProgramObj* program, T* area)
{
    program->m_areas.AddHead(area);
    return area;
}

// A project with screens of the three series, programs with limits and borders, every
// area kind with values away from their defaults, play lists and a locked program.
void FillRichProject(CKorvelantisDoc& doc)
{
    // The new document supplies one screen, which becomes the middle one of three: k5 is added
    // before it and k6 after it.
    doc.OnNewDocument();
    CLedScreenObj* classic = doc.m_listScreens.GetHead();
    classic->SetCardModel(8);
    classic->m_nCardVariant = 1;
    classic->m_nMemorySize = 0x300000;
    classic->m_nCommMode = COMM_MODE_NETWORK;
    // Model 8 writes no USB tag, so this text must be gone after a reload; the round trip test
    // checks that.
    classic->m_strUsbTag = "not saved on model 8";

    auto* k5 = new CLedScreenObj(QStringLiteral("二号屏"), 256, 32);
    k5->SetCardModel(19);
    k5->m_strUsbTag = QStringLiteral("U盘标签");
    k5->m_nBrightnessMode = 0;
    k5->m_abBrightnessPoint[2] = 1;
    k5->m_powerTimers[1].bEnabled = 1;
    doc.m_listScreens.AddHead(k5);

    auto* k6 = new CLedScreenObj(QStringLiteral("k6"), 1024, 128);
    k6->SetCardModel(44);
    k6->m_nColorType = 1;
    k6->m_bCustomScan = 1;
    k6->m_nCustomScanIndex = 3;
    doc.m_listScreens.AddTail(k6);

    // Brings each screen up to three programs, so that index 1 below is neither the first nor the
    // last of its list.
    for (CLedScreenObj* screen : doc.m_listScreens) {
        while (screen->m_programs.GetCount() < 3)
            screen->AddNewProgram();
    }

    CLedProgramObj* p = k5->m_programs.GetAt(1);
    p->m_nPlayMode = PLAY_MODE_TIMED;
    p->m_bDateLimit = 1;
    p->m_bTimeLimit = 1;
    p->m_dtStartDate = COleDateTime(2024, 2, 29, 0, 0, 0);
    p->m_dtEndDate = COleDateTime(2025, 1, 1, 0, 0, 0);
    p->m_dtStartTime = COleDateTime(1899, 12, 30, 8, 30, 0);
    p->m_bWeekLimit = 1;
    p->m_bWeekdays[6] = 0;
    p->m_border.m_bShow = 1;
    p->m_border.m_nKind = BORDER_MULTI;
    p->m_border.m_nIndexMulti = 17;
    p->m_border.m_nReserved1 = 11;
    p->m_border.m_nReserved2 = 22;
    p->m_border.m_crColor = 0x00FF00;
    p->m_border.m_strPicture = "/tmp/border.png";
    p->m_bLocked = 1;
    // The screen record holds this reference ahead of the program list. The program is therefore
    // met first through the lock, and its place in the list has to resolve to that same object.
    k5->m_pLockedProgram = p;

    CLedProgramObj* q = k6->m_programs.GetHead();
    q->m_nPlayMode = PLAY_MODE_LENGTH;
    q->m_nPlayLength = 600;
    q->m_border.m_bShow = 1;
    q->m_border.m_nKind = BORDER_CUSTOM;
    q->m_border.m_nCustomSize = 2;

    auto* text = AddArea(q, new CLedTextObj(QStringLiteral("文本1"), 2));
    text->m_strText = QStringLiteral("你好, LED");
    text->m_bMultiLine = 1;
    text->m_bCardFont = 1;
    text->m_nLastFrameWidth = 47;
    text->m_nLineSpacing = 3;
    text->m_nColorIndex = 2;
    text->m_logFont = SampleFont(u"宋体", -12);
    text->m_bBorder = 1;
    text->m_border.m_nIndexSingle = 22;
    text->m_nReservedA = 7;
    text->m_nReservedC = -9;

    auto* pic = AddArea(q, new CLedPicObj("pic"));
    // The second item ends up at index 0, so the speed set below belongs to b.rtf, not a.bmp.
    pic->AddFileItem("/nonexistent/a.bmp", nullptr, 0);
    pic->AddFileItem("/nonexistent/b.rtf", nullptr, 1);
    pic->m_fileList.GetAt(0)->m_nSpeed = 9;

    auto* video = AddArea(q, new CLedVideoObj("video"));
    video->m_strAnimFile = "/nonexistent/anim.gif";
    video->m_nAnimStay = 12;
    video->AddFileItem("/nonexistent/c.qvf", nullptr, 0);

    auto* clock = AddArea(q, new CLedClockObj("clock"));
    // The two fills differ, so the checks on the reloaded clock would notice the hands being
    // exchanged.
    clock->m_nHourHandFill = 1;
    clock->m_nMinuteHandFill = 2;
    clock->m_nPointHeight = 5;
    clock->m_nOffsetMinutes = 30;
    clock->m_fontWeek = SampleFont(u"Arial", -10);

    auto* date = AddArea(q, new CLedDateObj("date"));
    date->m_bFixedText = 1;
    date->m_strFixedText = QStringLiteral("今天");
    date->m_rcWeek = {10, 11, 12, 13};
    date->m_nTimeDiffHours = 24;

    auto* count = AddArea(q, new CLedTimeObj("countdown"));
    count->m_dtTarget = COleDateTime(2030, 6, 1, 12, 0, 0);
    count->m_bShowHours = 0;
    count->m_rcValue = {40, 16, 2, 0};

    auto* temper = AddArea(q, new CLedTemperObj("t"));
    temper->m_nChannel = 1;
    temper->m_nUnit = 1;
    auto* humidity = AddArea(q, new CLedHumidityObj("h"));
    humidity->m_nSensorModel = 1;
    auto* noise = AddArea(q, new CLedNoiseObj("n"));
    noise->m_strFixedText = "dB!";

    auto* dyn = AddArea(q, new CLedDymanicObj("dyn"));
    dyn->m_strSourcePath = "/nonexistent/source.txt";
    dyn->m_tmFile = CTime(1700000000);
    dyn->m_nFailureMinutes = 9;
    dyn->m_strFailurePicture = "/nonexistent/fail.bmp";
    dyn->m_nSourceKind = 1;
    dyn->m_fileList.AddHead(new CLedFileItem("/nonexistent/d.jpg", nullptr, 2, 0));

    // AddArea does no more than put an area into the list, so this call has to come after the last
    // of them.
    q->AttachAreas();
    doc.m_screenDefault.CopySettingsFrom(*k6);
    // These counters are process-wide and outlive the document. A test that loads this project
    // must overwrite them first, or it cannot tell loaded values from leftovers. The values
    // include a negative number and the largest 32-bit int.
    g_nProjectCounter1 = 101;
    g_nTextFileCounter = 7;
    g_nProjectCounter3 = -3;
    g_nProjectCounter4 = 0x7FFFFFFF;
}

} // namespace

// Pins the exact layout of a new project: the screen list, the default screen, then four counters.
// A changed default or a field added, dropped or moved in the writer shows up here, even if the
// reader was changed to match.
TEST(ProjectFile, NewProjectMatchesGoldenBytes)
{
    TempHome home;
    CKorvelantisDoc doc;
    // These are ASSERTs because the pointers taken from the lists below would be useless if a list
    // were empty.
    ASSERT_TRUE(doc.OnNewDocument());
    ASSERT_EQ(doc.m_listScreens.GetCount(), 1);
    const CLedScreenObj* s = doc.m_listScreens.GetHead();
    ASSERT_EQ(s->m_programs.GetCount(), 1);
    const CLedProgramObj* p = s->m_programs.GetHead();

    ProjectBytes e;
    // Classes and objects share one running index that starts at 1, and 0 stands for null. Each
    // new class record takes a number and so does the object after it, which gives 1 and 2 here
    // and 3 and 4 for the program.
    e.count(1).newClass("CLedScreenObj"); // class 1, screen object 2
    // Screen record, item by item, with the values of the constructor (name, 480, 64).
    e.i32(0).i32(1).i32(16).i32(0).str("240305001021842").i32(0).str(QStringLiteral("1-显示屏"));
    e.i32(480).i32(64).u32(0xB60C00DC);
    e.str("192.168.0.56").i32(5005).str("192.168.0.56").i32(5005);
    e.str("QV-GP000001").str("135XXXXXXX");
    e.i32(0).i32(0).i32(0).i32(0).i32(0); // colour type, swap, data type, variant, line blanking
    // dot clock, row order, OE, data polarity, 138, custom index, custom, module type, scan mode, params
    for (int v : {0, 1, 1, 0, 0, 0, 0, 2, 3, 16, 16, 0})
        e.i32(v);
    e.i32(0).i32(0).i32(2); // reserved, port, baud index
    // The switching times are taken from the document itself, so this pins their position and
    // valid status but not their values.
    for (const tagPowerTimer& t : s->m_powerTimers) {
        EXPECT_EQ(t.dtOn.m_status, 0);
        e.i32(0).dt(t.dtOn).dt(t.dtOff);
    }
    e.i32(1);
    for (int i = 0; i < 4; ++i)
        e.i32(0);
    for (int hour : {6, 9, 16, 19})
        e.dt(COleDateTime(2007, 3, 4, hour, 0, 0));
    for (int level : {12, 15, 12, 8})
        e.i32(level);
    e.i32(15).dt(COleDateTime(2020, 1, 1, 12, 0, 0)).i32(0);
    // A null reference is two zero bytes and takes no index, so the program class below still gets
    // number 3.
    e.null(); // no locked program; model 16 has no USB tag
    e.i32(0).i32(0).i32(0).i32(0);
    e.count(1).newClass("CLedProgramObj"); // class 3, program object 4
    e.str(QStringLiteral("节目0")).i32(2).i32(1).i32(255).i32(0).i32(0);
    // The two dates are copied from the program and not pinned. The times are: 0.0 is midnight of
    // the zero day, 30 December 1899, and the end is the last second of that same day, so together
    // they span a whole day.
    e.dt(p->m_dtStartDate)
        .dt(p->m_dtEndDate)
        .dt(COleDateTime(0.0))
        .dt(COleDateTime(1899, 12, 30, 23, 59, 59));
    e.i32(0);
    for (int d = 0; d < 7; ++d)
        e.i32(1);
    e.i32(0);
    // Border: show, reserved 2, colour, tile length, reserved 1, kind, rows, speed, mode, direction, picture,
    // size.
    for (int v : {0, 0, 0x0000FF, 32, 0, 0, 0, 0, 0, 0, 0})
        e.i32(v);
    // An empty string still takes four bytes, FF FE FF 00.
    e.str("").i32(4);
    e.count(0); // no areas
    // The default screen: the fields of the default constructor, without an object tag.
    e.i32(0).i32(1).i32(16).i32(0).str("240305001021842").i32(0).str("");
    e.i32(480).i32(64).u32(0xB60C00DC);
    e.str("192.168.0.56").i32(5005).str("192.168.0.56").i32(5005);
    e.str("QV-GP000000").str("135XXXXXXX");
    e.i32(1).i32(0).i32(0).i32(0).i32(0);
    for (int v : {2, 1, 0, 0, 0, 0, 0, 0, 0, 16, 16, 0})
        e.i32(v);
    e.i32(0).i32(0).i32(0);
    // The default screen carries default-constructed times, unlike the screen of a new project,
    // whose timers were checked above for a valid status.
    for (int t = 0; t < 3; ++t)
        e.i32(0).dt(COleDateTime()).dt(COleDateTime());
    e.i32(1);
    for (int i = 0; i < 4; ++i)
        e.i32(0);
    for (int i = 0; i < 4; ++i)
        e.dt(COleDateTime());
    for (int i = 0; i < 4; ++i)
        e.i32(0);
    // Ends the default screen: fixed brightness, deadline, cluster flag, null lock, four integers
    // and an empty program list.
    e.i32(0).dt(COleDateTime()).i32(0).null().i32(0).i32(0).i32(0).i32(0).count(0);
    e.i32(0).i32(0).i32(0).i32(0); // the four counters

    // Compared as hex text so that a failure prints readable bytes.
    EXPECT_EQ(SaveToBytes(doc, home).toHex().toStdString(), e.bytes.toHex().toStdString());
}

// Saves, loads into a second document and saves again. Since the project is filled with values
// away from their defaults, a field the reader skips or resets makes the second file differ.
TEST(ProjectFile, RichProjectRoundTripsByteExact)
{
    TempHome home;
    QByteArray first;
    {
        CKorvelantisDoc doc;
        FillRichProject(doc);
        first = SaveToBytes(doc, home, "a.kvp");
    }
    CKorvelantisDoc doc;
    // Clears what FillRichProject left in the globals; otherwise the second save could match
    // without the counters ever being read.
    g_nProjectCounter1 = g_nTextFileCounter = g_nProjectCounter3 = g_nProjectCounter4 = 0;
    ASSERT_TRUE(doc.OnOpenDocument(home.filePath("a.kvp"))) << doc.GetLastError().toStdString();
    EXPECT_EQ(SaveToBytes(doc, home, "b.kvp"), first);

    // What the bytes carry comes back as objects.
    ASSERT_EQ(doc.m_listScreens.GetCount(), 3);
    // The list order is k5, classic, k6, as FillRichProject inserted them at the head and the
    // tail.
    const CLedScreenObj* k5 = doc.m_listScreens.GetAt(0);
    const CLedScreenObj* classic = doc.m_listScreens.GetAt(1);
    const CLedScreenObj* k6 = doc.m_listScreens.GetAt(2);
    EXPECT_EQ(k5->m_nCardSeries, 1);
    EXPECT_EQ(k5->m_strUsbTag, QStringLiteral("U盘标签"));
    EXPECT_EQ(classic->m_nMemorySize, 0x300000);
    EXPECT_TRUE(classic->m_strUsbTag.isEmpty()); // model 8 keeps no USB tag
    EXPECT_EQ(k6->m_nCardSeries, 2);
    ASSERT_NE(k5->m_pLockedProgram, nullptr);
    // Compares pointers: the lock must be the very program in the list, not an equal copy of it.
    EXPECT_EQ(k5->m_pLockedProgram, k5->m_programs.GetAt(1));
    EXPECT_EQ(k5->m_pLockedProgram->m_pScreen, k5);
    const CLedProgramObj* q = k6->m_programs.GetHead();
    ASSERT_EQ(q->m_areas.GetCount(), 10);
    const int expectedCodes[] = {AREA_DYNAMIC, AREA_NOISE, AREA_HUMIDITY, AREA_TEMPERATURE, AREA_TIME,
                                 AREA_DATE,    AREA_CLOCK, AREA_VIDEO,    AREA_PICTURE,     AREA_TEXT};
    // The codes run from the last area added to the first, because AddArea inserts at the head.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(q->m_areas.GetAt(i)->m_nTypeCode, expectedCodes[i]) << i;
    // The clock was the fourth of ten areas added, so it sits at index 10 - 4 = 6; the picture,
    // added second, sits at 8. The cast is not checked at run time, so these indexes must be
    // changed together with FillRichProject.
    const auto* clock = static_cast<const CLedClockObj*>(q->m_areas.GetAt(6));
    EXPECT_EQ(clock->m_nHourHandFill, 1);
    EXPECT_EQ(clock->m_nMinuteHandFill, 2);
    const auto* pic = static_cast<const CLedPicObj*>(q->m_areas.GetAt(8));
    ASSERT_EQ(pic->m_fileList.GetCount(), 2);
    EXPECT_EQ(pic->m_fileList.GetAt(0)->m_strPath, "/nonexistent/b.rtf");
    EXPECT_EQ(pic->m_fileList.GetAt(0)->m_nFileType, 2);
    EXPECT_EQ(g_nProjectCounter4, 0x7FFFFFFF);
    EXPECT_EQ(doc.m_screenDefault.m_nCardModel, 44);
}

TEST(ProjectFile, LockedProgramOutsideTheScreenIsDropped)
{
    TempHome home;
    CKorvelantisDoc doc;
    doc.OnNewDocument();
    const CLedScreenObj& s = *doc.m_listScreens.GetHead();
    ProjectBytes b;
    b.count(1).newClass("CLedScreenObj");
    // The locked reference brings a program that no list owns.
    ProjectBytes locked;
    // A complete program record stands where a null or a back reference would normally be, and its
    // area list is empty.
    locked.newClass("CLedProgramObj").programFields(*s.m_programs.GetHead()).count(0);
    // The program list that follows is empty, so the program just read belongs to no screen.
    b.screenFields(s, locked.bytes).count(0);
    ProjectBytes def;
    // The default screen with a null lock and no programs, then the four counters, completes the
    // file. The load can therefore succeed, and the lock is the one thing under test.
    def.screenFields(doc.m_screenDefault, QByteArray(2, '\0')).count(0).i32(0).i32(0).i32(0).i32(0);
    b.raw(def.bytes);
    WriteFile(home.filePath("x.kvp"), b.bytes);

    // The bytes had to be complete before this call, since s refers to a screen that the open
    // replaces. Opening succeeds: a stray lock costs the reference, not the project.
    ASSERT_TRUE(doc.OnOpenDocument(home.filePath("x.kvp"))) << doc.GetLastError().toStdString();
    ASSERT_EQ(doc.m_listScreens.GetCount(), 1);
    EXPECT_EQ(doc.m_listScreens.GetHead()->m_pLockedProgram, nullptr);
    EXPECT_TRUE(doc.m_listScreens.GetHead()->m_programs.IsEmpty());
}

namespace {

// One screen whose program list holds what `listBytes` says; the file ends properly after it.
QByteArray ProjectWithProgramList(const CKorvelantisDoc& doc, const QByteArray& listBytes)
{
    const CLedScreenObj& s = *doc.m_listScreens.GetHead();
    ProjectBytes b;
    b.count(1).newClass("CLedScreenObj").screenFields(s, QByteArray(2, '\0')).raw(listBytes);
    b.screenFields(doc.m_screenDefault, QByteArray(2, '\0')).count(0).i32(0).i32(0).i32(0).i32(0);
    return b.bytes;
}

// Calls Serialize directly, which writes the fields without a class tag; the caller puts newClass
// in front. The flush moves what the archive still buffers into the byte array before it is
// returned.
QByteArray StandaloneFields(CObject& obj)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    CArchive ar(&buffer, CArchive::store);
    obj.Serialize(ar);
    ar.Flush();
    return bytes;
}

} // namespace

TEST(ProjectFile, DamagedFilesFailCleanlyAndStayOnDisk)
{
    TempHome home;
    CKorvelantisDoc doc;
    doc.OnNewDocument();
    // This reference points into the document, so all the records built from it must be finished
    // before the first open below replaces the programs.
    const CLedProgramObj& program = *doc.m_listScreens.GetHead()->m_programs.GetHead();
    ProjectBytes programRecord;
    programRecord.programFields(program).count(0);
    CLedTextObj text("t", 1);
    const QByteArray textFields = StandaloneFields(text);
    CLedAreaObj bare("bare", 10, 10);

    QByteArray good = SaveToBytes(doc, home);
    QByteArray badSchema = good;
    // Two bytes of list count and two of the new-class tag come first, so index 4 is the low byte
    // of the schema, which turns from 0 to 1.
    badSchema[2 + 2] = 1; // the schema of the first class record
    QByteArray unknownClass = good;
    // The replacement has the same 13 letters, so the stored name length stays right and it is the
    // class lookup that fails.
    unknownClass.replace("CLedScreenObj", "CLedScreenObX");

    // The bytes are the whole content of one file, and the name labels its failures in the test
    // output.
    struct Case
    {
        const char* name;
        QByteArray bytes;
    };
    // In "program owned twice", index 4 is the program just written, so the list names it a second
    // time. Index 9 was never handed out. The huge counts promise items the file does not hold,
    // and the huge string claims 0x40000000 units, which is 2 GiB of text, right before the file
    // ends.
    const Case cases[] = {
        {"schema not 0", badSchema},
        {"unknown class", unknownClass},
        {"area where a program belongs",
         ProjectWithProgramList(doc, ProjectBytes().count(1).newClass("CLedTextObj").raw(textFields).bytes)},
        {"bare area in an area list", ProjectWithProgramList(doc, ProjectBytes()
                                                                      .count(1)
                                                                      .newClass("CLedProgramObj")
                                                                      .programFields(program)
                                                                      .count(1)
                                                                      .newClass("CLedAreaObj")
                                                                      .raw(StandaloneFields(bare))
                                                                      .bytes)},
        {"program owned twice",
         ProjectWithProgramList(
             doc,
             ProjectBytes().count(2).newClass("CLedProgramObj").raw(programRecord.bytes).backRef(4).bytes)},
        {"null in a list", ProjectWithProgramList(doc, ProjectBytes().count(1).null().bytes)},
        {"huge count", ProjectWithProgramList(doc, ProjectBytes().count(0x7FFFFFFF).bytes)},
        {"huge screen count", ProjectBytes().count(0xFFFFFFF0).bytes},
        {"back reference never read", ProjectWithProgramList(doc, ProjectBytes().count(1).backRef(9).bytes)},
        {"huge string", ProjectBytes()
                            .count(1)
                            .newClass("CLedScreenObj")
                            .i32(0)
                            .i32(1)
                            .i32(16)
                            .i32(0)
                            .u8(0xFF)
                            .u16(0xFFFE)
                            .u8(0xFF)
                            .u16(0xFFFF)
                            .u32(0x40000000)
                            .bytes},
    };
    const QString path = home.filePath("damaged.kvp");
    // One document serves all the cases, so each open also starts from the state that the previous
    // failure left behind.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(path, c.bytes);
        EXPECT_FALSE(doc.OnOpenDocument(path));
        EXPECT_FALSE(doc.GetLastError().isEmpty());
        // A failed open ends with a new project without a path: closing does not save over the file.
        ASSERT_EQ(doc.m_listScreens.GetCount(), 1);
        // The list in the damaged file must not show through: one program is what a new project
        // has.
        EXPECT_EQ(doc.m_listScreens.GetHead()->m_programs.GetCount(), 1);
        EXPECT_TRUE(doc.GetPathName().isEmpty());
        EXPECT_TRUE(doc.OnCloseDocument());
        // Compares the file after the close, so both the failed open and the close must have left
        // it as it was.
        EXPECT_EQ(ReadFile(path), c.bytes);
    }
    // The well-formed file still loads; closing it unchanged writes nothing, changed saves it.
    WriteFile(path, good);
    ASSERT_TRUE(doc.OnOpenDocument(path)) << doc.GetLastError().toStdString();
    // With the file gone, a save during the close would show by creating it again.
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_TRUE(doc.OnCloseDocument());
    EXPECT_FALSE(QFileInfo::exists(path));
    // The document is still usable after a close and keeps its path, so marking it as changed
    // makes the second close write the file.
    doc.SetModifiedFlag(true);
    EXPECT_TRUE(doc.OnCloseDocument());
    EXPECT_TRUE(QFileInfo::exists(path));
}

TEST(ProjectFile, EveryTruncationFails)
{
    TempHome home;
    QByteArray full;
    {
        CKorvelantisDoc doc;
        FillRichProject(doc);
        full = SaveToBytes(doc, home);
    }
    CKorvelantisDoc doc;
    // These marks are set after FillRichProject, which put 7 into the counter and saved it. If a
    // cut file were applied in part, the 55 or the 999 could be overwritten.
    g_nTextFileCounter = 55;
    doc.m_screenDefault.m_nWidth = 999;
    const QString path = home.filePath("cut.kvp");
    // Cutting anywhere leaves a file that must not load, and loads nothing of it.
    const int step = full.size() > 4000 ? 7 : 1;
    // Starts at 1 because an empty file is valid, and stops short of the full size. With a step of
    // 7 the cuts are 1, 8, 15 and so on, and at least two of them fall inside the last 16 bytes,
    // the four counters, where all the screens have already been read.
    for (int cut = 1; cut < full.size(); cut += step) {
        WriteFile(path, full.left(cut));
        // ASSERT ends the test at the first bad cut instead of reporting the same failure for all
        // the later ones.
        ASSERT_FALSE(doc.OnOpenDocument(path)) << "cut at " << cut;
        ASSERT_EQ(g_nTextFileCounter, 55) << "cut at " << cut;
        ASSERT_EQ(doc.m_screenDefault.m_nWidth, 999) << "cut at " << cut;
    }
    // An empty file is a project without screens; the counters stay.
    WriteFile(path, QByteArray());
    EXPECT_TRUE(doc.OnOpenDocument(path));
    // Unlike a failed open, which falls back to a new project with one screen, this leaves the
    // list empty.
    EXPECT_TRUE(doc.m_listScreens.IsEmpty());
    EXPECT_EQ(g_nTextFileCounter, 55);
}

// Border values outside their ranges must pass through load and save unchanged, and are limited at
// the moment a thickness is asked for.
TEST(ProjectFile, OutOfRangeBorderValuesAreKeptAndHeldWhereUsed)
{
    TempHome home;
    CKorvelantisDoc doc;
    doc.OnNewDocument();
    CLedProgramObj* p = doc.m_listScreens.GetHead()->m_programs.GetHead();
    p->m_border.m_nIndexSingle = 99;
    p->m_border.m_nIndexMulti = -4;
    p->m_border.m_nCustomSize = 1000;
    auto* area = new CLedTextObj("t", 1);
    area->m_border.m_nIndexSingle = 35;
    area->m_border.m_nKind = BORDER_CUSTOM;
    area->m_border.m_nCustomSize = -1;
    p->m_areas.AddHead(area);
    // Has to be taken before the open below, which replaces the contents of the same document; p
    // and area must not be used after that.
    const QByteArray saved = SaveToBytes(doc, home);
    ASSERT_TRUE(doc.OnOpenDocument(home.filePath("p.kvp")));
    const CLedProgramObj* q = doc.m_listScreens.GetHead()->m_programs.GetHead();
    EXPECT_EQ(q->m_border.m_nIndexSingle, 99);
    EXPECT_EQ(q->m_border.m_nIndexMulti, -4);
    EXPECT_EQ(q->m_border.m_nCustomSize, 1000);
    EXPECT_EQ(q->m_border.GetThickness(), 8); // the last single row
    const CLedAreaObj* a = q->m_areas.GetHead();
    EXPECT_EQ(a->m_border.m_nIndexSingle, 35);
    EXPECT_EQ(a->m_border.m_nCustomSize, -1);
    // The border is of the custom kind with a size of -1; the thickness in use is 4, while the
    // stored size stays -1.
    EXPECT_EQ(a->GetBorderThickness(), 4);
    // Asking for the thickness must not write the limited value back, or this second file would
    // differ.
    EXPECT_EQ(SaveToBytes(doc, home, "again.kvp"), saved);
}

TEST(ProjectFile, CloseSavesToTheProjectFileAndLoadsBack)
{
    TempHome home;
    CKorvelantisDoc doc;
    // The first start finds no project file: the open fails; the changed new project is
    // saved under the first free name, the project file's own.
    EXPECT_FALSE(doc.OnOpenDocument(ProjectFilePath()));
    // There is a screen to rename because the failed open left a new project with one screen in
    // it.
    doc.m_listScreens.GetHead()->m_strName = "kept";
    // Closing an unchanged document writes nothing, so the flag is needed for the file to appear.
    doc.SetModifiedFlag(true);
    ASSERT_TRUE(doc.OnCloseDocument()) << doc.GetLastError().toStdString();
    EXPECT_EQ(doc.GetPathName(), ProjectFilePath());
    CKorvelantisDoc again;
    ASSERT_TRUE(again.OnOpenDocument(ProjectFilePath()));
    EXPECT_EQ(again.m_listScreens.GetHead()->m_strName, "kept");
    EXPECT_EQ(again.FindScreenById(again.m_listScreens.GetHead()->GetScreenId()),
              again.m_listScreens.GetHead());
    // The loaded screen has the same stored fields but an id of its own, so the id of the first
    // document's screen finds nothing here. Ids must not be kept across a reload.
    EXPECT_EQ(again.FindScreenById(doc.m_listScreens.GetHead()->GetScreenId()), nullptr);

    // A new project never takes over an existing file: it goes to the next free name.
    const QByteArray first = ReadFile(ProjectFilePath());
    // The first round finds the project file's name taken and uses project2.kvp, which in turn
    // pushes the second round on to project3.kvp.
    for (const char* name : {"project2.kvp", "project3.kvp"}) {
        CKorvelantisDoc fresh;
        fresh.OnNewDocument();
        fresh.SetModifiedFlag(true);
        ASSERT_TRUE(fresh.OnCloseDocument()) << fresh.GetLastError().toStdString();
        EXPECT_EQ(QFileInfo(fresh.GetPathName()).fileName(), QString::fromLatin1(name));
    }
    // Neither of the two new projects may have written over the file saved first.
    EXPECT_EQ(ReadFile(ProjectFilePath()), first);
}
