// Every command through the serial transports to the simulated card: series 0 over
// CLedCom (classic protocol), series 1 and 2 over CLedThreeCom (packet protocol).
#include "CommFixture.h"

#include "comm/commands/LedGetFirewareVersionCmdObj.h"
#include "comm/commands/LedGetSDInfoCmdObj.h"
#include "comm/commands/LedLightCmdObj.h"
#include "comm/commands/LedLockProgramCmdObj.h"
#include "comm/commands/LedModifyIPCmdObj.h"
#include "comm/commands/LedPowerOnOffCmdObj.h"
#include "comm/commands/LedPowerOnOffTimingCmdObj.h"
#include "comm/commands/LedResetCmdObj.h"
#include "comm/commands/LedSetMACCmdObj.h"
#include "comm/commands/LedSetParaCmdObj.h"
#include "comm/commands/LedSetScanModeCmdObj.h"
#include "comm/commands/LedSetVoiceCmdObj.h"
#include "comm/commands/LedTimeLimitCmdObj.h"
#include "comm/commands/LedTimingCmdObj.h"
#include "comm/commands/LedUpdateFirewareCmdObj.h"
#include "comm/commands/LedZiKuCmdObj.h"
#include "comm/protocol/LedCommandCodes.h"
#include "comm/protocol/LedStatusCodes.h"
#include "platform/DataFolder.h"
#include "platform/IniFile.h"

#include <QFile>
#include <functional>

namespace {

using Kind = RecordingNotifier::Kind;

// One row of the command table. RunAll passes a fresh screen to make, runs the command it returns,
// and then hands the card's state, the command and the screen to check, because some results land
// on the card and others on the PC side.
struct E2ECase
{
    const char* name;
    bool classic; // runs on series 0
    bool packet;  // runs on series 1 and 2
    // Returns a command created with new; RunAll takes ownership. It may also change the screen
    // first, which is how settings without a constructor argument reach the command.
    std::function<CLedCmdObj*(CLedScreenObj*)> make;
    std::function<void(const SimCardState&, CLedCmdObj&, const CLedScreenObj&)> check;
};

// Neighbouring bytes differ and the sequence repeats only after 256 bytes, so a lost, doubled or
// swapped packet shows up in a comparison. It runs 3, 10, 17 and so on; byte 36 is 255 and byte 37
// wraps to 6.
QByteArray Pattern(int n)
{
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i)
        b[i] = char((i * 7 + 3) & 0xFF);
    return b;
}

class EndToEndTest : public CommTest
{
protected:
    void SetUp() override
    {
        // The base class installs its own timing, so it has to run before the timing with the
        // fixed clock is set below; in the other order the clock would be lost.
        CommTest::SetUp();
        CLedTiming t = FastTiming();
        // A fixed clock makes the time sent to the card, and the bytes of its data copy, the same
        // on every run.
        t.now = [] { return QDateTime(QDate(2024, 3, 17), QTime(10, 5, 9)); };
        SetLedTiming(t);
        m_firmware = m_home.filePath("fw.bin");
        QFile f(m_firmware);
        f.open(QIODevice::WriteOnly);
        f.write(Pattern(1300)); // several packets and a last short one
        f.close();
        m_library = m_home.filePath("ziku.bin");
        QFile l(m_library);
        l.open(QIODevice::WriteOnly);
        l.write(Pattern(3000)); // more than one classic block
        l.close();
        CLedZiKuCmdObj::SetLibraryPath(m_library);
    }
    void TearDown() override
    {
        // The library path is static and outlives the fixture, so it is put back for tests that
        // run later in the same process.
        CLedZiKuCmdObj::SetLibraryPath(QStringLiteral(":/ZIKU/197"));
        CommTest::TearDown();
    }

    std::vector<E2ECase> Cases();
    void RunAll(int model, int series);

    QString m_firmware;
    QString m_library;
};

