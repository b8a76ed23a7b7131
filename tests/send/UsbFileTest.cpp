#include "SendFixture.h"

#include "comm/commands/LedDataCmdObj.h"
#include "comm/commands/LedUsbDataFile.h"
#include "comm/protocol/LedCommandCodes.h"
#include "comm/protocol/LedStatusCodes.h"
#include "comm/protocol/XorChecksum.h"
#include "comm/transport/LedSendMedia.h"
#include "model/LedProgramObj.h"
#include "model/LedTextObj.h"
#include "platform/DataFolder.h"
#include "platform/IniFile.h"
#include "platform/OleDateTime.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <csignal>
#include <sys/resource.h>

namespace {

// Sunday 2024-03-17 10:05:09.
const COleDateTime kSaveTime(2024, 3, 17, 10, 5, 9);

// Screen settings that make every field of the parameter blocks tell apart.
void SetParameters(CLedScreenObj& s)
{
    s.m_strUsbTag = QStringLiteral("一号屏");
    s.m_nRowOrder = 1;
    s.m_nDotClock = 2;
    s.m_nModuleType = 2;
    s.m_nScanMode = 3;
    s.m_nScanParam1 = 16;
    s.m_nScanParam3 = 5;
    s.m_bColorSwap = 1;
    s.m_nDataType = 0;
    s.m_nOePolarity = 1;
    s.m_nDataPolarity = 0;
    s.m_nDecoder138 = 1;
    s.m_nLineBlanking = 4;
    s.m_nCardVariant = 2;
    s.m_nBrightnessMode = 1;
    s.m_nBrightnessFixed = 15;
    for (tagPowerTimer& t : s.m_powerTimers)
        t.bEnabled = 0;
}

struct UsbCase
{
    const char* name;
    int model;
    int usbScreen;
    int setParams, timeSync;
    const char* fileName;
    const char* marker;
    const char* params; // hex of the tag field (series 0) and parameter block
};

void PrintTo(const UsbCase& v, std::ostream* os)
{
    *os << v.name;
}

class UsbFile : public SendTest, public ::testing::WithParamInterface<UsbCase>
{};

} // namespace

// The file's name, marker and layout, byte by byte; the program data are those the screen
// compiles.
TEST_P(UsbFile, Layout)
{
    const UsbCase c = GetParam();
    auto screen = TextScreen(c.model);
    SetParameters(*screen);
    screen->m_nScreenNo = 3;
    if (screen->m_nCardSeries == 2) {
        // By time of day, two of the four points; two power groups, one with an invalid off time.
        screen->m_nBrightnessMode = 0;
        int flags[4] = {1, 0, 1, 0};
        std::copy(flags, flags + 4, screen->m_abBrightnessPoint);
        screen->m_adtBrightnessTime[0] = COleDateTime(2000, 1, 1, 6, 30, 0);
        screen->m_anBrightnessLevel[0] = 5;
        screen->m_adtBrightnessTime[2] = COleDateTime(2000, 1, 1, 20, 15, 0);
        screen->m_anBrightnessLevel[2] = 10;
        screen->m_powerTimers[0] = {1, COleDateTime(2000, 1, 1, 7, 30, 0),
                                    COleDateTime(2000, 1, 1, 22, 45, 0)};
        screen->m_powerTimers[2] = {1, COleDateTime(2000, 1, 1, 8, 0, 0),
                                    COleDateTime(0.0, COleDateTime::invalid)};
    }
    if (screen->m_nCardSeries == 1) {
        WritePrivateProfileString("2", "4", "8,4,2,1,3", DataPath("ScanMode.ini"));
        QStringList rule;
        for (int i = 0; i < 31; ++i) // the 32nd value is missing
            rule << QString::number(i);
        WritePrivateProfileString("2", "ScanRule4", rule.join(','), DataPath("ScanMode.ini"));
    }
    WritePrivateProfileString("Screen_def", "Usb_Screen", QString::number(c.usbScreen),
                              DataPath("SysConfig.ini"));

    // The programs as the card gets them.
    CLedCardBuffer data1, data2;
    data1.PutU8(1);
    data1.PutU8(CMD_DATA);
    data2.PutU8(1);
    data2.PutU8(CMD_DATA_PASS2);
    ASSERT_EQ(screen->CloneForCompile()->EncodePrograms(data1, data2), 0);
    QByteArray programs = data1.Data().mid(2);
    if (screen->m_nCardSeries == 0) {
        programs.append(
            char(XorChecksum(reinterpret_cast<const uint8_t*>(programs.constData()), int(programs.size()))));
    } else {
        const uint32_t n = uint32_t(data2.Size() - 2);
        programs += QByteArray::fromRawData(reinterpret_cast<const char*>(&n), 4); // little-endian host
        programs += data2.Data().mid(2);
    }

    QTemporaryDir drive;
    CLedDataCmdObj cmd(screen.get(), CMD_DATA, 65008, 65009, 65010);
    if (screen->m_nCardSeries == 1) {
        // The screen itself keeps the scan rule the command read, not only the compile copy.
        EXPECT_EQ(screen->m_scanInfo.m_anScanValues[0], 8);
        EXPECT_EQ(screen->m_scanInfo.m_anScanRule[30], 30);
    }
    EXPECT_EQ(cmd.SaveToUsbDisk(drive.path(), kSaveTime, c.setParams, c.timeSync), 1);
    EXPECT_EQ(QDir(drive.path()).entryList(QDir::Files), QStringList{QString::fromLatin1(c.fileName)});
    QFile file(QDir(drive.path()).filePath(QString::fromLatin1(c.fileName)));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const QByteArray head = QByteArray(c.marker) + FromHex(c.params);
    EXPECT_EQ(Hex(bytes.left(head.size())), Hex(head));
    EXPECT_EQ(bytes.mid(head.size()), programs);
    // The size the drive holds: bytes below 1 KiB, else KiB rounded up.
    EXPECT_EQ(SendLogs(screen->GetScreenId()),
              QStringList{QStringLiteral("保存U盘数据成功 ") + CLedSendMedia::SizeText(bytes.size())});
}

