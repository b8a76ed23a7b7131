// Screens, programs, areas and play lists: construction, the operations that their
// callers rely on, the property grids of screens and programs, and the mends.
#include "common/TempHome.h"
#include "model/AreaPreviewWindow.h"
#include "model/KorvelantisDoc.h"
#include "model/LedClockObj.h"
#include "model/LedDateObj.h"
#include "model/LedDymanicObj.h"
#include "model/LedFileItem.h"
#include "model/LedPicObj.h"
#include "model/LedProgramObj.h"
#include "model/LedScreenObj.h"
#include "model/LedTextObj.h"
#include "model/LedTimeObj.h"
#include "model/LedVideoObj.h"
#include "model/ModelGlobals.h"
#include "model/PropertyGrid.h"
#include "platform/Archive.h"
#include "platform/StringTable.h"

#include <QBuffer>
#include <QFileInfo>
#include <climits>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Installs a lock-command hook for the lifetime of the object.
struct LockHook
{
    // Every command that reaches the hook is recorded in order, so a test can check both which
    // program was addressed and that no extra command was issued.
    std::vector<std::pair<int, int>> calls; // (program index, flag)
    // Returned for each command. Nonzero counts as success; a test sets 0 to make the command fail
    // and see that the lock state stays as it was.
    int result = 1;
    LockHook()
    {
        // The hook is static and its lambda keeps this object's address, so the object has to stay
        // in place while the hook is installed.
        CLedScreenObj::SetLockProgramHook([this](CLedScreenObj&, int index, int flag) {
            calls.emplace_back(index, flag);
            return result;
        });
    }
    // Without this, the next lock command in a later test would call into a destroyed object.
    ~LockHook() { CLedScreenObj::SetLockProgramHook(nullptr); }
};

// Puts the area at the head of the program's list, so the area added last is the first one
// visited. The geometry is written straight into the fields with no fitting to the screen, which
// lets a test use positions far outside it. Callers pass a newly allocated area and leave its
// deletion to the program.
void AddArea(CLedProgramObj* p, CLedAreaObj* area, int x, int y, int w, int h)
{
    area->m_nX = x;
    area->m_nY = y;
    area->m_nWidth = w;
    area->m_nHeight = h;
    p->m_areas.AddHead(area);
}

} // namespace

// The series is derived from the card model and must travel with it through constructors and
// copies: model 5 gives series 0, model 60 gives series 2, and a default screen starts in series
// 1.
TEST(Screen, ConstructorsAndCopiesKeepSeriesWithModel)
{
    CLedScreenObj s(QStringLiteral("s"), 320, 32);
    EXPECT_EQ(s.m_nColorType, 0);
    EXPECT_EQ(s.m_nOePolarity, 1);
    EXPECT_EQ(s.m_nModuleType, 2);
    EXPECT_EQ(s.m_nScanMode, 3);
    EXPECT_EQ(s.m_nBaudIndex, 2);
    EXPECT_EQ(s.m_anBrightnessLevel[3], 8);
    EXPECT_EQ(s.m_nBrightnessFixed, 15);
    EXPECT_EQ(s.GetStatus(), LoadStr(4310));

    CLedScreenObj classic(QStringLiteral("c"), 64, 32);
    classic.SetCardModel(5);
    classic.m_nDotClock = 6;
    EXPECT_EQ(classic.m_nCardSeries, 0);

    CLedScreenObj fromTemplate(QStringLiteral("t"), classic);
    EXPECT_EQ(fromTemplate.m_nCardModel, 5);
    EXPECT_EQ(fromTemplate.m_nCardSeries, 0);
    EXPECT_EQ(fromTemplate.m_nDotClock, 6);
    EXPECT_EQ(fromTemplate.m_nWidth, 64);
    // A screen made from a template takes over its settings but must get an identity of its own.
    EXPECT_NE(fromTemplate.GetScreenId(), classic.GetScreenId());

    CLedScreenObj target;
    // The default series has to differ from the one in classic, or the copy below would prove
    // nothing.
    ASSERT_EQ(target.m_nCardSeries, 1);
    target.CopySettingsFrom(classic);
    EXPECT_EQ(target.m_nCardSeries, 0);
    CLedScreenObj k6;
    k6.SetCardModel(60);
    target.CopyCardParams(k6);
    EXPECT_EQ(target.m_nCardModel, 60);
    EXPECT_EQ(target.m_nCardSeries, 2);
    target.CopyDisplaySettings(classic); // the model is not part of the display settings
    EXPECT_EQ(target.m_nCardSeries, 2);
    EXPECT_EQ(target.m_strName, "c");
}