// Builds the table anew on each call, after SetUp has created the files. Rows run in this order
// against one card, so what a row leaves behind is still there for the next: power off comes
// before power on, and each of the two checks therefore sees a change.
std::vector<E2ECase> EndToEndTest::Cases()
{
    // Being static, the array can be used in the MAC row's lambda without a capture and outlives
    // the command that receives its address.
    static const uint8_t mac[6] = {0x00, 0x30, 0x6C, 0x11, 0x22, 0x33};
    // A local copy lets the firmware row capture the path by value instead of capturing the
    // fixture.
    const QString firmware = m_firmware;
    return {
        {"clock", true, true,
         [](CLedScreenObj* s) { return new CLedTimingCmdObj(s, CMD_TIMING, 4318, 4319, 4320); },
         [](const SimCardState& st, CLedCmdObj&, const CLedScreenObj&) {
             // Date-times compare as instants, so the expected value must be in UTC like the
             // card's. The figures are those of the fixed local clock, with no zone shift applied.
             EXPECT_EQ(st.clock, QDateTime(QDate(2024, 3, 17), QTime(10, 5, 9), Qt::UTC));
             // 17 March 2024 is a Sunday, which counts as day 7 here, not 0.
             EXPECT_EQ(st.clockWeekday, 7);
         }},
        {"power off", true, true,
         [](CLedScreenObj* s) { return new CLedPowerOnOffCmdObj(s, CMD_POWER_ONOFF, 4351, 4352, 4353, 0); },
         [](const SimCardState& st, CLedCmdObj&, const CLedScreenObj&) { EXPECT_EQ(st.power, 0); }},
        {"power on", true, true,
         [](CLedScreenObj* s) { return new CLedPowerOnOffCmdObj(s, CMD_POWER_ONOFF, 4348, 4349, 4350, 1); },
         [](const SimCardState& st, CLedCmdObj&, const CLedScreenObj&) { EXPECT_EQ(st.power, 1); }},
        {"brightness", true, true,
         [](CLedScreenObj* s) {
             s->m_nBrightnessMode = 1;
             s->m_nBrightnessFixed = 9;
             return new CLedLightCmdObj(s, CMD_LIGHT, 4385, 4386, 4387);
         },
         [](const SimCardState& st, CLedCmdObj&, const CLedScreenObj&) {
             EXPECT_EQ(st.brightnessMode, 1);
             EXPECT_EQ(st.brightnessLevel, 9);
         }},
        {"power timetable", true, true,
         [](CLedScreenObj* s) {
             // Only entry 1 of the timetable is filled, and the card must receive exactly one
             // entry: unused ones are left out. The check looks at hours and minutes only, so the
             // date in these values does not matter.
             s->m_powerTimers[1] = {1, COleDateTime(2020, 1, 1, 7, 30, 0),
                                    COleDateTime(2020, 1, 1, 22, 15, 0)};
             return new CLedPowerOnOffTimingCmdObj(s, CMD_POWER_TIMING, 4382, 4383, 4384);
         },
         [](const SimCardState& st, CLedCmdObj&, const CLedScreenObj&) {
             ASSERT_EQ(st.powerTimetable.size(), 1);
             EXPECT_EQ(st.powerTimetable[0], QVector<int>({7, 30, 22, 15}));
         }},
        {"deadline", true, true,
         [](CLedScreenObj* s) {
             s->m_dtDeadline = COleDateTime(2030, 12, 31, 0, 0, 0);
             return new CLedTimeLimitCmdObj(s, CMD_TIME_LIMIT, 4389, 4392, 4393);
         },
         [](const SimCardState& st, CLedCmdObj&, const CLedScreenObj&) {
             EXPECT_EQ(st.deadline, QDate(2030, 12, 31));
         }},
        {"lock", true, true,
         [](CLedScreenObj* s) {
             return new CLedLockProgramCmdObj(s, 2, 1, CMD_LOCK_PROGRAM, 4394, 4395, 4396);
         },
         [](const SimCardState& st, CLedCmdObj&, const CLedScreenObj&) {
             EXPECT_EQ(st.lockFlag, 0xFF);
             EXPECT_EQ(st.lockProgram, 2);
         }},
        {"voice", true, true,
         [](CLedScreenObj* s) {
             return new CLedSetVoiceCmdObj(s, CMD_SET_VOICE, 4591, 4589, 4590, 3, 1, 1, 1);
         },
         [](const SimCardState& st, CLedCmdObj&, const CLedScreenObj&) {
             EXPECT_EQ(st.voice, QVector<int>({3, 1, 1, 1}));
         }},
        {"parameters", true, true,
         [](CLedScreenObj* s) { return new CLedSetParaCmdObj(s, CMD_SET_PARA, 4338, 4339, 4340); },
         [](const SimCardState& st, CLedCmdObj&, const CLedScreenObj& s) {
             // Width 128 and height 32 of the test screen, low byte first, open the block in both
             // protocols. Only the total length differs, 20 bytes for series 0 and 10 for the
             // others.
             EXPECT_EQ(Hex(st.parameters.left(5)), "80 00 20 00 02");
             EXPECT_EQ(st.parameters.size(), s.m_nCardSeries == 0 ? 20 : 10);
         }},
        {"scan mode", false, true,
         [](CLedScreenObj* s) {
             // Marks a single late entry, so that the check on byte 44 catches any shift in the
             // layout. Entry 31 at offset 44 puts 13 bytes ahead of entry 0 if the entries follow
             // one another.
             s->m_scanInfo.m_anScanRule[31] = 0x5A;
             return new CLedSetScanModeCmdObj(s, CMD_SET_SCAN_MODE, 28, 29, 30);
         },
         [](const SimCardState& st, CLedCmdObj&, const CLedScreenObj&) {
             // Must stop on a wrong size, since the next line reads a fixed offset within the 48
             // bytes.
             ASSERT_EQ(st.scanMode.size(), 48);
             EXPECT_EQ(uint8_t(st.scanMode.at(44)), 0x5A);
         }},
        {"reset", true, true,
         [](CLedScreenObj* s) { return new CLedResetCmdObj(s, CMD_RESET, 4354, 4355, 4356); },
         [](const SimCardState& st, CLedCmdObj&, const CLedScreenObj&) { EXPECT_EQ(st.resets, 1); }},
        {"MAC", true, true,
         [](CLedScreenObj* s) {
             // Series 0 has a command code of its own for this. MakeScreen sets only the card
             // model, so the series read here has to follow from it.
             return new CLedSetMACCmdObj(s, s->m_nCardSeries == 0 ? CMD_SET_MAC_CLASSIC : CMD_SET_MAC, 4513,
                                         4514, 4515, mac);
         },
         [](const SimCardState& st, CLedCmdObj&, const CLedScreenObj&) {
             EXPECT_EQ(Hex(st.mac), "00 30 6C 11 22 33");
         }},
        {"IP address", true, true,
         [](CLedScreenObj* s) {
             return new CLedModifyIPCmdObj(s, CMD_MODIFY_IP, 10, 0, 0, 20, 5005, 18, 19, 20);
         },
         [](const SimCardState& st, CLedCmdObj&, const CLedScreenObj&) {
             EXPECT_EQ(Hex(st.ip), "0A 00 00 14");
             EXPECT_EQ(st.ipPort, 5005);
         }},
        {"SD information", true, true,
         [](CLedScreenObj* s) { return new CLedGetSDInfoCmdObj(s, CMD_GET_SD_INFO, 4509, 4510, 4511); },
         [](const SimCardState&, CLedCmdObj&, const CLedScreenObj& s) {
             // The answer is written into the screen, so the screen is checked and not the card.
             // The value is the memory size that RunAll configures.
             EXPECT_EQ(s.m_nMemorySize, 0x123456);
         }},
        {"versions", true, true,
         [](CLedScreenObj* s) {
             return new CLedGetFirewareVersionCmdObj(s, CMD_GET_VERSION, 4529, 4530, 4531);
         },
         [](const SimCardState&, CLedCmdObj& c, const CLedScreenObj& s) {
             // The cast holds because make in this same row created the object; check sees only
             // the base class.
             auto& v = static_cast<CLedGetFirewareVersionCmdObj&>(c);
             EXPECT_EQ(v.m_strSoftVersion, QStringLiteral("软件版本:V2.05"));
             EXPECT_EQ(v.m_strHardVersion, s.m_nCardSeries == 0 ? QStringLiteral("硬件版本:V0.00")
                                                                : QStringLiteral("硬件版本:V1.03"));
         }},
        {"firmware", true, true,
         [firmware](CLedScreenObj* s) {
             return new CLedUpdateFirewareCmdObj(s, CMD_UPDATE_FIRMWARE, 4487, 4488, 4489, firmware);
         },
         [](const SimCardState& st, CLedCmdObj&, const CLedScreenObj& s) {
             // Over the packet protocol the first 7 bytes of the file are not part of the image
             // the card stores, so 1293 of 1300 bytes are expected. Series 0 stores the whole
             // file.
             EXPECT_EQ(st.firmware, Pattern(1300).mid(s.m_nCardSeries == 0 ? 0 : 7));
         }},
        {"boot loader", true, true,
         [](CLedScreenObj* s) {
             return new CLedUpdateFirewareCmdObj(s, CMD_UPDATE_BOOT, 4491, 4492, 4493, QString());
         },
         [](const SimCardState& st, CLedCmdObj&, const CLedScreenObj&) { EXPECT_EQ(st.bootRequests, 1); }},
        {"font library", true, true,
         [](CLedScreenObj* s) { return new CLedZiKuCmdObj(s, CMD_FONT_LIBRARY, 4345, 4346, 4347); },
         [](const SimCardState& st, CLedCmdObj&, const CLedScreenObj&) {
             // The library is longer than one classic block, so equality also proves that the
             // blocks were joined in order.
             EXPECT_EQ(st.fontLibrary, Pattern(3000));
         }},
    };
}

