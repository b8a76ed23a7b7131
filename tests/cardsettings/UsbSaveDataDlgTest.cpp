// The USB-drive export dialog and the USB card-type chooser: the card-type rules and the
// removable-drive test by tables, the dialogs driven on the offscreen platform, writing to a
// folder that the settings name as a removable drive.
#include "cardsettings/SettingsTestUtil.h"
#include "common/RecordingNotifier.h"
#include "common/TempHome.h"

#include "cardsettings/LedSaveDataDlg.h"
#include "cardsettings/LedUsbCardTypes.h"
#include "cardsettings/LedUsbDrives.h"
#include "cardsettings/UsbSelectCardTypeDlg.h"
#include "comm/commands/LedDataCmdObj.h"
#include "comm/protocol/LedCommandCodes.h"
#include "comm/transport/LedTiming.h"
#include "model/LedProgramObj.h"
#include "model/LedScreenObj.h"
#include "model/LedScreenObjList.h"
#include "model/LedTextObj.h"
#include "platform/DataFolder.h"
#include "platform/IniFile.h"
#include "platform/OleDateTime.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <unistd.h>

using settingstest::WaitFor;

namespace {

// Fixed so that two separate writes can be compared byte for byte: Save puts it into the dialog's
// clock, and the export test passes the same value to SaveToUsbDisk.
const COleDateTime kSaveTime(2024, 3, 17, 10, 5, 9);

// The area spans the full screen width from x 0, and the caller stacks areas through y and h. It
// reads the screen's card series and width, so both must be set before this is called.
void AddText(CLedScreenObj& screen, CLedProgramObj* program, const QString& text, int y, int h)
{
    auto* area = new CLedTextObj(QStringLiteral("文本"), screen.m_nCardSeries);
    program->m_areas.AddHead(area);
    area->m_pProgram = program;
    area->m_nX = 0;
    area->m_nY = y;
    area->m_nWidth = screen.m_nWidth;
    area->m_nHeight = h;
    area->m_bMultiLine = 1;
    area->m_nEffect = 1;
    area->m_strText = text;
}

// A screen of the model with two programs of text; the list owns it.
CLedScreenObj* AddScreen(CLedScreenObjList& list, const QString& name, int model, int width = 128,
                         int height = 32)
{
    // The unique_ptr keeps the screen owned while its programs are filled; release() gives it up
    // only at the call that puts it into the list.
    auto screen = std::make_unique<CLedScreenObj>(name, width, height);
    // Set before any text is added, because AddText hands the screen's card series to each area it
    // creates.
    screen->SetCardModel(model);
    screen->m_nColorType = 1;
    CLedProgramObj* first = screen->AddNewProgram();
    AddText(*screen, first, QStringLiteral("欢迎光临 Welcome"), 0, 16);
    // The 41-character phrase repeated 8 times gives 328 characters, far more than a 128 by 16
    // area can show at once, so the export has several pages to compile.
    AddText(*screen, first, QStringLiteral("滚动文字 LED scrolling text, page after page ").repeated(8), 16,
            16);
    CLedProgramObj* second = screen->AddNewProgram();
    AddText(*screen, second, QStringLiteral("第二个节目 ").repeated(20), 0, height);
    // Screens keep the order in which they were added, despite the method's name: the tree test
    // adds three and expects the numbers 1, 2 and 3 in call order.
    return list.AddHead(screen.release());
}

// A file that cannot be opened gives the same empty array as an empty file, so a caller comparing
// two results must also check that one of them is not empty.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Gives each test its own home, an empty folder that plays the USB drive, and a screen list that
// outlives the dialogs pointing at it, since those are locals of the test body. m_home is declared
// first, so it is constructed before the other members and destroyed after them.
class UsbDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CLedTiming t;
        // Takes out the pause between pieces so that exports finish quickly; the other timings
        // keep their defaults.
        t.usbPieceSleepMs = 0;
        SetLedTiming(t);
        ASSERT_TRUE(m_drive.isValid());
        SetDrives({m_drive.path()});
    }
    // The timing is shared by the whole process, so the defaults are put back for whatever test
    // runs next.
    void TearDown() override { SetLedTiming(CLedTiming{}); }

    // Replaces the whole setting rather than adding to it: two folders a and b are stored as
    // "a;b", and an empty list leaves no extra drive. Tests that open a dialog call it first, so
    // that the drive list already reflects it.
    static void SetDrives(const QStringList& folders)
    {
        WritePrivateProfileString("Usb", "ExtraDrives", folders.join(';'), DataPath("SysConfig.ini"));
    }
    // Opens the dialog on the list, picks the drive and the save time and presses "保存".
    static void Save(CLedSaveDataDlg& dlg, const QString& drive)
    {
        dlg.show();
        const int index = dlg.DriveCombo()->findData(drive);
        // A failed ASSERT leaves only this helper, not the calling test, which then goes on
        // without a save having been started and fails at its own checks.
        ASSERT_GE(index, 0) << drive.toStdString();
        dlg.DriveCombo()->setCurrentIndex(index);
        dlg.ClockEdit()->setDateTime(kSaveTime.ToQDateTime());
        // The click only starts the export. The writing goes on while the event loop runs, so
        // callers must wait for LastResult or IsBusy to change.
        dlg.SaveButton()->click();
    }

    TempHome m_home;
    RecordingNotifier m_notifier;
    QTemporaryDir m_drive;
    CLedScreenObjList m_list;
};

} // namespace