TEST(Screen, ProgramsAndOverlaps)
{
    CLedScreenObj s(QStringLiteral("s"), 480, 64);
    // A screen with no programs at all counts as having an empty one.
    EXPECT_TRUE(s.HasEmptyProgram());
    for (int i = 0; i < 3; ++i)
        s.AddNewProgram();
    // Names count up from 0 while new programs go to the head, so the fourth program is number 3
    // in its name but has index 0.
    CLedProgramObj* newest = s.AddNewProgram();
    EXPECT_EQ(newest->m_strName, QStringLiteral("节目3"));
    EXPECT_EQ(s.GetProgramIndex(newest), 0);
    EXPECT_EQ(newest->m_pScreen, &s);
    CLedProgramObj stranger(QStringLiteral("x"));
    // A program that is not on the screen yields the program count, here 4, and not -1. Callers
    // have to compare with the count.
    EXPECT_EQ(s.GetProgramIndex(&stranger), 4);
    for (CLedProgramObj* p : s.m_programs)
        AddArea(p, new CLedTextObj("a", 1), 0, 0, 16, 16);
    EXPECT_FALSE(s.HasEmptyProgram());
    // One program without areas is enough to make the whole screen report an empty program.
    s.m_programs.GetTail()->m_areas.DeleteAll();
    EXPECT_TRUE(s.HasEmptyProgram());

    CLedProgramObj* p = s.m_programs.GetHead();
    p->m_areas.DeleteAll();
    EXPECT_FALSE(p->HasOverlappingAreas());
    // The text is rebuilt by each check and holds the program name even when nothing overlaps, so
    // only the return value tells whether there is a conflict.
    EXPECT_EQ(p->m_strOverlap, QStringLiteral("节目3:\t\n"));
    AddArea(p, new CLedClockObj("clock"), 0, 0, 32, 32);
    // The date covers x 10 to 158 and y 10 to 26, so it does cross the 32 by 32 clock. Only the
    // types of the two areas make this acceptable.
    AddArea(p, new CLedDateObj("date"), 10, 10, 148, 16);
    EXPECT_FALSE(p->HasOverlappingAreas()); // a clock and a date may overlap
    // This text covers x 20 to 84 and y 20 to 36 and so crosses both others. It sits at the head
    // of the list and is therefore named first, against the date and then the clock; the permitted
    // clock and date pair stays out of the report.
    AddArea(p, new CLedTextObj("text", 1), 20, 20, 64, 16);
    EXPECT_TRUE(p->HasOverlappingAreas());
    // Each overlapping pair is named once.
    EXPECT_EQ(p->m_strOverlap, QStringLiteral("节目3:\ttext\t<=>  date\ttext\t<=>  clock\t\n"));
    EXPECT_TRUE(s.FindOverlappingPrograms());
    // The other programs hold one area or none, so the screen's report equals the text of this
    // single program. Programs without a conflict add nothing, not even their name.
    EXPECT_EQ(s.m_strOverlapPrograms, p->m_strOverlap);

    // Loaded areas not yet fitted to the screen may reach past the int range and still overlap.
    CLedProgramObj* far = s.m_programs.GetTail();
    // The first area runs from INT_MAX - 10 to INT_MAX + 90, the second from INT_MAX - 5 to
    // INT_MAX + 95. If the right edges were added up as int, the sum would overflow and the
    // overlap could be missed.
    AddArea(far, new CLedTextObj("u", 1), INT_MAX - 10, 0, 100, 16);
    AddArea(far, new CLedTextObj("v", 1), INT_MAX - 5, 0, 100, 16);
    EXPECT_TRUE(far->HasOverlappingAreas());
}

