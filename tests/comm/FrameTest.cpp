// Golden bytes of the frames and payloads, checked without any channel.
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
#include "comm/protocol/LedClassicProtocol.h"
#include "comm/protocol/LedCommandCodes.h"
#include "comm/protocol/LedPacketProtocol.h"
#include "comm/protocol/XorChecksum.h"
#include "comm/transport/LedClassicMedia.h"
#include "comm/transport/LedPacketMedia.h"
#include "model/ScanModeFile.h"
#include "platform/DataFolder.h"
#include "platform/IniFile.h"
#include "sim/SimPacketEngine.h"

#include <QFile>
#include <deque>
#include <functional>

namespace {

// Returns the bytes with their XOR appended, so that the XOR of the whole result is 0. For example
// 01 AC becomes 01 AC AD.
QByteArray WithX(QByteArray b)
{
    b.append(char(XorChecksum(reinterpret_cast<const uint8_t*>(b.constData()), int(b.size()))));
    return b;
}

// Copies just the first m_nHeaderLen bytes of the header array, so what lies behind them stays out
// of the comparison. BuildHeader must have run before.
QByteArray Header(const CLedCmdObj& cmd)
{
    return QByteArray(reinterpret_cast<const char*>(cmd.m_abHeader), cmd.m_nHeaderLen);
}

} // namespace

TEST(XorChecksumTest, XorOfAllBytesAndZeroForNone)
{
    // The nine bytes are a time sync payload without its last byte; the result 0x97 is the byte
    // that ends the same payload in CommandPayloads below.
    const uint8_t bytes[] = {0x01, 0xA4, 0x10, 0x05, 0x10, 0x17, 0x03, 0x07, 0x24};
    EXPECT_EQ(XorChecksum(bytes, 9), 0x97);
    EXPECT_EQ(XorChecksum(bytes, 0), 0);
    // Every length and start offset around the eight-byte steps agrees with a byte-wise XOR.
    uint8_t data[64];
    // 37 is odd, so the 64 values are all different, and none of them is 0. Leaving out one byte,
    // or taking a neighbour for it, therefore changes the XOR.
    for (int i = 0; i < 64; ++i)
        data[i] = uint8_t(i * 37 + 11);
    for (int start = 0; start < 8; ++start) {
        // Runs along with the length: at the check it holds the XOR of the bytes from start up to,
        // but not including, start + length. For length 0 that is 0.
        uint8_t expected = 0;
        for (int length = 0; start + length <= 64; ++length) {
            EXPECT_EQ(XorChecksum(data + start, length), expected) << start << " " << length;
            // The next byte is added after the check, for the following round. At start + length
            // == 64 there is no next byte, and reading it would run past the array.
            if (start + length < 64)
                expected ^= data[start + length];
        }
    }
}

TEST(ClassicFrameTest, HeaderOfTheTimeSyncExampleAndModelFour)
{
    // In the expected header, width 128 and height 32 go low byte first as 80 00 and 20 00, colour
    // type 1 goes out as 2, and model 5 appears as its card code 8. The second 02 is no copy of
    // the command: A4 follows it.
    CLedScreenObj screen(QStringLiteral("s"), 128, 32);
    screen.SetCardModel(5);
    screen.m_nColorType = 1;
    screen.m_nScreenNo = 2;
    CLedCmdObj cmd(&screen, CMD_TIMING, 4318, 4319, 4320);
    cmd.BuildHeader();
    EXPECT_EQ(Hex(Header(cmd)), "02 02 A4 02 80 00 20 00 08 00 00 00");

    // Colour type 0 is chosen on purpose: with type 1 the byte would be 2 anyway, and the special
    // rule of model 4 would not show. The card code of model 4 is 10.
    screen.SetCardModel(4);
    screen.m_nColorType = 0;
    CLedCmdObj cmd4(&screen, CMD_TIMING, 4318, 4319, 4320);
    cmd4.BuildHeader();
    EXPECT_EQ(uint8_t(Header(cmd4).at(3)), 2) << "model 4 always says double colour";
    EXPECT_EQ(uint8_t(Header(cmd4).at(8)), 10);
}

TEST(ClassicFrameTest, AddressIsTheScreenNumberOnlyOnSerialLines)
{
    // The number 5 differs from the 1 that a network command must carry, so the two outcomes
    // cannot be mixed up. The address is settled when the command is constructed, which is why a
    // new command is made after each change of the mode.
    CLedScreenObj screen(QStringLiteral("s"), 64, 16);
    screen.m_nScreenNo = 5;
    screen.m_nCommMode = COMM_MODE_SERIAL;
    EXPECT_EQ(CLedCmdObj(&screen, CMD_RESET, 4354, 4355, 4356).m_nAddress, 5);
    screen.m_nCommMode = COMM_MODE_NETWORK;
    EXPECT_EQ(CLedCmdObj(&screen, CMD_RESET, 4354, 4355, 4356).m_nAddress, 1);
}