// Runs each row that applies to the series against one card, with a new screen for each row. The
// card lives through all rows, so counters such as resets and bootRequests equal 1 only while a
// single row raises them.
void EndToEndTest::RunAll(int model, int series)
{
    SimCardConfig cfg;
    cfg.address = 2;
    cfg.classicModel = model;
    // The type code the card reports is not always the model: model 16 answers with 17, while 41
    // answers with 41. Series 0 leaves it at 0 and is set up through classicModel.
    cfg.cardTypeCode = series == 0 ? 0 : model == 16 ? 17 : model;
    cfg.memorySize = 0x123456;
    auto card = NewCard(series, cfg);
    for (const E2ECase& c : Cases()) {
        if (series == 0 ? !c.classic : !c.packet)
            continue;
        SCOPED_TRACE(c.name);
        auto screen = MakeScreen(model, 2, card.port);
        // Declared after the screen, so the command is destroyed before the screen it points to.
        std::unique_ptr<CLedCmdObj> cmd(c.make(screen.get()));
        // The count carries over from earlier rows, so it is read before the run; the card must
        // then have accepted exactly one more command.
        const int accepted = card.card.AcceptedCount();
        // A failed command leaves RunAll at once, so the rows after it do not run.
        ASSERT_EQ(Run(*cmd), 1);
        EXPECT_EQ(card.card.AcceptedCount(), accepted + 1);
        EXPECT_EQ(screen->m_nSendState.load(), SEND_STATE_DONE);
        EXPECT_EQ(screen->GetStatus(), cmd->m_strOk);
        c.check(card.card.State(), *cmd, *screen);
    }
}

} // namespace