TEST(Screen, LockingFollowsTheLastSuccessfulCommand)
{
    CLedScreenObj s(QStringLiteral("s"), 480, 64);
    // The later program goes to the head, so b has index 0 and a has index 1. That explains the
    // order of indexes in the recorded calls.
    CLedProgramObj* a = s.AddNewProgram();
    CLedProgramObj* b = s.AddNewProgram();
    // Without the communication layer's hook the command fails and nothing changes.
    a->ToggleLock();
    EXPECT_FALSE(a->m_bLocked);
    EXPECT_EQ(s.m_pLockedProgram, nullptr);

    LockHook hook;
    a->ToggleLock();
    // At most one program is locked at a time. Locking b releases a without a separate unlock
    // command, hence two recorded calls and not three.
    b->ToggleLock();
    EXPECT_FALSE(a->m_bLocked);
    EXPECT_TRUE(b->m_bLocked);
    EXPECT_EQ(s.m_pLockedProgram, b);
    EXPECT_EQ(hook.calls, (std::vector<std::pair<int, int>>{{1, 0}, {0, 0}}));
    // A refused unlock must leave both the flag and the screen's pointer alone, since the state
    // follows commands that succeeded.
    hook.result = 0;
    b->ToggleLock();
    EXPECT_TRUE(b->m_bLocked);
    EXPECT_EQ(s.m_pLockedProgram, b);
    // A failed transmission keeps the lock; a completed one clears it, without any toggle.
    s.OnDataSent(SEND_STATE_FAILED);
    EXPECT_TRUE(b->m_bLocked);
    s.OnDataSent(SEND_STATE_DONE);
    EXPECT_FALSE(b->m_bLocked);
}

TEST(Screen, UsbTagFitsItsField)
{
    struct Case
    {
        QString tag;
        // The full field size in bytes, terminator included.
        int size;
        QByteArray expected; // without the terminator
    };
    const QString han = QStringLiteral("中");
    // A double-byte character is kept whole or dropped. With 32 bytes there is room for 31 of
    // text: twenty Chinese characters are cut to 15, or 30 bytes, and a leading "A" makes that
    // exactly 31. In the field of 4, "AB" plus one such character would need 5 bytes with the
    // terminator, so the character goes. A field of 1 holds just the terminator.
    const Case cases[] = {
        {"ABC", 32, "ABC"},
        {QString(40, u'x'), 32, QByteArray(31, 'x')},
        {han.repeated(20), 32, QByteArray("\xD6\xD0").repeated(15)},
        {"A" + han.repeated(16), 32, "A" + QByteArray("\xD6\xD0").repeated(15)},
        {"AB" + han, 4, "AB"},
        {"", 32, ""},
        {"x", 1, ""},
    };
    for (const Case& c : cases) {
        CLedScreenObj s;
        s.m_strUsbTag = c.tag;
        char buffer[40];
        // The buffer is larger than the largest field, and the fill pattern makes a write beyond
        // the field visible.
        std::memset(buffer, 0x5A, sizeof buffer);
        // The returned length includes the terminator, so even an empty tag gives 1.
        const int n = s.GetUsbTagAnsi(buffer, c.size);
        EXPECT_EQ(n, c.expected.size() + 1) << c.tag.toStdString();
        EXPECT_EQ(QByteArray(buffer, n - 1), c.expected);
        EXPECT_EQ(buffer[n - 1], '\0');
        for (int i = c.size; i < int(sizeof buffer); ++i)
            ASSERT_EQ(buffer[i], 0x5A) << "written past the field";
    }
}