TEST(ClassicFrameTest, BasePayloadPrefixesBothBuffersOnlyForProgramData)
{
    TempHome home;
    CLedScreenObj screen(QStringLiteral("s"), 64, 16);
    screen.m_nScreenNo = 3;
    // Program data has two streams, told apart by their code: A8 starts the first buffer and B8
    // the second, both behind the screen number. Another command leaves the second buffer empty,
    // so its length there must be 0.
    CLedCmdObj data(&screen, CMD_DATA, 4315, 4316, 4317);
    ASSERT_EQ(data.BuildPayload(), 1);
    EXPECT_EQ(Hex(data.m_pData1.Data()), "03 A8");
    EXPECT_EQ(Hex(data.m_pData2.Data()), "03 B8");
    CLedCmdObj other(&screen, CMD_RESET, 4354, 4355, 4356);
    ASSERT_EQ(other.BuildPayload(), 1);
    EXPECT_EQ(other.Data2Len(), 0);
}

namespace {

// A classic channel that takes every block and acknowledges everything.
class LoopbackClassicMedia : public CLedClassicMedia
{
public:
    using CLedClassicMedia::CLedClassicMedia;
    // Length of each block in the order written; the contents are not kept.
    std::vector<int> writes;

protected:
    // Reports an open channel though there is no port behind it, so SendData can be tested without
    // a device.
    bool IsOpen() const override { return true; }
    int BlockLen() const override { return CLedClassicProtocol::kSerialBlockLen; }
    bool WriteBlock(const uint8_t*, int length) override
    {
        writes.push_back(length);
        return true;
    }
};

} // namespace

// The progress counts bytes: the whole payload is the range, and each block adds its length.
TEST(ClassicFrameTest, PayloadGoesInBlocksWithProgress)
{
    TempHome home;
    CLedScreenObj screen(QStringLiteral("s"), 64, 16);
    const int id = screen.GetScreenId();
    // The lengths sit around the block size of 2048: an exact multiple must not be followed by an
    // empty block, 2047 stays one short block, and 4100 leaves a rest of 4 bytes after two full
    // blocks.
    struct Case
    {
        int length;
        std::vector<int> writes;
        std::vector<std::vector<int>> progress; // {screen id, count, total}
    } cases[] = {
        {4096, {2048, 2048}, {{id, 0, 4096}, {id, 2048, 4096}, {id, 4096, 4096}}},
        {2047, {2047}, {{id, 0, 2047}, {id, 2047, 2047}}},
        {4100, {2048, 2048, 4}, {{id, 0, 4100}, {id, 2048, 4100}, {id, 4096, 4100}, {id, 4100, 4100}}},
    };
    for (const Case& c : cases) {
        // Made anew for each case, so that the progress of one payload does not mix with that of
        // the one before.
        RecordingNotifier notifier;
        CLedCmdObj cmd(&screen, CMD_FONT_LIBRARY, 4345, 4346, 4347);
        // The bytes go straight into the buffer without BuildPayload, so the payload length is
        // exactly that of the case, with no prefix or checksum added.
        cmd.m_pData1.PutBytes(QByteArray(c.length, 'x').constData(), c.length);
        LoopbackClassicMedia media(cmd.Link(), cmd.CancelToken(), cmd);
        ASSERT_EQ(media.SendData(), 1);
        EXPECT_EQ(media.writes, c.writes) << c.length;
        std::vector<std::vector<int>> progress;
        // The first expected entry has count 0 and the last has the full length, so a payload of n
        // blocks gives n + 1 calls.
        for (const auto& p : notifier.CallsOf(RecordingNotifier::Kind::progress))
            progress.push_back({p.screenId, p.count, p.total});
        EXPECT_EQ(progress, c.progress) << c.length;
    }
}

// Sizes in status texts: bytes below 1 KiB, KiB rounded up from there, in the words of the
// language in use.
TEST(SizeTextTest, BytesBelowOneKibibyteElseKibibytesRoundedUp)
{
    // The values lie on both sides of the limits: 1024 is exactly 1 KByte, while one byte more
    // already counts as 2. 7340032 is 7168 * 1024 and needs no rounding, and a negative size is
    // shown as 0.
    const std::pair<qint64, const char*> cases[] = {
        {0, "0 Byte"},     {678, "678 Byte"}, {1023, "1023 Byte"}, {1024, "1 KByte"},      {1025, "2 KByte"},
        {1300, "2 KByte"}, {2048, "2 KByte"}, {-5, "0 Byte"},      {7340032, "7168 KByte"}};
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(CLedSendMedia::SizeText(bytes), QString::fromLatin1(text)) << bytes;
}