TEST_F(EndToEndTest, ClassicCommandsOverCLedCom)
{
    RunAll(5, 0);
}

TEST_F(EndToEndTest, PacketCommandsOnSeries1OverCLedThreeCom)
{
    RunAll(16, 1);
}

TEST_F(EndToEndTest, PacketCommandsOnSeries2OverCLedThreeCom)
{
    RunAll(41, 2);
}

// Pins down the full order of notifications for one classic command. Each call is turned into a
// line of text, so a mismatch prints as a readable list.
TEST_F(EndToEndTest, ClassicCommandNotifiesInOrderAndKeepsADataCopy)
{
    SimCardConfig cfg;
    cfg.address = 2;
    auto card = NewCard(0, cfg);
    auto screen = MakeScreen(5, 2, card.port);
    CLedTimingCmdObj cmd(screen.get(), CMD_TIMING, 4318, 4319, 4320);
    ASSERT_EQ(Run(cmd), 1);
    const int id = screen->GetScreenId();
    std::vector<std::string> seen;
    for (const auto& c : m_notifier.Calls()) {
        switch (c.kind) {
        case Kind::cmdStatus: seen.push_back("status " + c.text.toStdString()); break;
        case Kind::progress:
            // Screen id 0 marks the end of a transfer, not progress of a screen.
            seen.push_back(c.screenId == 0
                               ? "progress end"
                               : "progress " + std::to_string(c.count) + "/" + std::to_string(c.total));
            break;
        case Kind::sendLog: seen.push_back("log " + c.text.toStdString()); break;
        case Kind::statusCode: seen.push_back("code " + std::to_string(c.code)); break;
        default: break;
        }
        // Progress calls are left out because the closing one carries id 0 instead of the
        // screen's.
        if (c.kind != Kind::progress) {
            EXPECT_EQ(c.screenId, id);
        }
    }
    const std::vector<std::string> expected = {"status 等待发送中....",
                                               "status 正在生成数据....",
                                               "status 正在生成数据....",
                                               "status 连接控制卡....",
                                               "status 正在发送校时.... 10 Byte",
                                               "progress 0/10",
                                               "progress 10/10",
                                               "progress end",
                                               "status 发送校时成功",
                                               "log 发送校时成功"};
    EXPECT_EQ(seen, expected);
    // The payload was kept under the screen's name before it went out.
    QFile copy(CLedCmdObj::DataCopyFolder() + QStringLiteral("/屏1"));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    // The copy is the complete 10-byte frame: it starts with the card address 02 and ends with 94,
    // the XOR of the nine bytes before it. 17 03 07 24 are day, month, weekday and year, with
    // decimal digits written as hex.
    EXPECT_EQ(Hex(copy.readAll()), "02 A4 10 05 10 17 03 07 24 94");
}