TEST(UsbCardTypes, UsbCapableModelsAndNames)
{
    // The rows sit on both sides of the range edges: in series 0, 5 and 7 pass while 4 and 8 fail,
    // and 10 passes again; in series 1, 18 and 23 pass while 17 and 24 fail. Series 2 accepts even
    // 99, so 61 is not its upper limit.
    struct
    {
        int model, series;
        bool usb;
    } cases[] = {{0, 0, false}, {4, 0, false},  {5, 0, true},   {7, 0, true},  {8, 0, false},
                 {10, 0, true}, {17, 1, false}, {18, 1, true},  {23, 1, true}, {24, 1, false},
                 {40, 2, true}, {61, 2, true},  {16, 1, false}, {99, 2, true}};
    for (const auto& c : cases)
        EXPECT_EQ(CLedUsbCardTypes::IsUsbCapable(c.model, c.series), c.usb) << c.model << "/" << c.series;
    EXPECT_EQ(CLedUsbCardTypes::Count(), 22);
    EXPECT_EQ(CLedUsbCardTypes::NameOfModel(21), "QV-k5U4");
    EXPECT_EQ(CLedUsbCardTypes::NameOfModel(61), "QV-k6N2");
    // A model outside the table yields an empty name, which SummaryLines relies on for its blank
    // card type.
    EXPECT_EQ(CLedUsbCardTypes::NameOfModel(16), "");
    // Every offered type is one the export accepts.
    for (int i = 0; i < CLedUsbCardTypes::Count(); ++i)
        EXPECT_TRUE(
            CLedUsbCardTypes::IsUsbCapable(CLedUsbCardTypes::At(i).nModel, CLedUsbCardTypes::At(i).nSeries));
}

// A fake sysfs: a USB stick that says it is fixed, an SD card marked removable, a SATA disk.
TEST(UsbDrives, RemovableOrBelowUsb)
{
    QTemporaryDir sys;
    const QString root = sys.path();
    // Builds one disk with one partition. Only the disk's folder gets a "removable" file, so the
    // answer for a partition has to come from the disk above it. Both files are closed when the
    // lambda returns, which flushes them before the checks read them.
    auto disk = [&](const QString& devicePath, const char* removable, const QString& partition) {
        const QString dir = root + "/devices/" + devicePath;
        QDir().mkpath(dir + "/" + partition);
        QFile r(dir + "/removable");
        r.open(QIODevice::WriteOnly);
        r.write(removable);
        QFile p(dir + "/" + partition + "/partition");
        p.open(QIODevice::WriteOnly);
        p.write("1\n");
        QDir().mkpath(root + "/class/block");
        const QString name = QFileInfo(dir).fileName();
        // The class/block entries are symbolic links, as in the real sysfs, so a device's bus can
        // be seen only by following the link to its full path.
        QFile::link(dir, root + "/class/block/" + name);
        QFile::link(dir + "/" + partition, root + "/class/block/" + partition);
    };
    // Its flag is 0, so only the "usb2" part of the path can make sdb count as removable. The next
    // disk is the reverse, with flag 1 and no USB in its path, and sda has neither.
    disk("pci0000:00/0000:00:14.0/usb2/2-1/2-1:1.0/host6/target6:0:0/6:0:0:0/block/sdb", "0\n", "sdb1");
    disk("platform/mmc0/mmc0:0001/block/mmcblk0", "1\n", "mmcblk0p1");
    disk("pci0000:00/0000:00:17.0/ata1/host0/target0:0:0/0:0:0:0/block/sda", "0\n", "sda1");
    // sdz1 has no entry in the fake tree and tmpfs is no device path, so both must give false. The
    // last row reaches sdb1 through "..", so the path has to be normalised before the lookup.
    struct
    {
        const char* device;
        bool removable;
    } cases[] = {{"/dev/sdb1", true},  {"/dev/sdb", true},        {"/dev/mmcblk0p1", true},
                 {"/dev/sda1", false}, {"/dev/sda", false},       {"/dev/sdz1", false},
                 {"tmpfs", false},     {"/dev/../dev/sdb1", true}};
    for (const auto& c : cases)
        EXPECT_EQ(CLedUsbDrives::IsRemovableDevice(QString::fromLatin1(c.device), root), c.removable)
            << c.device;
}