TEST(PacketFrameTest, HandshakeAndShortPacketOfThePowerOnExample)
{
    // Bytes 2 and 3 of the handshake hold its own length, 0x0010 = 16. Behind the code D7 come the
    // command A2, the colour, the size and the card code 0x11 = 17; the final 01 is the XOR of the
    // 15 bytes before it.
    CLedScreenObj screen(QStringLiteral("s"), 128, 32);
    screen.SetCardModel(16); // series 1, wire code 17
    screen.m_nColorType = 1;
    screen.m_nScreenNo = 1;
    CLedPowerOnOffCmdObj cmd(&screen, CMD_POWER_ONOFF, 4348, 4349, 4350, 1);
    cmd.BuildHeader();
    EXPECT_EQ(Hex(Header(cmd)), "01 00 10 00 D7 00 01 D7 A2 02 80 00 20 00 11 01");
    ASSERT_EQ(cmd.BuildPayload(), 1);
    // The payload ends in its own XOR: 01 ^ A2 ^ 01 = A2. This is separate from the checksum of
    // the packet that carries it.
    const QByteArray& payload = cmd.m_pData1.Data();
    EXPECT_EQ(Hex(payload), "01 A2 01 A2");
    // The packet is 6 header bytes, 4 payload bytes and 1 checksum, hence the length 0x0B. As the
    // payload with its own XOR adds up to 0, the checksum A8 comes from the header alone: 01 ^ 0B
    // ^ A2.
    const QByteArray packet = CLedPacketProtocol::BuildDataPacket(
        1, 0, CMD_POWER_ONOFF, reinterpret_cast<const uint8_t*>(payload.constData()), int(payload.size()));
    EXPECT_EQ(Hex(packet), "01 00 0B 00 A2 00 01 A2 01 A2 A8");
    // An end packet is a header with no data: 6 bytes and the checksum make length 7. It carries
    // the code of the buffer it closes, here B8.
    EXPECT_EQ(Hex(CLedPacketProtocol::BuildEndPacket(1, 2, 0xB8)), Hex(WithX(Bytes({1, 2, 7, 0, 0xB8, 0}))));
}

TEST(PacketFrameTest, AnswerJudgement)
{
    // The two accepting states follow different rules: status 0 counts only with the right address
    // and the right sequence number, while status 1 is taken from any address and for any packet
    // in these cases.
    struct Case
    {
        const char* what;
        QByteArray answer;
        int seq;
        // 1 means accepted and 0 means the answer does not belong to this packet. A refusal comes
        // back as its own status byte, here 0xED.
        int expected;
    } cases[] = {
        {"status 0 from the address", SimPacketEngine::BuildAnswer(1, 4, 0xA8, 0), 4, 1},
        {"status 1 from another address", SimPacketEngine::BuildAnswer(9, 4, 0xA8, 1), 4, 1},
        {"status 0 from another address", SimPacketEngine::BuildAnswer(9, 4, 0xA8, 0), 4, 0},
        {"status 0 for another packet", SimPacketEngine::BuildAnswer(1, 3, 0xA8, 0), 4, 0},
        {"status 1 for another packet", SimPacketEngine::BuildAnswer(1, 3, 0xA8, 1), 4, 1},
        {"status 1 from elsewhere for another packet", SimPacketEngine::BuildAnswer(9, 200, 0xA8, 1), 4, 1},
        {"refusal", SimPacketEngine::BuildAnswer(1, 0, 0xD7, 0xED), 0, 0xED},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            CLedPacketProtocol::JudgeAnswer(reinterpret_cast<const uint8_t*>(c.answer.constData()), 1, c.seq),
            c.expected)
            << c.what;
    EXPECT_EQ(CLedPacketProtocol::RefusalStatusCode(0xE3, true), 18);
    EXPECT_EQ(CLedPacketProtocol::RefusalStatusCode(0xED, true), 19);
    // The flag matters for 0xEE: with it the refusal has a status text number, without it the
    // result is -1, meaning none.
    EXPECT_EQ(CLedPacketProtocol::RefusalStatusCode(0xEE, true), 25);
    EXPECT_EQ(CLedPacketProtocol::RefusalStatusCode(0xEE, false), -1);
}