INSTANTIATE_TEST_SUITE_P(
    Series, UsbFile,
    ::testing::Values(
        UsbCase{
            "Series0", 5, 0, 1, 1, "QVDATA", "KORVELANTIS2012-QV-U",
            "D2 BB BA C5 C6 C1 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
            "01 80 00 20 00 02 01 02 23 03 10 05 01 00 01 00 01 00 00 00 00 01 10 05 10 17 03 07 24"},
        UsbCase{
            "Series0ScreenNumber", 5, 1, 0, 0, "QVDATA-3", "KORVELANTIS2012-QV-U",
            "D2 BB BA C5 C6 C1 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
            "00 80 00 20 00 02 01 02 23 03 10 05 01 00 01 00 01 00 00 00 00 00 10 05 10 17 03 07 24"},
        UsbCase{
            "Series0VariantByte", 10, 0, 1, 1, "QVM2DATA", "KORVELANTIS2012-QV-M",
            "D2 BB BA C5 C6 C1 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
            "01 80 00 20 00 02 03 01 02 23 03 10 05 01 00 01 00 01 00 00 00 00 01 10 05 10 17 03 07 24"},
        UsbCase{
            "Series1", 18, 1, 1, 0, "QV-K5DATA", "QV-K5U",
            "00 00 00 00 01 00 80 00 20 00 02 01 00 01 02 04 01 00 01 05 23 "
            "08 04 02 01 03 "
            "00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 00 "
            "01 0F 00 10 05 10 17 03 24"},
        UsbCase{
            "Series2", 41, 0, 0, 1, "QV-K6DATA", "QV-K6V2",
            "00 00 00 00 00 01 80 00 20 00 02 01 00 01 02 04 01 00 01 05 23 "
            "10 10 10 10 01 "
            "10 10 10 10 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
            "00 02 06 1E 05 14 0F 0A 02 30 07 45 22 00 08 FF FF 10 05 10 17 03 24"}),
    [](const ::testing::TestParamInfo<UsbCase>& info) { return std::string(info.param.name); });

TEST(UsbDataFile, TimeBytesAndTag)
{
    EXPECT_EQ(Hex(CLedUsbDataFile::TimeBytes(kSaveTime, true)), "10 05 10 17 03 07 24");
    EXPECT_EQ(Hex(CLedUsbDataFile::TimeBytes(kSaveTime, false)), "10 05 10 17 03 24");
    EXPECT_EQ(Hex(CLedUsbDataFile::TimeBytes(COleDateTime(0.0, COleDateTime::invalid), true)),
              "00 FF FF FF FF FF FF");
    EXPECT_EQ(CLedUsbDataFile::Bcd(9), 0x09);
    EXPECT_EQ(CLedUsbDataFile::Bcd(100), 0xFF);

    // A tag longer than its field is cut at a character boundary and ends with a zero.
    CLedScreenObj screen(QStringLiteral("屏"), 64, 32);
    screen.m_strUsbTag = QString(20, QChar(u'屏'));
    const QByteArray field = CLedUsbDataFile::TagField(screen);
    ASSERT_EQ(field.size(), 32);
    EXPECT_EQ(field.left(30), QByteArray("\xC6\xC1").repeated(15));
    EXPECT_EQ(Hex(field.right(2)), "00 00");
}