TEST_F(UsbDialogTest, ExtraDrivesAreListedWhenTheyExist)
{
    // The same folder is given with and without a trailing slash and must come out once; the
    // missing one is dropped.
    SetDrives({m_drive.path() + "/", m_drive.path() + "/missing", m_drive.path()});
    const QStringList drives = CLedUsbDrives::List();
    EXPECT_EQ(drives.count(m_drive.path()), 1);
    EXPECT_FALSE(drives.contains(m_drive.path() + "/missing"));
}

// "QV-k5U4" makes the screen model 21 of series 1, whose screens are at most 32 high; Cancel
// changes nothing.
TEST_F(UsbDialogTest, CardTypeChooserSetsModelSeriesAndClampsTheSize)
{
    // Each screen starts 64 high. Model 21 cuts that to 32, while 20 and 41 leave it alone. The
    // last row picks a type and then cancels, so it expects the starting model 0, series 0 and
    // height 64.
    struct
    {
        const char* name;
        int model, series, height;
        bool ok;
    } cases[] = {{"QV-k5U4", 21, 1, 32, true},
                 {"QV-k5U3", 20, 1, 64, true},
                 {"QV-k6V2", 41, 2, 64, true},
                 {"QV-k5U4", 0, 0, 64, false}};
    for (const auto& c : cases) {
        CLedScreenObj screen(QStringLiteral("屏"), 128, 64);
        screen.SetCardModel(0);
        CUsbSelectCardTypeDlg dlg(nullptr, &screen);
        dlg.m_nCaptionId = TextId::kUsbSelectCard;
        dlg.show();
        EXPECT_EQ(dlg.windowTitle(), LoadStr(TextId::kUsbSelectCard));
        ASSERT_EQ(dlg.TypeCombo()->count(), 22);
        // Model 0 is not USB-capable and so is not among the offered types; the chooser then
        // starts on the first entry.
        EXPECT_EQ(dlg.TypeCombo()->currentIndex(), 0);
        // findText returns -1 for an unknown name, which would clear the selection.
        dlg.TypeCombo()->setCurrentIndex(dlg.TypeCombo()->findText(QString::fromLatin1(c.name)));
        (c.ok ? dlg.OkButton() : dlg.CancelButton())->click();
        EXPECT_EQ(dlg.result(), c.ok ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_EQ(screen.m_nCardModel, c.model) << c.name;
        EXPECT_EQ(screen.m_nCardSeries, c.series) << c.name;
        EXPECT_EQ(screen.m_nHeight, c.height) << c.name;
        EXPECT_EQ(screen.m_nWidth, 128) << c.name;
    }
}

TEST_F(UsbDialogTest, SummaryLines)
{
    CLedScreenObj s(QStringLiteral("屏"), 128, 32);
    s.SetCardModel(21);
    s.m_nColorType = 1;
    s.m_nOePolarity = 1;
    s.m_nDataPolarity = 0;
    s.m_nModuleType = 5;
    s.m_nScanMode = 3; // no custom mode 3 in the scan-mode file
    s.m_nBrightnessMode = 1;
    s.m_nBrightnessFixed = 7;
    // Timers 0 and 2 are on and 1 stays off, so the last line must read valid, invalid, valid for
    // groups one to three.
    s.m_powerTimers[0].bEnabled = 1;
    s.m_powerTimers[2].bEnabled = 1;
    QStringList lines = CLedSaveDataDlg::SummaryTexts(s);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral("控制卡型号：QV-k5U4     屏型：双基色     屏宽：128     屏高：32     "
                                       "OE极性：高有效     数据极性：负极性     "));
    EXPECT_EQ(lines[1], QStringLiteral("自定义扫描：   NO"));
    EXPECT_EQ(lines[2], QStringLiteral("手动调亮   当前亮度等级：7"));
    EXPECT_EQ(lines[3], QStringLiteral("第一组：有效； 第二组：无效； 第三组：有效； "));

    // Timed brightness, a built-in scan, values outside their lists and a model outside the table.
    s.SetCardModel(16);
    s.m_nColorType = 0;
    // 7 matches no polarity text, so the label is expected with nothing after it instead of a
    // wrong name.
    s.m_nOePolarity = 7;
    s.m_nModuleType = 1;
    s.m_nScanMode = 0;
    // The fixed level is still 7 from above, but in timed mode it must no longer appear in the
    // line.
    s.m_nBrightnessMode = 0;
    lines = CLedSaveDataDlg::SummaryTexts(s);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("控制卡型号：     屏型：单色     ")))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("OE极性：     数据极性"))) << lines[0].toStdString();
    EXPECT_EQ(lines[1], QStringLiteral("1/8：   ") + LoadStr(TextId::kScanModeName1));
    EXPECT_EQ(lines[2], QStringLiteral("分时调亮"));
}