namespace {

// A packet channel that answers every frame at once with an accepting answer carrying
// the frame's own sequence number, and keeps what was sent.
class LoopbackPacketMedia : public CLedPacketMedia
{
public:
    using CLedPacketMedia::CLedPacketMedia;
    std::vector<QByteArray> sent;

protected:
    bool IsOpen() const override { return true; }
    bool SendFrame(const QByteArray& frame) override
    {
        sent.push_back(frame);
        // Byte 1 of the frame is the sequence number and byte 4 the code. The answer comes from
        // address 1 with status 0, which is accepted only when the screen has number 1, so the
        // fixture below sets that number.
        m_answers.push_back(SimPacketEngine::BuildAnswer(1, uint8_t(frame.at(1)), uint8_t(frame.at(4)), 0));
        return true;
    }
    bool ReceiveAnswer(uint8_t* answer) override
    {
        // With nothing queued the call fails at once instead of waiting, so a sender that expects
        // one answer too many does not hang the test.
        if (m_answers.empty())
            return false;
        // Copies the whole answer without a length check; the caller's buffer must have room for
        // it.
        std::copy(m_answers.front().begin(), m_answers.front().end(), answer);
        m_answers.pop_front();
        return true;
    }
    // Answers are queued while a frame is being sent, so this has to happen before SendFrame.
    // Called between a frame and its ReceiveAnswer, it would throw that frame's answer away.
    void DiscardPending() override { m_answers.clear(); }

private:
    std::deque<QByteArray> m_answers;
};

// What the sequence tests compare of a packet, widened to int so that seq and code print as
// numbers.
struct PacketSummary
{
    int seq;
    int length;
    int code;
};

std::vector<PacketSummary> Summarise(const std::vector<QByteArray>& frames)
{
    std::vector<PacketSummary> out;
    for (const QByteArray& f : frames) {
        // A frame includes its checksum, so the XOR over all of it must be 0. Together with the
        // length field this is checked for each frame here, and the tests need not repeat it.
        EXPECT_EQ(XorChecksum(reinterpret_cast<const uint8_t*>(f.constData()), int(f.size())), 0);
        // The length field is low byte first and counts the whole frame, header and checksum
        // included: 00 02 stands for 512.
        EXPECT_EQ(int(uint8_t(f.at(2)) | uint8_t(f.at(3)) << 8), int(f.size()));
        out.push_back({uint8_t(f.at(1)), int(f.size()), uint8_t(f.at(4))});
    }
    return out;
}

class PacketSequenceTest : public ::testing::Test
{
protected:
    PacketSequenceTest() : screen(QStringLiteral("s"), 64, 16)
    {
        // Model 16 is a packet card.
        screen.SetCardModel(16);
        screen.m_nScreenNo = 1;
    }
    // Declared before the screen, so the temporary home exists when the screen is constructed and
    // is still there when it is destroyed.
    TempHome home;
    RecordingNotifier notifier;
    CLedScreenObj screen;
};

} // namespace

TEST_F(PacketSequenceTest, FirstBufferOfTwoWholePacketsEndsWithEndPacket)
{
    CLedCmdObj cmd(&screen, CMD_DATA, 4315, 4316, 4317);
    // 1010 is 2 * 505, and 505 data bytes with 6 header bytes and 1 checksum fill a packet of 512.
    // The data ends exactly on a packet border.
    cmd.m_pData1.PutBytes(QByteArray(1010, 'x').constData(), 1010);
    LoopbackPacketMedia media(cmd.Link(), cmd.CancelToken(), cmd);
    // Index 0 sends the first buffer and index 1 the second; the code in the packets follows it,
    // A8 or B8.
    ASSERT_EQ(media.SendPackets(0), 1);
    auto p = Summarise(media.sent);
    // Two data packets and the end packet. The end packet takes the next sequence number and must
    // not be skipped because the last data packet was full.
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0].seq, 0);
    EXPECT_EQ(p[0].length, 512);
    EXPECT_EQ(p[1].seq, 1);
    EXPECT_EQ(p[2].seq, 2);
    EXPECT_EQ(p[2].length, 7);
    EXPECT_EQ(p[2].code, 0xA8);
}

TEST_F(PacketSequenceTest, SecondBufferWithLastPacketAndEndPacket)
{
    CLedCmdObj cmd(&screen, CMD_DATA, 4315, 4316, 4317);
    // 600 bytes split into 505 and 95, so the second packet is 95 + 7 = 102 bytes long.
    cmd.m_pData2.PutBytes(QByteArray(600, 'y').constData(), 600);
    LoopbackPacketMedia media(cmd.Link(), cmd.CancelToken(), cmd);
    ASSERT_EQ(media.SendPackets(1), 1);
    auto p = Summarise(media.sent);
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0].seq, 0);
    EXPECT_EQ(p[0].code, 0xB8);
    EXPECT_EQ(p[0].length, 512);
    EXPECT_EQ(p[1].seq, 1);
    EXPECT_EQ(p[1].length, 102);
    EXPECT_EQ(p[2].seq, 2);
    EXPECT_EQ(p[2].length, 7);
    EXPECT_EQ(p[2].code, 0xB8);
}