// The pause after each piece of the second buffer is the card's: a card target takes it, a file
// on a drive has its own, none unless set.
TEST(UsbPiecePause, ByTarget)
{
    using Target = CLedUsbDataFile::Target;
    CLedTiming set;
    set.usbPieceSleepMs = 25;
    set.usbFilePieceSleepMs = 3;
    const struct
    {
        Target target;
        const CLedTiming timing;
        int ms;
    } cases[] = {{Target::File, CLedTiming{}, 0},
                 {Target::Card, CLedTiming{}, 10},
                 {Target::File, set, 3},
                 {Target::Card, set, 25}};
    for (const auto& c : cases)
        EXPECT_EQ(CLedUsbDataFile::PiecePauseMs(c.target, c.timing), c.ms) << int(c.target) << " " << c.ms;
}

using UsbSave = SendTest;

// The progress reports of a save: their counts, the closing report (total 0) left out.
static std::vector<int> ProgressCounts(const RecordingNotifier& notifier)
{
    std::vector<int> counts;
    for (const RecordingNotifier::Call& c : notifier.CallsOf(RecordingNotifier::Kind::progress))
        if (c.total > 0)
            counts.push_back(c.count);
    return counts;
}

// A file on a drive is written without the card's pause (here an hour a piece, which a save
// of several pieces would never outlast) and in longer pieces, and a card target gets the same
// bytes. Both count the progress up to the whole file.
TEST_F(UsbSave, FileTargetWritesWithoutTheCardsPause)
{
    CLedTiming t = LedTiming();
    t.usbPieceSleepMs = 3600 * 1000;
    SetLedTiming(t);
    auto screen = TextScreen(16, 480, 64);
    const ExpectedData expected = CompileExpected(*screen, 1);
    ASSERT_GT(expected.data2.Size() - 2, 3 * CLedUsbDataFile::kPieceLen);
    QTemporaryDir drive;
    m_notifier.Clear();
    CLedDataCmdObj cmd(screen.get(), CMD_DATA, 65008, 65009, 65010);
    ASSERT_EQ(cmd.SaveToUsbDisk(drive.path(), kSaveTime, 1, 1), 1);
    const QString name = CLedUsbDataFile::FileName(*screen, 0);
    QFile file(QDir(drive.path()).filePath(name));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    EXPECT_TRUE(written.endsWith(expected.data2.Data().mid(2)));
    const std::vector<int> fileCounts = ProgressCounts(m_notifier);

    t.usbPieceSleepMs = 1;
    SetLedTiming(t);
    m_notifier.Clear();
    QTemporaryDir card;
    CLedDataCmdObj toCard(screen.get(), CMD_DATA, 65008, 65009, 65010);
    ASSERT_EQ(toCard.SaveToUsbDisk(card.path(), kSaveTime, 1, 1, CLedUsbDataFile::Target::Card), 1);
    QFile cardFile(QDir(card.path()).filePath(name));
    ASSERT_TRUE(cardFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(cardFile.readAll(), written);
    const std::vector<int> cardCounts = ProgressCounts(m_notifier);

    for (const std::vector<int>& counts : {fileCounts, cardCounts}) {
        ASSERT_FALSE(counts.empty());
        EXPECT_TRUE(std::is_sorted(counts.begin(), counts.end()));
        EXPECT_EQ(counts.back(), written.size());
    }
    // The card's progress moves with every 2 KiB piece, the file's with every long one.
    const int pieces = int((expected.data2.Size() - 2) / CLedUsbDataFile::kPieceLen);
    EXPECT_GE(int(cardCounts.size()), pieces);
    EXPECT_LT(int(fileCounts.size()), pieces);
}

// Data the card cannot hold leave nothing on the drive, not even a temporary file.
TEST_F(UsbSave, TooLargeLeavesNoFile)
{
    auto classic = TextScreen(8);
    classic->m_nCardVariant = 1;
    classic->m_nMemorySize = 64;
    auto packet = TextScreen(17, 480, 64); // 128 KiB of card memory
    // The newest program holds one area as large as the screen.
    auto* text = static_cast<CLedTextObj*>(packet->m_programs.GetHead()->m_areas.GetHead());
    text->m_strText = QStringLiteral("超大数据").repeated(800);
    for (CLedScreenObj* screen : {classic.get(), packet.get()}) {
        QTemporaryDir drive;
        m_notifier.Clear();
        CLedDataCmdObj cmd(screen, CMD_DATA, 65008, 65009, 65010);
        EXPECT_EQ(cmd.SaveToUsbDisk(drive.path(), kSaveTime, 1, 1), 0) << screen->m_nCardModel;
        EXPECT_TRUE(QDir(drive.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
        EXPECT_EQ(m_notifier.StatusCodes(), std::vector<int>{LEDMSG_DATA_TOO_LARGE}) << screen->m_nCardModel;
        EXPECT_EQ(SendLogs(screen->GetScreenId()), QStringList{QStringLiteral("保存U盘数据失败")});
    }
}

// On series 0 the drive gets exactly what sending accepts: data at the card's limit are refused.
TEST_F(UsbSave, Series0LimitMatchesSending)
{
    auto screen = TextScreen(8);
    screen->m_nCardVariant = 1;
    screen->m_nMemorySize = 1 << 20;
    int size = 0;
    {
        CLedDataCmdObj probe(screen.get(), CMD_DATA, 65008, 65009, 65010);
        ASSERT_EQ(probe.BuildPayload(), 1);
        size = probe.Data1Len();
    }
    for (const int memory : {size, size + 1}) {
        screen->m_nMemorySize = memory;
        const int accepted = memory > size ? 1 : 0;
        CLedDataCmdObj send(screen.get(), CMD_DATA, 65008, 65009, 65010);
        EXPECT_EQ(send.BuildPayload(), accepted) << memory;
        QTemporaryDir drive;
        CLedDataCmdObj usb(screen.get(), CMD_DATA, 65008, 65009, 65010);
        EXPECT_EQ(usb.SaveToUsbDisk(drive.path(), kSaveTime, 1, 1), accepted) << memory;
        EXPECT_EQ(QDir(drive.path()).entryList(QDir::Files | QDir::Hidden).size(), accepted) << memory;
    }
}

// An empty program is refused before anything is compiled or written.
TEST_F(UsbSave, EmptyProgramIsRefused)
{
    auto screen = TextScreen(5);
    screen->AddNewProgram();
    QTemporaryDir drive;
    CLedDataCmdObj cmd(screen.get(), CMD_DATA, 65008, 65009, 65010);
    EXPECT_EQ(cmd.SaveToUsbDisk(drive.path(), kSaveTime, 0, 0), 0);
    EXPECT_TRUE(QDir(drive.path()).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(SendLogs(screen->GetScreenId()),
              (QStringList{QStringLiteral("屏1下的节目有的为空,请重新编辑后再发送!"),
                           QStringLiteral("保存U盘数据失败")}));
}

// A drive that fills up during the save (here: a file-size limit) is a failure, and the
// data file that was there stays as it was; nothing half-written is left beside it.
TEST_F(UsbSave, FullDriveIsAFailureAndKeepsTheOldFile)
{
    for (int model : {5, 16}) {
        SCOPED_TRACE(model);
        auto screen = TextScreen(model);
        QTemporaryDir drive;
        const QString name = CLedUsbDataFile::FileName(*screen, 0);
        QFile old(QDir(drive.path()).filePath(name));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old data");
        old.close();

        CLedDataCmdObj cmd(screen.get(), CMD_DATA, 65008, 65009, 65010);
        struct sigaction ignore = {}, before = {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGXFSZ, &ignore, &before);
        rlimit limit{}, saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        limit = saved;
        limit.rlim_cur = 600; // less than the data
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
        const int result = cmd.SaveToUsbDisk(drive.path(), kSaveTime, 0, 0);
        setrlimit(RLIMIT_FSIZE, &saved);
        sigaction(SIGXFSZ, &before, nullptr);

        EXPECT_EQ(result, 0);
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), QByteArray("old data"));
        EXPECT_EQ(QDir(drive.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
        EXPECT_EQ(SendLogs(screen->GetScreenId()).value(0), QStringLiteral("保存U盘数据失败"));
    }
}