TEST(Screen, NewFileNames)
{
    TempHome home;
    CLedScreenObj s(QStringLiteral("s"), 480, 64);
    s.m_nScreenNo = 2;
    // The name joins the screen number and a running counter. The second call moves on to 1
    // although no file was written by the test in between, so callers should ask once per file and
    // keep the result.
    EXPECT_EQ(s.MakeAnimationFileName(), DocumentDir() + QStringLiteral("/动画2_0.qvf"));
    EXPECT_EQ(s.MakeAnimationFileName(), DocumentDir() + QStringLiteral("/动画2_1.qvf"));
    // This counter is global, so it is reset here to keep the expected name independent of tests
    // that ran earlier.
    g_nTextFileCounter = 0;
    s.m_nScreenNo = 1;
    EXPECT_EQ(CLedFileManageList::MakeNewFileName(2, &s), DocumentDir() + QStringLiteral("/文本1_0.rtf"));
    // One new text file name advances both the screen's counter and the global one.
    EXPECT_EQ(s.m_nTextFileCounter, 1);
    EXPECT_EQ(g_nTextFileCounter, 1);
}

TEST(DataFolder, TheDocumentFolderExistsForTheFileChoosersThatStartInIt)
{
    TempHome home; // a fresh data folder has no Document folder
    // The test does nothing else that could create the folder, so asking for its path has to do
    // it.
    EXPECT_TRUE(QFileInfo(DocumentDir()).isDir());
}

TEST(ScreenGrid, ReadOnlySummaryInRed)
{
    struct Case
    {
        int model, commMode;
        QString memory;
        int lastId;
        QString lastValue;
    };
    // The communication mode decides which row closes the list: network ends with 4041 and the
    // GPRS terminal with 4050, while the other two modes end with 4014, whose text also depends on
    // the mode.
    const Case cases[] = {
        {11, COMM_MODE_NETWORK, "2MByte", 4041, "192.168.0.56"},
        {0, COMM_MODE_GPRS_TERMINAL, "2048KByte", 4050, "135XXXXXXX"},
        {17, COMM_MODE_NET_SERVER, "64KByte", 4014, LoadStr(4520)},
        {16, COMM_MODE_UDP, "696KByte", 4014, ""},
    };
    for (const Case& c : cases) {
        CLedScreenObj s(QStringLiteral("屏"), 480, 64);
        s.SetCardModel(c.model);
        s.m_nCommMode = c.commMode;
        CPropertyGrid grid;
        s.FillPropertyGrid(&grid);
        ASSERT_EQ(grid.GetCategoryCount(), 1);
        CPropertyGridItem* category = grid.GetCategory(0);
        EXPECT_EQ(category->GetCaption(), QStringLiteral("屏"));
        EXPECT_EQ(grid.FindItem(4475)->GetValue(), c.memory);
        EXPECT_EQ(grid.FindItem(4013)->GetValue(), s.GetModelName());
        EXPECT_EQ(grid.FindItem(4025)->GetValue(), LoadStr(4032));
        CPropertyGridItem* last = category->GetChild(category->GetChildCount() - 1);
        EXPECT_EQ(last->GetID(), c.lastId);
        EXPECT_EQ(last->GetValue(), c.lastValue);
        for (int i = 0; i < category->GetChildCount(); ++i) {
            EXPECT_TRUE(category->GetChild(i)->IsReadOnly());
            // Colours are in COLORREF order, with red in the lowest byte.
            EXPECT_EQ(category->GetChild(i)->GetValueColor(), 0x0000FFu);
            // Read-only must also hold for calls from code: the item refuses the value and reports
            // it.
            EXPECT_FALSE(category->GetChild(i)->SetValue("edited"));
        }
    }
}