TEST_F(PacketSequenceTest, SequenceNumberWrapsAfter255)
{
    CLedCmdObj cmd(&screen, CMD_DATA, 4315, 4316, 4317);
    // 300 full packets are enough to take the one-byte sequence number past 255 once.
    const QByteArray data(300 * 505, 'z');
    cmd.m_pData1.PutBytes(data.constData(), data.size());
    LoopbackPacketMedia media(cmd.Link(), cmd.CancelToken(), cmd);
    ASSERT_EQ(media.SendPackets(0), 1);
    auto p = Summarise(media.sent);
    ASSERT_EQ(p.size(), 301u);
    // The number restarts at 0 after 255. The end packet is frame 300, and 300 - 256 gives 44.
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(p[size_t(i)].seq, i % 256);
    EXPECT_EQ(p[300].seq, 44);
    EXPECT_EQ(p[300].length, 7);
}

// ------------------------------------------------------------------- payloads

namespace {

class PayloadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CLedTiming t = FastTiming();
        // Holds the clock still for the time sync case. 10:05:09 on Sunday 17 March 2024 gives 10
        // 05 10 17 03 07 24 in BCD: hour, minute, second, day, month, weekday, year. The second
        // goes out as 9 + 1, and as BCD that is 0x10 and not 0x0A.
        t.now = [] { return QDateTime(QDate(2024, 3, 17), QTime(10, 5, 9)); };
        SetLedTiming(t);
        classic.SetCardModel(5);
        classic.m_nScreenNo = 1;
        packet.SetCardModel(16);
        packet.m_nScreenNo = 1;
        // Both screens get the same settings, so their parameter payloads differ by card family
        // alone. Module type 2 and scan mode 3 share one byte in the classic payload, high nibble
        // first: 0x23.
        for (CLedScreenObj* s : {&classic, &packet}) {
            s->m_nColorType = 1;
            s->m_nOePolarity = 1;
            s->m_nDataPolarity = 0;
            s->m_nRowOrder = 2;
            s->m_nDotClock = 3;
            s->m_nLineBlanking = 1;
            s->m_bColorSwap = 1;
            s->m_nDataType = 0;
            s->m_nDecoder138 = 1;
            s->m_nModuleType = 2;
            s->m_nScanMode = 3;
            s->m_nScanParam1 = 16;
            s->m_nScanParam3 = 4;
            s->m_bCustomScan = 0;
        }
    }
    // The timing is global, so the stopped clock would stay in force for later tests if the
    // defaults were not put back.
    void TearDown() override { SetLedTiming(CLedTiming{}); }

    // Takes a temporary, so a case can construct its command in the call. The bytes are returned
    // by value, as the command and its buffer are gone once the expression ends. The second buffer
    // is not looked at.
    static QByteArray Payload(CLedCmdObj&& cmd)
    {
        EXPECT_EQ(cmd.BuildPayload(), 1);
        return cmd.m_pData1.Data();
    }

    TempHome home;
    RecordingNotifier notifier;
    CLedScreenObj classic{QStringLiteral("c"), 128, 32};
    CLedScreenObj packet{QStringLiteral("p"), 128, 32};
};

} // namespace