TEST_F(EndToEndTest, PacketTransferReportsProgressPerPacket)
{
    SimCardConfig cfg;
    cfg.address = 2;
    auto card = NewCard(1, cfg);
    auto screen = MakeScreen(16, 2, card.port);
    CLedUpdateFirewareCmdObj cmd(screen.get(), CMD_UPDATE_FIRMWARE, 4487, 4488, 4489, m_firmware);
    ASSERT_EQ(Run(cmd), 1);
    std::vector<std::pair<int, int>> progress;
    // The closing call is recorded as -1, so it cannot be mistaken for a real count of 0.
    for (const auto& c : m_notifier.CallsOf(Kind::progress))
        progress.push_back({c.screenId == 0 ? -1 : c.count, c.total});
    // 1300 - 7 + 7 payload bytes: two whole packets, then a short one and the end packet;
    // the progress counts their bytes.
    const std::vector<std::pair<int, int>> expected = {
        {0, 1300}, {505, 1300}, {1010, 1300}, {1300, 1300}, {-1, 0}};
    EXPECT_EQ(progress, expected);
    const QStringList statuses = Statuses(screen->GetScreenId());
    EXPECT_EQ(statuses.last(), QStringLiteral("升级控制卡固件成功"));
    // The size is shown in whole KByte, rounded up: 1300 bytes are about 1.27 KByte and read as 2.
    EXPECT_TRUE(statuses.contains(QStringLiteral("正在升级控制卡固件.... 2 KByte")));
    auto ends = card.card.FramesFromPc(SimFrameKind::EndPacket);
    ASSERT_EQ(ends.size(), 1);
    // Data packets of 505, 505 and 290 bytes take numbers 0 to 2, and the end packet continues the
    // same numbering.
    EXPECT_EQ(ends[0].seq, 3);
}

TEST_F(EndToEndTest, TheFirmwareImageIsTakenWhenTheCommandIsMade)
{
    // The image is read on the creator's thread: a change to the file afterwards does not
    // reach the card.
    auto card = NewCard(1);
    auto screen = MakeScreen(16, 1, card.port);
    CLedUpdateFirewareCmdObj update(screen.get(), CMD_UPDATE_FIRMWARE, 4487, 4488, 4489, m_firmware);
    // With the file gone, a read during the run could not succeed, so a complete image on the card
    // must come from the command's own copy.
    QFile::remove(m_firmware);
    ASSERT_EQ(Run(update), 1);
    EXPECT_EQ(card.card.State().firmware, Pattern(1300).mid(7));
}