TEST(ProgramGrid, ItemsAndHandlers)
{
    CLedScreenObj s(QStringLiteral("s"), 480, 64);
    CLedProgramObj* p = s.AddNewProgram();
    CPropertyGrid grid;
    p->FillPropertyGrid(&grid);

    // Every play mode is offered, the default mode 2 included.
    CPropertyGridItem* mode = grid.FindItem(4070);
    ASSERT_NE(mode, nullptr);
    ASSERT_EQ(mode->GetOptions().size(), 3u);
    EXPECT_EQ(mode->GetValue(), LoadStr(4602));
    EXPECT_TRUE(grid.FindItem(4071)->IsHidden());
    EXPECT_TRUE(grid.FindItem(4072)->IsHidden());

    // Setting the value writes through to the program's field at once. The dependent rows change
    // only when the handler runs, which is why both calls are needed.
    ASSERT_TRUE(mode->SetValue(LoadStr(4601)));
    EXPECT_EQ(p->m_nPlayMode, 1);
    EXPECT_EQ(p->OnPropertyValueChanged(mode), 1);
    EXPECT_TRUE(grid.FindItem(4071)->IsHidden());
    EXPECT_FALSE(grid.FindItem(4072)->IsHidden());

    CPropertyGridItem* length = grid.FindItem(4073);
    // The play length is held within 1 to 65535. The handler corrects the field and writes the
    // corrected number back into the grid, so the user sees what was kept: 70000 becomes 65535,
    // and 0 and -3 become 1.
    for (auto [typed, kept] : {std::pair{"70000", 65535}, {"0", 1}, {"-3", 1}, {"300", 300}}) {
        ASSERT_TRUE(length->SetValue(typed));
        p->OnPropertyValueChanged(length);
        EXPECT_EQ(p->m_nPlayLength, kept) << typed;
        EXPECT_EQ(length->GetValue(), QString::number(kept));
    }

    EXPECT_TRUE(grid.FindItem(4076)->IsReadOnly());
    CPropertyGridItem* dateLimit = grid.FindItem(4075);
    // Switching on the date limit opens the two date rows only; row 4086 stays read-only.
    ASSERT_TRUE(dateLimit->SetValue("True"));
    p->OnPropertyValueChanged(dateLimit);
    EXPECT_FALSE(grid.FindItem(4076)->IsReadOnly());
    EXPECT_FALSE(grid.FindItem(4077)->IsReadOnly());
    EXPECT_TRUE(grid.FindItem(4086)->IsReadOnly());
    ASSERT_TRUE(grid.FindItem(4076)->SetValue("2031/02/03"));
    EXPECT_EQ(p->m_dtStartDate.GetYear(), 2031);
    EXPECT_EQ(p->m_dtStartDate.GetDay(), 3);
    // A date that does not exist in the calendar is refused instead of rolling over into March.
    EXPECT_FALSE(grid.FindItem(4076)->SetValue("2031/02/30"));
    EXPECT_EQ(grid.FindItem(4087)->GetValue(), "23:59:59");

    CPropertyGridItem* sunday = grid.FindItem(4084);
    ASSERT_TRUE(sunday->SetValue("False"));
    // Sunday is stored at index 6 of the weekday flags.
    EXPECT_EQ(p->m_bWeekdays[6], 0);

    CPropertyGridItem* lock = grid.FindItem(4088);
    EXPECT_EQ(lock->GetButtonText(), LoadStr(4088));
    // The button text has to mirror the real lock state, so it may change only after a successful
    // command.
    p->OnPropertyValueChanged(lock); // no hook: the command fails
    EXPECT_EQ(lock->GetButtonText(), LoadStr(4088));
    LockHook hook;
    p->OnPropertyValueChanged(lock);
    EXPECT_TRUE(p->m_bLocked);
    EXPECT_EQ(lock->GetButtonText(), LoadStr(4397));

    CPropertyGridItem* name = grid.FindItem(4011);
    ASSERT_TRUE(name->SetValue(QStringLiteral("早间")));
    EXPECT_EQ(p->m_strName, QStringLiteral("早间"));
    // This destroys the items, including the lock button that the program updated earlier. The
    // next toggle must not touch that old item.
    grid.ResetContent();
    p->ToggleLock(); // the grid item is gone: the flag still follows the command
    EXPECT_FALSE(p->m_bLocked);
}

namespace {

// Counts detachments and forgets its area when told to, so a test can see that a window is
// released before its area is destroyed. The drawing and playing calls do nothing.
struct FakeWindow : IAreaPreviewWindow
{
    CLedAreaObj* area = nullptr;
    int detached = 0;
    void DrawContent() override {}
    void RefreshContent() override {}
    void StartPlay(int) override {}
    void StopPlay(int) override {}
    void FitToContent() override {}
    void SetCurrentFile(CLedFileItem*) override {}
    void SyncAreaRect(bool) override {}
    void Invalidate() override {}
    QSize GetClientSize() const override { return {64, 16}; }
    void DetachArea() override
    {
        ++detached;
        area = nullptr;
    }
};

} // namespace