TEST_F(PayloadTest, CommandPayloads)
{
    const uint8_t mac[6] = {0x00, 0x30, 0x6C, 0x11, 0x22, 0x33};
    struct Case
    {
        const char* what;
        // Runs when the loop reaches the case and not when the table is set up. Settings made
        // inside stay on the screen for the cases after it, so the order of the table matters.
        std::function<QByteArray()> build;
        // Numbers of several bytes are low byte first: port 5005 is 0x138D and goes out as 8D 13.
        // WithX marks the payloads whose final XOR is worked out instead of written down.
        QByteArray expected;
    } cases[] = {
        {"time sync", [&] { return Payload(CLedTimingCmdObj(&classic, CMD_TIMING, 4318, 4319, 4320)); },
         Bytes({0x01, 0xA4, 0x10, 0x05, 0x10, 0x17, 0x03, 0x07, 0x24, 0x97})},
        {"power off",
         [&] { return Payload(CLedPowerOnOffCmdObj(&classic, CMD_POWER_ONOFF, 4351, 4352, 4353, 0)); },
         Bytes({0x01, 0xA2, 0x00, 0xA3})},
        {"reset", [&] { return Payload(CLedResetCmdObj(&classic, CMD_RESET, 4354, 4355, 4356)); },
         WithX(Bytes({0x01, 0xAC}))},
        {"lock of the third program",
         [&] { return Payload(CLedLockProgramCmdObj(&classic, 2, 1, CMD_LOCK_PROGRAM, 4394, 4395, 4396)); },
         WithX(Bytes({0x01, 0xA5, 0xFF, 0x02}))},
        {"unlock",
         [&] { return Payload(CLedLockProgramCmdObj(&classic, 0, 0, CMD_LOCK_PROGRAM, 4398, 4399, 4400)); },
         WithX(Bytes({0x01, 0xA5, 0x00, 0x00}))},
        {"deadline 2030-12-31",
         [&] {
             // The date is sent as BCD year, month and day, 30 12 31; the time of day plays no
             // part in the payload.
             classic.m_dtDeadline = COleDateTime(2030, 12, 31, 12, 0, 0);
             return Payload(CLedTimeLimitCmdObj(&classic, CMD_TIME_LIMIT, 4389, 4392, 4393));
         },
         WithX(Bytes({0x01, 0xA3, 0x30, 0x12, 0x31}))},
        {"invalid deadline",
         [&] {
             // A deadline that is no valid date becomes three FF bytes in place of the date.
             classic.m_dtDeadline = COleDateTime(0.0, COleDateTime::invalid);
             return Payload(CLedTimeLimitCmdObj(&classic, CMD_TIME_LIMIT, 4389, 4392, 4393));
         },
         WithX(Bytes({0x01, 0xA3, 0xFF, 0xFF, 0xFF}))},
        {"fixed brightness 15",
         [&] {
             // Mode 1 sends the level itself, in plain binary: 15 is 0x0F and not BCD 0x15.
             classic.m_nBrightnessMode = 1;
             classic.m_nBrightnessFixed = 15;
             return Payload(CLedLightCmdObj(&classic, CMD_LIGHT, 4385, 4386, 4387));
         },
         WithX(Bytes({0x01, 0xA6, 0x01, 0x0F}))},
        {"brightness by time of day",
         [&] {
             classic.m_nBrightnessMode = 0;
             // Points 1 and 3 are in use and 0 and 2 are not, so the payload must skip gaps: a
             // count of 2, then hour, minute and level of each used point in plain binary.
             int used[4] = {0, 1, 0, 1};
             for (int i = 0; i < 4; ++i)
                 classic.m_abBrightnessPoint[i] = used[i];
             classic.m_adtBrightnessTime[1] = COleDateTime(2007, 3, 4, 6, 0, 0);
             classic.m_anBrightnessLevel[1] = 12;
             classic.m_adtBrightnessTime[3] = COleDateTime(2007, 3, 4, 19, 30, 0);
             classic.m_anBrightnessLevel[3] = 8;
             return Payload(CLedLightCmdObj(&classic, CMD_LIGHT, 4385, 4386, 4387));
         },
         WithX(Bytes({0x01, 0xA6, 0x00, 0x02, 6, 0, 12, 19, 30, 8}))},
        {"power timetable",
         [&] {
             // Times go out in BCD with the minute before the hour: 7:30 is 30 07 and 22:15 is 15
             // 22.
             classic.m_powerTimers[0] = {1, COleDateTime(2020, 1, 1, 7, 30, 0),
                                         COleDateTime(2020, 1, 1, 22, 15, 0)};
             // Switched off by its first field, so it is neither counted nor sent although both of
             // its times are valid.
             classic.m_powerTimers[1] = {0, COleDateTime(2020, 1, 1, 1, 1, 0),
                                         COleDateTime(2020, 1, 1, 2, 2, 0)};
             // The entry still counts when one of its times is invalid; that time is sent as FF
             // FF.
             classic.m_powerTimers[2] = {1, COleDateTime(2020, 1, 1, 6, 5, 0),
                                         COleDateTime(0.0, COleDateTime::invalid)};
             return Payload(CLedPowerOnOffTimingCmdObj(&classic, CMD_POWER_TIMING, 4382, 4383, 4384));
         },
         WithX(Bytes({0x01, 0xA1, 2, 0x30, 0x07, 0x15, 0x22, 0x05, 0x06, 0xFF, 0xFF}))},
        {"parameters, classic model 5",
         [&] { return Payload(CLedSetParaCmdObj(&classic, CMD_SET_PARA, 4338, 4339, 4340)); },
         WithX(Bytes({0x01, 0xA0, 0x80, 0x00, 0x20, 0x00, 0x02, 2,    3, 0x23, 3,
                      16,   4,    1,    0,    1,    0,    1,    0x23, 0, 0,    0}))},
        {"parameters, classic model 8 adds the variant byte",
         [&] {
             classic.SetCardModel(8);
             classic.m_nCardVariant = 1;
             QByteArray p = Payload(CLedSetParaCmdObj(&classic, CMD_SET_PARA, 4338, 4339, 4340));
             // Back to model 5, since later cases of the table use the same screen.
             classic.SetCardModel(5);
             return p.mid(6, 2);
         },
         Bytes({0x02, 0x02})},
        {"parameters, packet card",
         [&] { return Payload(CLedSetParaCmdObj(&packet, CMD_SET_PARA, 4338, 4339, 4340)); },
         Bytes({0x01, 0xA0, 0x80, 0x00, 0x20, 0x00, 0x02, 1, 0, 0, 0, 0})},
        {"MAC to a packet card",
         [&] { return Payload(CLedSetMACCmdObj(&packet, CMD_SET_MAC, 4513, 4514, 4515, mac)); },
         Bytes({0x00, 0x30, 0x6C, 0x11, 0x22, 0x33})},
        {"MAC to a classic card",
         [&] { return Payload(CLedSetMACCmdObj(&classic, CMD_SET_MAC_CLASSIC, 4513, 4514, 4515, mac)); },
         WithX(Bytes({0x01, 0xF2, 6, 0x00, 0x30, 0x6C, 0x11, 0x22, 0x33}))},
        {"IP 10.0.0.20 port 5005",
         [&] { return Payload(CLedModifyIPCmdObj(&classic, CMD_MODIFY_IP, 10, 0, 0, 20, 5005, 18, 19, 20)); },
         Bytes({0x0A, 0x00, 0x00, 0x14, 0x8D, 0x13, 0x00, 0x00})},
        {"version query",
         [&] { return Payload(CLedGetFirewareVersionCmdObj(&packet, CMD_GET_VERSION, 4529, 4530, 4531)); },
         Bytes({0x01, 0xB1})},
        {"SD information",
         [&] { return Payload(CLedGetSDInfoCmdObj(&packet, CMD_GET_SD_INFO, 4509, 4510, 4511)); },
         WithX(Bytes({0x01, 0xB0}))},
        {"boot loader",
         [&] {
             // The boot loader command needs no file: with an empty path the payload is still
             // built and holds just the command.
             return Payload(CLedUpdateFirewareCmdObj(&packet, CMD_UPDATE_BOOT, 4491, 4492, 4493, QString()));
         },
         WithX(Bytes({0x01, 0xAE}))},
        {"voice settings",
         // Type, speed, volume, tone: the volume (lance) goes before the tone (power).
         [&] { return Payload(CLedSetVoiceCmdObj(&classic, CMD_SET_VOICE, 4591, 4589, 4590, 2, 3, 4, 5)); },
         WithX(Bytes({0x01, 0xF7, 2, 3, 5, 4}))},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Hex(c.build()), Hex(c.expected)) << c.what;
}