// Only USB-capable screens are listed, every screen is numbered, and the summary follows the
// selection.
TEST_F(UsbDialogTest, TreeListsUsbScreensAndSummaryFollowsSelection)
{
    // Model 0 cannot export to USB, so this screen takes number 1 but gets no tree item; the first
    // item is therefore screen number 2.
    CLedScreenObj* classic = AddScreen(m_list, QStringLiteral("经典屏"), 0);
    CLedScreenObj* k6 = AddScreen(m_list, QStringLiteral("六代屏"), 40);
    CLedScreenObj* u = AddScreen(m_list, QStringLiteral("U盘屏"), 5, 256, 16);
    CLedSaveDataDlg dlg;
    dlg.m_pScreenList = &m_list;
    // Called before show(), so the dialog opens with this screen selected although it is the last
    // in the list.
    dlg.PreselectScreen(u);
    dlg.show();
    EXPECT_EQ(classic->m_nScreenNo, 1);
    EXPECT_EQ(k6->m_nScreenNo, 2);
    EXPECT_EQ(u->m_nScreenNo, 3);
    ASSERT_EQ(dlg.ScreenTree()->topLevelItemCount(), 2);
    EXPECT_EQ(dlg.ScreenTree()->topLevelItem(0)->text(0), k6->m_strName);
    EXPECT_EQ(dlg.ScreenTree()->currentItem()->text(0), u->m_strName);
    EXPECT_TRUE(dlg.SummaryLabel(0)->text().contains(QStringLiteral("屏宽：256")));
    EXPECT_TRUE(dlg.SummaryLabel(0)->text().startsWith(QStringLiteral("控制卡型号：QV-U ")));
    // The labels are checked straight afterwards without running the event loop, so the summary
    // has to be updated within the selection change itself.
    dlg.ScreenTree()->setCurrentItem(dlg.ScreenTree()->topLevelItem(0));
    EXPECT_TRUE(dlg.SummaryLabel(0)->text().startsWith(QStringLiteral("控制卡型号：QV-k6V1 ")));
    EXPECT_TRUE(dlg.SummaryLabel(0)->text().contains(QStringLiteral("屏宽：128")));
    EXPECT_TRUE(dlg.DriveCombo()->findData(m_drive.path()) >= 0);
    dlg.reject();
}