TEST(Program, DestructorDetachesPreviewWindowsFirst)
{
    // Declared ahead of both programs, so the windows outlive them and can still be inspected
    // after the destructor has run.
    FakeWindow text, pic;
    {
        CLedProgramObj program(QStringLiteral("p"));
        auto* a = new CLedTextObj("t", 1);
        auto* b = new CLedPicObj("p");
        b->AddFileItem("/nonexistent/x.bmp", nullptr, 0);
        program.m_areas.AddHead(a);
        program.m_areas.AddHead(b);
        text.area = a;
        pic.area = b;
        a->SetPreviewWindow(&text);
        b->SetPreviewWindow(&pic);
        // Setting the window on an area hands it on to the play-list items, so a second pointer to
        // the same window exists and must be cleared as well.
        EXPECT_EQ(b->m_fileList.GetAt(0)->m_pPreviewWnd, &pic);
    }
    EXPECT_EQ(text.detached, 1);
    // The window is known to both the area and its item, yet it must be told exactly once.
    EXPECT_EQ(pic.detached, 1);
    EXPECT_EQ(text.area, nullptr);

    // DetachPreviewWindows drops the windows of every area, play-list items included.
    CLedProgramObj program(QStringLiteral("q"));
    auto* b = new CLedPicObj("p");
    b->AddFileItem("/nonexistent/y.bmp", nullptr, 0);
    program.m_areas.AddHead(b);
    b->SetPreviewWindow(&pic);
    program.DetachPreviewWindows();
    EXPECT_EQ(b->m_pPreviewWnd, nullptr);
    EXPECT_EQ(b->m_fileList.GetAt(0)->m_pPreviewWnd, nullptr);
}

TEST(Areas, ConstructionDefaults)
{
    CLedTextObj text(QStringLiteral("文本1"), 0);
    EXPECT_EQ(text.m_strText, QStringLiteral("文本1"));
    // The second constructor argument selects the starting effect: 0 gives 3, and 1 gives 2 as
    // checked on the next line.
    EXPECT_EQ(text.m_nEffect, 3);
    EXPECT_EQ(CLedTextObj("t", 1).m_nEffect, 2);
    EXPECT_EQ(text.m_nWidth, 64);
    EXPECT_EQ(text.m_nHeight, 16);
    EXPECT_EQ(text.m_crDesign, 0xFA7B64u);
    // In a LOGFONT a negative height means character height rather than cell height, here 16
    // pixels to match the area.
    EXPECT_EQ(text.m_logFont.lf.lfHeight, -16);
    EXPECT_EQ(CLedClockObj("c").m_nWidth, 32);
    EXPECT_EQ(CLedClockObj("c").m_strBackText, LoadStr(4512));
    EXPECT_EQ(CLedDateObj("d").m_nWidth, 148);
    CLedTimeObj countdown("c");
    // The hour unit is joined from two string resources.
    EXPECT_EQ(countdown.m_strHourUnit, LoadStr(4716) + LoadStr(4717));
    EXPECT_EQ(countdown.GetUnitMask(), 0xF);
    countdown.m_bShowHours = 0;
    countdown.m_bShowMinutes = 0;
    // All four units give 0xF. With hours and minutes off, the two middle bits drop out and 0x9
    // remains.
    EXPECT_EQ(countdown.GetUnitMask(), 0x9);
    EXPECT_EQ(CLedVideoObj("v").m_nTypeCode, AREA_VIDEO);
    EXPECT_EQ(CLedDymanicObj("x").m_strText, "x");
}