TEST_F(PayloadTest, ScanModeCarriesFiftyBytes)
{
    // Values and rule are numbered from 0, so a byte shows its own index and a shifted block is
    // noticed at once.
    for (int i = 0; i < 5; ++i)
        packet.m_scanInfo.m_anScanValues[i] = i;
    for (int i = 0; i < 32; ++i)
        packet.m_scanInfo.m_anScanRule[i] = i;
    const QByteArray p = Payload(CLedSetScanModeCmdObj(&packet, CMD_SET_SCAN_MODE, 28, 29, 30));
    // 15 bytes of head, whose last five are the scan values, then 32 bytes of rule and 3 zero
    // bytes make 50. The last rule byte is therefore at 15 + 31.
    ASSERT_EQ(p.size(), 50);
    EXPECT_EQ(Hex(p.left(15)), "01 9F 02 03 01 01 00 01 04 23 00 01 02 03 04");
    EXPECT_EQ(uint8_t(p.at(15 + 31)), 31);
    EXPECT_EQ(Hex(p.right(3)), "00 00 00");
}

// A value the card cannot take is refused with its key and value, not sent cut to a byte
// (272 would arrive as 16): the screen's own values, and a mode of the file's custom group.
TEST_F(PayloadTest, ScanValuesOutsideAByteAreRefusedNamingTheirKey)
{
    struct Case
    {
        int value; // put in the values (index 1) or the rule (index 31)
        bool rule;
        // The number in the key is one more than the mode: mode 3 of group 2 is the key 4 in
        // section [2], and its rule is ScanRule4.
        const char* key; // of group 2, mode 3
    };
    const Case cases[] = {{272, false, "[2] 4"}, {300, true, "[2] ScanRule4"}, {-1, false, "[2] 4"}};
    for (const Case& c : cases) {
        // A fresh screen for each case, so exactly one value is out of range and the log can name
        // no other.
        CLedScreenObj screen(QStringLiteral("p"), 128, 32);
        screen.SetCardModel(16);
        screen.m_nModuleType = 2;
        screen.m_nScanMode = 3;
        (c.rule ? screen.m_scanInfo.m_anScanRule[31] : screen.m_scanInfo.m_anScanValues[1]) = c.value;
        notifier.Clear();
        CLedSetScanModeCmdObj cmd(&screen, CMD_SET_SCAN_MODE, 28, 29, 30);
        EXPECT_EQ(cmd.BuildPayload(), 0) << c.value;
        const auto logged = notifier.CallsOf(RecordingNotifier::Kind::sendLog);
        // Must hold before logged[0] is read below, so it stops the test instead of going on.
        ASSERT_EQ(logged.size(), 1u) << c.value;
        EXPECT_TRUE(logged[0].text.contains(QLatin1String(c.key))) << logged[0].text.toStdString();
        EXPECT_TRUE(logged[0].text.contains(QString::number(c.value))) << logged[0].text.toStdString();
    }

    // A custom mode of the data folder's file, read when the command is made.
    WritePrivateProfileString("5", "Count", "1", CScanModeFile::UserPath());
    // 272 is the second number of the entry. The entry has to be in the file before the command is
    // constructed.
    WritePrivateProfileString("5", "1", "16,272,16,16,1", CScanModeFile::UserPath());
    notifier.Clear();
    CLedSetScanModeCmdObj custom(&packet, CScanModeFile::kCustomGroup, 0, CMD_SET_SCAN_MODE, 28, 29, 30);
    EXPECT_EQ(custom.BuildPayload(), 0);
    const auto logged = notifier.CallsOf(RecordingNotifier::Kind::sendLog);
    ASSERT_EQ(logged.size(), 1u);
    // For a mode from the file the message also names the file, so the user knows where to correct
    // the value.
    EXPECT_TRUE(logged[0].text.contains(CScanModeFile::UserPath())) << logged[0].text.toStdString();
    EXPECT_TRUE(logged[0].text.contains(QStringLiteral("[5] 1"))) << logged[0].text.toStdString();
    EXPECT_TRUE(logged[0].text.contains(QStringLiteral("272"))) << logged[0].text.toStdString();
}