// The file the dialog writes is byte for byte the one the data command writes, and its
// program data are what the screen compiles.
TEST_F(UsbDialogTest, ExportWritesTheCompiledDataFile)
{
    // One model from each card series, 0, 1 and 2, as each series writes its own file name.
    struct
    {
        int model;
        const char* fileName;
    } cases[] = {{5, "QVDATA"}, {21, "QV-K5DATA"}, {41, "QV-K6DATA"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fileName);
        // New folders for each row, so the check for exactly one file cannot see the output of an
        // earlier row.
        QTemporaryDir drive, reference;
        SetDrives({drive.path()});
        CLedScreenObjList list;
        CLedScreenObj* screen = AddScreen(list, QStringLiteral("屏"), c.model);
        CLedSaveDataDlg dlg;
        dlg.m_pScreenList = &list;
        Save(dlg, drive.path());
        // LastResult is -1 until an export ends, then 1 for success or 0 for failure.
        ASSERT_TRUE(WaitFor([&] { return dlg.LastResult() >= 0; }));
        EXPECT_EQ(dlg.LastResult(), 1);
        EXPECT_FALSE(dlg.IsBusy());
        EXPECT_EQ(QDir(drive.path()).entryList(QDir::Files), QStringList{QString::fromLatin1(c.fileName)});
        const QByteArray written = ReadAll(QDir(drive.path()).filePath(QString::fromLatin1(c.fileName)));
        EXPECT_TRUE(dlg.StatusLabel()->text().startsWith(LoadStr(TextId::kUsbSaved)))
            << dlg.StatusLabel()->text().toStdString();

        CLedDataCmdObj cmd(screen, CMD_DATA, TextId::kUsbSaving, TextId::kUsbSaved, TextId::kUsbSaveFailed);
        ASSERT_EQ(cmd.SaveToUsbDisk(reference.path(), kSaveTime, 1, 1), 1);
        const QByteArray expected = ReadAll(QDir(reference.path()).filePath(QString::fromLatin1(c.fileName)));
        ASSERT_FALSE(expected.isEmpty());
        EXPECT_TRUE(written == expected) << written.size() << " vs " << expected.size();

        // The tail is the compile's output: the first buffer (with its checksum on series 0),
        // then on packet cards the second buffer's length and bytes.
        CLedCardBuffer d1, d2;
        // Both buffers are given a two-byte start, 1 and the command code, before the programs are
        // encoded. The mid(2) calls and the "- 2" below take it off again, since only the bytes
        // after it are compared.
        d1.PutU8(1);
        d1.PutU8(CMD_DATA);
        d2.PutU8(1);
        d2.PutU8(CMD_DATA_PASS2);
        ASSERT_EQ(screen->CloneForCompile()->EncodePrograms(d1, d2), 0);
        QByteArray programs = d1.Data().mid(2);
        if (screen->m_nCardSeries != 0) {
            const qint64 n = d2.Size() - 2;
            // The length is four bytes, lowest first: n = 300 (0x12C) gives 2C 01 00 00. Starting
            // from a QByteArray makes each + append a byte; adding bare chars would sum them as
            // integers.
            programs += QByteArray(1, char(n & 0xFF)) + char((n >> 8) & 0xFF) + char((n >> 16) & 0xFF) +
                        char((n >> 24) & 0xFF) + d2.Data().mid(2);
            EXPECT_TRUE(written.endsWith(programs));
        } else {
            // On series 0 one more byte follows the programs, so it is cut off before the ends are
            // compared.
            EXPECT_TRUE(written.chopped(1).endsWith(programs));
        }
    }
}

// While the file is written the dialog stays: Cancel, Escape and the window's close button do
// nothing, and the tree and buttons are disabled. Progress shows.
TEST_F(UsbDialogTest, RefusesToCloseWhileWriting)
{
    CLedTiming t;
    // The long pause per piece keeps the export running while the test tries to close the dialog.
    // t starts from the defaults, so SetUp's zero pause no longer applies either.
    t.usbFilePieceSleepMs = 150;
    SetLedTiming(t);
    AddScreen(m_list, QStringLiteral("屏"), 18, 256, 64);
    CLedSaveDataDlg dlg;
    dlg.m_pScreenList = &m_list;
    Save(dlg, m_drive.path());
    ASSERT_TRUE(dlg.IsBusy());
    EXPECT_FALSE(dlg.CancelButton()->isEnabled());
    EXPECT_FALSE(dlg.SaveButton()->isEnabled());
    EXPECT_TRUE(dlg.ProgressBar()->isVisible());
    // reject() is the path that Cancel and Escape take, while close() sends a close event, so the
    // two calls test separate ways out.
    dlg.reject();
    dlg.close();
    QApplication::processEvents();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(dlg.IsBusy()) << "the pieces of the second buffer take longer than this";
    // A second press while saving starts nothing.
    dlg.SaveButton()->click();
    // Allows 60 seconds instead of the usual 15 because of the slowed pieces.
    ASSERT_TRUE(WaitFor([&] { return !dlg.IsBusy(); }, 60000));
    EXPECT_EQ(dlg.LastResult(), 1);
    EXPECT_FALSE(dlg.ProgressBar()->isVisible());
    EXPECT_TRUE(dlg.CancelButton()->isEnabled());
    // The refusal must end with the export: the same call that was ignored above now closes the
    // dialog.
    dlg.reject();
    EXPECT_FALSE(dlg.isVisible());
}