TEST(PlayList, ItemNamesKindsAndEffects)
{
    CLedPicObj pic("p");
    QString name;
    // Names come back through the second argument and are numbered from 0 per kind. The second
    // picture is therefore number 1, the first text page is number 0, and the picture after it
    // continues with 2.
    pic.AddFileItem("/x/one.BMP", &name, 0);
    pic.AddFileItem("/x/two.jpg", &name, 0);
    EXPECT_EQ(name, QStringLiteral("图片1"));
    pic.AddFileItem("/x/page.rtf", &name, 2);
    EXPECT_EQ(name, QStringLiteral("文本0"));
    pic.AddFileItem("/x/three.Jpg", &name, 0);
    EXPECT_EQ(name, QStringLiteral("图片2"));
    EXPECT_EQ(pic.m_fileList.GetAt(1)->m_nVAlign, 2);
    pic.AddFileItem("/x/pic.png", &name, 0);
    EXPECT_EQ(name, QStringLiteral("图片3")); // PNG files are pictures
    EXPECT_EQ(pic.m_fileList.GetCount(), 5);

    CLedVideoObj video("v");
    EXPECT_NE(video.AddFileItem("/x/a.gif", &name, 1), nullptr);
    // A video area reports the path itself as the name instead of a numbered one.
    EXPECT_EQ(name, "/x/a.gif");
    EXPECT_EQ(video.m_fileList.GetAt(0)->m_nEffect, 2);
    EXPECT_EQ(video.m_fileList.GetAt(0)->m_nVAlign, 0);

    CLedTextObj text("t", 1);
    // A text area takes no files: the call returns null and leaves the list empty.
    EXPECT_EQ(text.AddFileItem("/x/a.bmp", &name, 0), nullptr);
    EXPECT_TRUE(text.m_fileList.IsEmpty());

    EXPECT_EQ(CLedFileItem("/x/a.bmp", nullptr, 0, 0).m_nEffect, 3);
    EXPECT_EQ(CLedFileItem("/x/a.bmp", nullptr, 2, 0).m_nEffect, 2);
    // The extension is matched without regard to case and taken from the file name alone. In
    // "dir.x/j" the dot belongs to the folder, so the kind is 0, as for a name with no extension.
    const std::pair<const char*, int> kinds[] = {{"a.BMP", 1}, {"b.Jpg", 1}, {"c.jpeg", 1}, {"d.png", 1},
                                                 {"noext", 0}, {"e.RTF", 2}, {"f.docx", 2}, {"g.grid", 3},
                                                 {"h.gif", 4}, {"i.qvf", 5}, {"dir.x/j", 0}};
    for (auto [path, kind] : kinds)
        EXPECT_EQ(CLedBitmapList::ClassifyFile(path), kind) << path;
}

TEST(PlayList, StoresTheFileTimeOfTheMomentOfSaving)
{
    TempHome home;
    const QString path = home.filePath("pic.bmp");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    CLedFileItem item(path, nullptr, 1, 0);
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        CArchive ar(&buffer, CArchive::store);
        item.Serialize(ar);
        ar.Flush();
    }
    // Saving refreshes the stored time in the item itself, as well as writing the archive.
    EXPECT_EQ(item.m_tmFile.GetTime(), QFileInfo(path).lastModified().toSecsSinceEpoch());
    // Rules out a match in which both sides are 0 because the file could not be read.
    EXPECT_GT(item.m_tmFile.GetTime(), 0);
    QFile::remove(path);
    // The time is read from disk on request, so a deleted file gives 0 and not the time stored
    // earlier.
    EXPECT_EQ(item.GetFileTime().GetTime(), 0);
}

namespace {

struct FakeWatcher : IAreaWatcher
{
    // Shared by all instances because the area owns its watcher and destroys it; the record, the
    // deletion included, must outlive the object.
    static inline std::vector<std::string> log;
    int waitsUntilStopped = 3;
    bool stopRequested = false;
    void Resume() override { log.push_back("resume"); }
    void Pause() override { log.push_back("pause"); }
    void RequestStop() override { stopRequested = true; }
    // Returns true once the watcher has stopped, here on the third call. It also checks the
    // protocol: a stop has to be requested first, and each wait needs a positive time limit.
    bool Wait(int msecs) override
    {
        EXPECT_GT(msecs, 0);
        EXPECT_TRUE(stopRequested);
        log.push_back("wait");
        return --waitsUntilStopped == 0;
    }
    ~FakeWatcher() override { log.push_back("deleted"); }
};

} // namespace