TEST_F(PayloadTest, FirmwareFileAndFontLibrary)
{
    const QString path = home.filePath("fw.bin");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    // Closing writes out what the file object still buffers; the command opens the file by its
    // path and must find all ten bytes.
    f.close();
    // Behind the command code comes the length in four bytes, low byte first, then the contents.
    // For a packet card it counts what is left after the header: 10 - 7 = 3.
    EXPECT_EQ(Hex(Payload(CLedUpdateFirewareCmdObj(&classic, CMD_UPDATE_FIRMWARE, 4487, 4488, 4489, path))),
              Hex(WithX(Bytes({0x01, 0xAB, 10, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}))));
    // Packet cards skip the file's 7-byte header.
    EXPECT_EQ(Hex(Payload(CLedUpdateFirewareCmdObj(&packet, CMD_UPDATE_FIRMWARE, 4487, 4488, 4489, path))),
              Hex(WithX(Bytes({0x01, 0xAB, 3, 0, 0, 0, 8, 9, 10}))));

    const QString lib = home.filePath("ziku.bin");
    QFile l(lib);
    ASSERT_TRUE(l.open(QIODevice::WriteOnly));
    l.write("abc");
    l.close();
    // The path is static and shared by all font library commands, which is why it is set back to
    // the built-in resource at the end.
    CLedZiKuCmdObj::SetLibraryPath(lib);
    EXPECT_EQ(Hex(Payload(CLedZiKuCmdObj(&classic, CMD_FONT_LIBRARY, 4345, 4346, 4347))),
              Hex(WithX(Bytes({0x01, 0xAD, 3, 0, 0, 0, 'a', 'b', 'c'}))));
    CLedZiKuCmdObj::SetLibraryPath(home.filePath("missing"));
    EXPECT_EQ(CLedZiKuCmdObj(&classic, CMD_FONT_LIBRARY, 4345, 4346, 4347).BuildPayload(), 0);
    CLedZiKuCmdObj::SetLibraryPath(QStringLiteral(":/ZIKU/197"));
}

TEST_F(PayloadTest, FirmwareRefusedWhenMissingShortOrTooLarge)
{
    const QString big = home.filePath("big.bin");
    QFile f(big);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A file adds 7 bytes around it: 2 for number and code, 4 for the length, 1 for the XOR. The
    // largest file that fits is thus kPayloadSize - 7.
    ASSERT_TRUE(f.resize(CLedCardBuffer::kPayloadSize - 6)); // one byte more than fits
    f.close();
    const QString tiny = home.filePath("tiny.bin");
    QFile t(tiny);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    // Meant for the packet card: with its 7 header bytes skipped, no firmware is left to send.
    t.write("1234567"); // a header and nothing else
    t.close();
    struct Case
    {
        CLedScreenObj* screen;
        QString path;
    } cases[] = {
        {&classic, home.filePath("none.bin")}, {&classic, QString()}, {&classic, big}, {&packet, tiny}};
    for (const Case& c : cases)
        EXPECT_EQ(
            CLedUpdateFirewareCmdObj(c.screen, CMD_UPDATE_FIRMWARE, 4487, 4488, 4489, c.path).BuildPayload(),
            0)
            << c.path.toStdString();
}