// A drive that refuses the file is reported as a failure, in the dialog and in a message.
TEST_F(UsbDialogTest, FailedWriteIsReported)
{
    // Root writes into a read-only folder anyway; /proc refuses new files to everyone.
    QString folder = m_drive.path();
    // Read and execute permission still let the folder be listed and entered, so it is offered as
    // a drive, but no file can be created in it.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (geteuid() == 0)
        folder = QStringLiteral("/proc");
    SetDrives({folder});
    AddScreen(m_list, QStringLiteral("屏"), 21);
    CLedSaveDataDlg dlg;
    dlg.m_pScreenList = &m_list;
    Save(dlg, folder);
    ASSERT_TRUE(WaitFor([&] { return dlg.LastResult() >= 0; }));
    EXPECT_EQ(dlg.LastResult(), 0);
    const QString message = settingstest::Answer(&dlg, QMessageBox::Ok);
    EXPECT_TRUE(message.startsWith(LoadStr(TextId::kUsbSaveFailed))) << message.toStdString();
    EXPECT_TRUE(dlg.StatusLabel()->text().startsWith(LoadStr(TextId::kUsbSaveFailed)));
    EXPECT_FALSE(dlg.StatusLabel()->text().contains(LoadStr(TextId::kUsbSaved)));
    // Hidden files are included so that a partly written file under a hidden name would be noticed
    // too.
    EXPECT_TRUE(QDir(m_drive.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    // Write permission is given back before QTemporaryDir removes the folder in its destructor.
    QFile::setPermissions(m_drive.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// No drive: the message says so and nothing is written.
TEST_F(UsbDialogTest, NoDriveSaysSo)
{
    SetDrives({});
    // The list also holds real removable drives, which an empty setting does not hide; with one
    // mounted, the "no drive" case cannot be reached.
    if (!CLedUsbDrives::List().isEmpty())
        GTEST_SKIP() << "this machine has a removable drive mounted";
    AddScreen(m_list, QStringLiteral("屏"), 21);
    CLedSaveDataDlg dlg;
    dlg.m_pScreenList = &m_list;
    dlg.show();
    // Pressed directly, because the Save helper insists on finding a drive to select.
    dlg.SaveButton()->click();
    EXPECT_EQ(settingstest::Answer(&dlg, QMessageBox::Ok), LoadStr(TextId::kUsbNoDrive));
    EXPECT_FALSE(dlg.IsBusy());
    EXPECT_EQ(dlg.LastResult(), -1);
}

// A program without areas is told before anything is written.
TEST_F(UsbDialogTest, EmptyProgramIsToldAndNothingWritten)
{
    CLedScreenObj* screen = AddScreen(m_list, QStringLiteral("空节目屏"), 21);
    // The two programs from AddScreen have text, so this third one shows that a single empty
    // program is enough to stop the export.
    screen->AddNewProgram();
    CLedSaveDataDlg dlg;
    dlg.m_pScreenList = &m_list;
    Save(dlg, m_drive.path());
    EXPECT_EQ(settingstest::Answer(&dlg, QMessageBox::Ok),
              LoadStr(TextId::kEmptyProgramsUnder).replace(QStringLiteral("%s"), screen->m_strName));
    EXPECT_FALSE(dlg.IsBusy());
    // Still -1 and not 0: the export was never started, which differs from one that started and
    // failed.
    EXPECT_EQ(dlg.LastResult(), -1);
    EXPECT_TRUE(QDir(m_drive.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}