TEST(DynamicArea, WatcherIsStartedByLoadingAndStoppedCooperatively)
{
    CLedDymanicObj::SetWatcherFactory([](CLedDymanicObj*) { return std::make_unique<FakeWatcher>(); });
    FakeWatcher::log.clear();
    QByteArray bytes;
    {
        CLedDymanicObj area("d");
        // Writing the field directly only marks the setting for saving; it starts no watcher.
        area.m_bAutoUpdate = 1;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        CArchive ar(&buffer, CArchive::store);
        area.Serialize(ar);
        ar.Flush();
        EXPECT_EQ(area.GetWatcher(), nullptr); // a new area has none until automatic update is on
    }
    {
        CLedDymanicObj loaded;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        CArchive ar(&buffer, CArchive::load);
        // Loading finds automatic update switched on and so creates and resumes the watcher.
        loaded.Serialize(ar);
        EXPECT_NE(loaded.GetWatcher(), nullptr);
        EXPECT_EQ(loaded.m_nTypeCode, AREA_DYNAMIC);
        loaded.EnableAutoUpdate(0);
    }
    // Stopping pauses the watcher, requests the stop and keeps waiting until a wait succeeds.
    // Deletion comes last, so a watcher that is still running is never destroyed.
    EXPECT_EQ(FakeWatcher::log,
              (std::vector<std::string>{"resume", "pause", "wait", "wait", "wait", "deleted"}));
    // The factory is static and would otherwise carry over into later tests.
    CLedDymanicObj::SetWatcherFactory(nullptr);
}

TEST(DynamicArea, CompileCopyGetsNoWatcher)
{
    int made = 0;
    CLedDymanicObj::SetWatcherFactory([&made](CLedDymanicObj*) {
        ++made;
        return std::make_unique<FakeWatcher>();
    });
    CLedScreenObj screen(QStringLiteral("s"), 480, 64);
    auto* area = new CLedDymanicObj("d");
    area->m_bAutoUpdate = 1;
    screen.AddNewProgram()->m_areas.AddHead(area);
    std::unique_ptr<CLedScreenObj> clone = screen.CloneForCompile();
    ASSERT_NE(clone, nullptr);
    const auto* copy = static_cast<const CLedDymanicObj*>(clone->m_programs.GetHead()->m_areas.GetHead());
    // The copy keeps the setting, but making it must not start a second watcher for the same area.
    // The counter below confirms that the factory was not even called.
    EXPECT_EQ(copy->m_bAutoUpdate, 1);
    EXPECT_EQ(copy->GetWatcher(), nullptr);
    EXPECT_EQ(made, 0);
    CLedDymanicObj::SetWatcherFactory(nullptr);
}

TEST(Document, NewProject)
{
    TempHome home;
    CKorvelantisDoc doc;
    // Set beforehand so that the check below proves a new document clears it.
    doc.SetModifiedFlag(true);
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(doc.GetTitle(), "Project");
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(doc.GetPathName().isEmpty());
    ASSERT_EQ(doc.m_listScreens.GetCount(), 1);
    const CLedScreenObj* s = doc.m_listScreens.GetHead();
    EXPECT_EQ(s->m_strName, QStringLiteral("1-显示屏"));
    EXPECT_EQ(s->m_nScreenNo, 1);
    EXPECT_EQ(s->m_strTerminalId, "QV-GP000001");
    EXPECT_EQ(s->m_nWidth, 480);
    ASSERT_EQ(s->m_programs.GetCount(), 1);
    EXPECT_EQ(s->m_programs.GetHead()->m_strName, QStringLiteral("节目0"));
    // The next screen number goes into both the name and the terminal id, so the two stay in step.
    // The new screen goes to the head of the list, ahead of the first one.
    CLedScreenObj* second = doc.AddDefaultScreen();
    EXPECT_EQ(second->m_strName, QStringLiteral("2-显示屏"));
    EXPECT_EQ(second->m_strTerminalId, "QV-GP000002");
    EXPECT_EQ(doc.m_listScreens.GetHead(), second);
}
