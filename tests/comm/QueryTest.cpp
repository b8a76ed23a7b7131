// The synchronous card queries: answer decoding, the address frames, the address
// queries, the parameter read-back and the card-type search against simulated cards.
#include "CommFixture.h"

#include "comm/commands/CardSearchResult.h"
#include "comm/commands/LedGetScreenAddrCmdObj.h"
#include "comm/commands/LedGetScreenAddrThreeCmdObj.h"
#include "comm/commands/LedGetScreenParaCmdObj.h"
#include "comm/commands/LedGetScreenTypeCmdObj.h"
#include "comm/commands/LedSetScreenAddrCmdObj.h"
#include "comm/commands/LedSetScreenAddrThreeCmdObj.h"
#include "comm/protocol/LedScreenQuery.h"
#include "comm/transport/LedPortLocks.h"
#include "comm/transport/LedSerialPort.h"
#include "platform/DataFolder.h"
#include "platform/IniFile.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"
#include "sim/SimQueryAnswers.h"
#include "sim/SimUdpLink.h"

#include <mutex>

namespace {

// A view, not a copy: the pointer is valid as long as the byte array lives unchanged.
const uint8_t* U(const QByteArray& b)
{
    return reinterpret_cast<const uint8_t*>(b.constData());
}

// A serial line that records the device and rate of every open.
class RecordingLine : public CLedSerialPort
{
public:
    // The list and the mutex belong to the test and are not owned here, so they must outlive every
    // line made with them.
    explicit RecordingLine(std::vector<std::pair<QString, int>>* opens, std::mutex* m)
        : m_opens(opens), m_m(m)
    {}
    bool Open(const QString& device, int baud, int parity, int dataBits, int stopBits, int flow) override
    {
        {
            // Held just for the entry in the list and released by the inner block before the port
            // is opened, which may take time.
            std::lock_guard<std::mutex> lock(*m_m);
            // Noted before the real open, so an attempt that fails is in the list too.
            m_opens->push_back({device, baud});
        }
        return CLedSerialPort::Open(device, baud, parity, dataBits, stopBits, flow);
    }

private:
    std::vector<std::pair<QString, int>>* m_opens;
    std::mutex* m_m;
};

} // namespace

TEST(ScreenQueryFrames, AddressAndTypeFramesByteExact)
{
    // Written from the frame layouts: header 00 00 len 00 code 00, then the body and XOR.
    EXPECT_EQ(Hex(CLedScreenQuery::SetAddressPacket(2, 3)), "00 00 0B 00 20 00 FF 04 FF 00 2F");
    // The first argument, 1 to 3, picks the place of the address among the three bytes, and the
    // other two stay FF. The second is a list index, so the address sent is one higher: index 0
    // gives 01.
    EXPECT_EQ(Hex(CLedScreenQuery::SetAddressPacket(1, 0)), "00 00 0B 00 20 00 01 FF FF 00 2A");
    EXPECT_EQ(Hex(CLedScreenQuery::SetAddressPacket(3, 5)), "00 00 0B 00 20 00 FF FF 06 00 2D");
    EXPECT_EQ(Hex(CLedScreenQuery::GetAddressPacket()), "00 00 07 00 21 00 26");
    // The packet form wraps the classic query byte B2: the same code stands in the header. Its
    // checksum is 09 because the two B2 cancel out and only the length remains.
    EXPECT_EQ(Hex(CLedScreenQuery::TypeQuery(true)), "00 00 09 00 B2 00 00 B2 09");
    EXPECT_EQ(Hex(CLedScreenQuery::TypeQuery(false)), "B2");
    // The classic form also sends the index plus one, 5 as 06, behind the code F3 sent twice. It
    // has no length and no checksum.
    EXPECT_EQ(Hex(CLedScreenQuery::SetAddressClassic(5)), "F3 F3 06");
    EXPECT_EQ(Hex(CLedScreenQuery::GetAddressClassic()), "F4");
    // There is no place 0 or 4, and index 255 would need the address 256, which does not fit a
    // byte. Such a request gives an empty frame instead of a wrong one.
    EXPECT_TRUE(CLedScreenQuery::SetAddressPacket(0, 1).isEmpty());
    EXPECT_TRUE(CLedScreenQuery::SetAddressPacket(4, 1).isEmpty());
    EXPECT_TRUE(CLedScreenQuery::SetAddressPacket(1, 255).isEmpty());

    const QByteArray confirm = Bytes({0x01, 0x00, 0x08, 0x00, 0x20, 0x00, 0x01, 0x28});
    EXPECT_TRUE(CLedScreenQuery::IsSetAddressConfirmed(U(confirm), 8));
    // The same bytes cut to 6 end before the address and the checksum, so they confirm nothing.
    EXPECT_FALSE(CLedScreenQuery::IsSetAddressConfirmed(U(confirm), 6));
    const QByteArray address = Bytes({0x07, 0x00, 0x08, 0x00, 0x21, 0x00, 0x07, 0x29});
    EXPECT_EQ(CLedScreenQuery::AddressFromPacketAnswer(U(address), 8), 7);
    QByteArray damaged = address;
    // The right checksum is 07 ^ 08 ^ 21 ^ 07 = 29. With one bit changed the answer is refused as
    // a whole, although the address in it is still readable.
    damaged[7] = 0x28;
    EXPECT_EQ(CLedScreenQuery::AddressFromPacketAnswer(U(damaged), 8), -1);
    // Its checksum is right, so only the code 20 in place of 21 makes this answer unfit.
    const QByteArray other = Bytes({0x07, 0x00, 0x08, 0x00, 0x20, 0x00, 0x07, 0x28}); // answers the set
    EXPECT_EQ(CLedScreenQuery::AddressFromPacketAnswer(U(other), 8), -1);
}

TEST(ScreenQueryFrames, CardCodeToModelTable)
{
    struct Row
    {
        int code, model;
    };
    // Codes up to 21 and code 26 are mostly renumbered, for example 8 to model 5 and 17 to model
    // 16; the listed codes from 40 on stand for the model of the same number.
    const Row rows[] = {{0, 0},   {2, 1},   {3, 8},   {4, 2},   {5, 9},   {6, 11},  {7, 3},   {8, 5},
                        {9, 6},   {10, 4},  {11, 13}, {12, 12}, {13, 10}, {14, 7},  {15, 14}, {16, 15},
                        {17, 16}, {18, 17}, {19, 18}, {20, 19}, {21, 20}, {22, 22}, {23, 23}, {24, 24},
                        {25, 25}, {26, 21}, {40, 40}, {46, 46}, {50, 50}, {52, 52}, {60, 60}, {61, 61}};
    for (const Row& r : rows)
        EXPECT_EQ(CLedScreenQuery::ModelOfCardCode(r.code, true), r.model) << "code " << r.code;
    // Codes next to the known ranges give -1, not the nearest model. 0 cannot serve as the error
    // value, because it is a model itself.
    for (int code : {1, 27, 39, 47, 53, 62, 255})
        EXPECT_EQ(CLedScreenQuery::ModelOfCardCode(code, true), -1) << "code " << code;
    // The read-back maps the codes 0 to 26 only.
    EXPECT_EQ(CLedScreenQuery::ModelOfCardCode(42, false), -1);
    EXPECT_EQ(CLedScreenQuery::ModelOfCardCode(26, false), 21);
}

TEST(ScreenQueryFrames, AnswerDecodeTable)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
        bool packet;
        bool ok;
        // An expected -1 marks a field that the layout of that answer does not carry, which
        // differs from a field sent as 0.
        int model = 0, width = 0, height = 0, colour = 0, variant = 0, rowOrder = 0, dotClock = 0, module = 0,
            scan = 0, p1 = 0, p3 = 0, swap = 0, oe = 0, dec138 = 0;
    };
    // Sizes are low byte first: 80 01 is 0x0180 = 384. Colour byte 2 decodes to colour type 1, and
    // the nibble byte 0x23 to module type 2 and scan mode 3. A packet answer has the same kind of
    // body behind its 6 header bytes.
    const Case cases[] = {
        // classic, code 8 (model 5): no variant; dot clock and the nibble byte.
        {"classic model 5", Bytes({0x03, 0x08, 0x80, 0x01, 0x20, 0x00, 0x02, 0x02, 0x03, 0x23,
                                   0x10, 0x08, 0x05, 0x01, 0x02, 0x01, 0x00, 0x01, 0x00, 0x00}),
         false, true, 5, 384, 32, 1, -1, 2, 3, 2, 3, 16, 5, 1, 1, 1},
        // classic, code 12 (model 12): a variant byte; module type and scan mode as two bytes.
        {"classic model 12", Bytes({0x01, 0x0C, 0x00, 0x02, 0x40, 0x00, 0x01, 0x07, 0x01, 0x04,
                                    0x06, 0x20, 0x10, 0x02, 0x00, 0x01, 0x01, 0x00, 0x03, 0x00}),
         false, true, 12, 512, 64, 0, 7, 1, -1, 4, 6, 32, 2, 0, 1, 3},
        // packet, code 17 (model 16), read from byte 6.
        {"packet model 16",
         Bytes({0x01, 0x00, 0x1D, 0x00, 0xB2, 0x00, 0x02, 0x11, 0xC0, 0x00, 0x30, 0x00, 0x02, 0x01, 0x00,
                0x02, 0x03, 0x04, 0x01, 0x02, 0x01, 0x05, 0x23, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x00}),
         true, true, 16, 192, 48, 1, -1, 2, 3, 2, 3, -1, 5, 1, 1, 1},
        // packet, code 42 (model 42 in the search).
        {"packet model 42",
         Bytes({0x01, 0x00, 0x1D, 0x00, 0xB2, 0x00, 0x02, 0x2A, 0x40, 0x00, 0x20, 0x00, 0x01, 0x00, 0x00,
                0x01, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x01, 0x02, 0x03, 0x04, 0x05, 0x00}),
         true, true, 42, 64, 32, 0, -1, 1, 2, 1, 0, -1, 0, 0, 0, 0},
        // a classic answer too short for its layout.
        {"classic short", Bytes({0x03, 0x08, 0x80, 0x01, 0x20, 0x00, 0x02, 0x02, 0x03, 0x23}), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh for each case, so no value of the previous answer can pass for a decoded one.
        tagScreenTypeAnswer a;
        const auto layout =
            c.packet ? CLedScreenQuery::Layout::PacketAnswer : CLedScreenQuery::Layout::ClassicAnswer;
        // A short answer has to be refused by Decode itself. The check is fatal because the fields
        // compared below mean nothing if the outcome is not the expected one.
        ASSERT_EQ(CLedScreenQuery::Decode(U(c.bytes), int(c.bytes.size()), layout, true, 16, &a), c.ok);
        if (!c.ok)
            continue;
        EXPECT_EQ(a.nModel, c.model);
        EXPECT_EQ(a.nWidth, c.width);
        EXPECT_EQ(a.nHeight, c.height);
        EXPECT_EQ(a.nColorType, c.colour);
        EXPECT_EQ(a.nCardVariant, c.variant);
        EXPECT_EQ(a.nRowOrder, c.rowOrder);
        EXPECT_EQ(a.nDotClock, c.dotClock);
        EXPECT_EQ(a.nModuleType, c.module);
        EXPECT_EQ(a.nScanMode, c.scan);
        EXPECT_EQ(a.nScanParam1, c.p1);
        EXPECT_EQ(a.nScanParam3, c.p3);
        EXPECT_EQ(a.bColorSwap, c.swap);
        EXPECT_EQ(a.nOePolarity, c.oe);
        EXPECT_EQ(a.nDecoder138, c.dec138);
    }
    // The read-back does not know code 42: the model stays -1 (the screen's stays).
    tagScreenTypeAnswer a;
    // Uses the answer with code 42 again, now with the read-back mapping. An unknown code does not
    // make the decoding fail; it just leaves the model open.
    ASSERT_TRUE(
        CLedScreenQuery::Decode(U(cases[3].bytes), 29, CLedScreenQuery::Layout::PacketAnswer, false, 16, &a));
    EXPECT_EQ(a.nModel, -1);

    // Sizes and colours no screen can take are refused before they reach one.
    tagScreenTypeAnswer r = a;
    // The unchanged answer is usable even with model -1. Each refusal below therefore comes from
    // the one value that was altered.
    EXPECT_TRUE(CLedScreenQuery::IsUsable(r));
    for (auto bad : {std::pair{0, 32}, std::pair{60000, 32}, std::pair{64, 0}, std::pair{64, 5000}}) {
        r = a;
        r.nWidth = bad.first;
        r.nHeight = bad.second;
        EXPECT_FALSE(CLedScreenQuery::IsUsable(r)) << bad.first << "x" << bad.second;
    }
    // Decoding turned colour byte 2 into 1 and byte 1 into 0 above; by the same step a byte 0
    // would give -1 and a byte 255 would give 254.
    for (int colour : {-1, 2, 254}) {
        r = a;
        r.nColorType = colour;
        EXPECT_FALSE(CLedScreenQuery::IsUsable(r)) << colour;
    }
}

class QueryTest : public CommTest
{
protected:
    void SetUp() override
    {
        CommTest::SetUp();
        // Only the pseudo-terminals this test lists: never the machine's own serial devices.
        WritePrivateProfileString("Serial", "SystemPorts", "0", DataPath("SysConfig.ini"));
    }
};

TEST_F(QueryTest, PacketAddressGetAndSetReachTheCard)
{
    SimCardConfig cfg;
    cfg.address = 7;
    auto c = NewCard(1, cfg);
    // Runs the whole exchange before returning: the result is the address itself, or -1 when there
    // is none.
    EXPECT_EQ(CLedGetScreenAddrThreeCmdObj(c.port, 3).Execute(), 7);
    EXPECT_EQ(CLedSetScreenAddrThreeCmdObj(c.port, 3, 1, 4).Execute(), 1); // list index 4: address 5
    EXPECT_EQ(c.card.Config().address, 5);
    EXPECT_EQ(CLedGetScreenAddrThreeCmdObj(c.port, 3).Execute(), 5);
    const auto queries = c.card.FramesFromPc(SimFrameKind::Query);
    ASSERT_EQ(queries.size(), 3);
    // The second of the three queries is the set request. Place 1 and index 4 put 05 in the first
    // address byte and leave the other two at FF.
    EXPECT_EQ(Hex(queries[1].bytes), "00 00 0B 00 20 00 05 FF FF 00 2E");

    // A port busy with a transfer is not opened: nothing reaches the card.
    const QString device = c.link.DevicePath();
    // Takes the lock as a running transfer would. The queries must then give up with their failure
    // values, -1 for the get and 0 for the set.
    ASSERT_TRUE(CLedPortLocks::Acquire(device, nullptr));
    EXPECT_EQ(CLedGetScreenAddrThreeCmdObj(c.port, 3).Execute(), -1);
    EXPECT_EQ(CLedSetScreenAddrThreeCmdObj(c.port, 3, 1, 2).Execute(), 0);
    CLedPortLocks::Release(device);
    // Still the three queries from before, so the refused calls have sent nothing.
    EXPECT_EQ(c.card.FramesFromPc(SimFrameKind::Query).size(), 3);
    EXPECT_EQ(c.card.Config().address, 5);
}

TEST_F(QueryTest, ClassicAddressGetAndSetReachTheCard)
{
    SimCardConfig cfg;
    cfg.address = 3;
    auto c = NewCard(0, cfg);
    // The last argument is the fallback, returned when no address could be read. 99 cannot be
    // confused with the expected 4.
    EXPECT_EQ(CLedGetScreenAddrCmdObj(c.port, 0, 99).Execute(), 4); // address + 1
    {
        // The port stays open until the object goes: the card reads the bytes meanwhile
        // (closing a pseudo-terminal drops what its other end has not read yet).
        CLedSetScreenAddrCmdObj set(c.port, 0, 9);
        EXPECT_EQ(set.Execute(), 1);
        // The new address has to be waited for: Execute returns when the bytes are written, and
        // the simulated card takes them in its own time.
        EXPECT_TRUE(WaitUntil([&] { return c.card.Config().address == 9; }));
    }
    EXPECT_EQ(CLedGetScreenAddrCmdObj(c.port, 0, 99).Execute(), 10);

    // Busy port: the fallback, and nothing sent.
    ASSERT_TRUE(CLedPortLocks::Acquire(c.link.DevicePath(), nullptr));
    EXPECT_EQ(CLedGetScreenAddrCmdObj(c.port, 0, 99).Execute(), 99);
    {
        CLedSetScreenAddrCmdObj set(c.port, 0, 1);
        EXPECT_EQ(set.Execute(), 0);
    }
    CLedPortLocks::Release(c.link.DevicePath());
    EXPECT_EQ(c.card.FramesFromPc(SimFrameKind::Query).size(), 3);
}

TEST_F(QueryTest, SerialSearchFindsClassicCardAtNineSixHundredInSecondRound)
{
    SimCardConfig cfg;
    cfg.address = 2;
    cfg.queryCardCode = 8; // model 5
    cfg.queryModel = 5;
    cfg.width = 384;
    cfg.height = 32;
    cfg.colourType = 0;
    // A rate that both rounds try, so the card hears the packet frame first and the classic byte
    // later.
    cfg.serialRate = 9600;
    auto c = NewCard(0, cfg);

    std::vector<std::pair<QString, int>> opens;
    std::mutex m;
    // Gives the search lines that note their opens in the two locals above, which must still exist
    // while it runs.
    ISerialLine::SetFactory([&] { return std::make_unique<RecordingLine>(&opens, &m); });

    tagCardSearchResult result;
    result.m_strIp = QStringLiteral("kept");
    // The constructor does the complete search, so the factory and the simulated card have to be
    // ready before it, and the results can be read right after it.
    CLedGetScreenTypeCmdObj search(0, &result, 77);
    ASSERT_EQ(search.m_bFound, 1);
    EXPECT_EQ(search.m_nAnswerKind, 0);
    EXPECT_EQ(result.m_strPort, c.link.DevicePath());
    EXPECT_EQ(result.m_strBaud, "9600");
    EXPECT_EQ(result.m_bNetwork, 0);
    EXPECT_EQ(result.m_strIp, "kept"); // fields the serial find does not fill keep their text

    // Round 1 with the packet frame at four rates, then round 2 with the classic byte.
    std::vector<int> rates;
    for (const auto& o : opens)
        rates.push_back(o.second);
    // Four rates in round 1 and two in round 2 are the six steps that the progress counts. The
    // list ends at the second 9600 because the card answered there.
    EXPECT_EQ(rates, (std::vector<int>{57600, 115200, 9600, 28800, 57600, 9600}));
    // The packet frame it heard at 9600 got no answer; only the classic query was one.
    const auto queries = c.card.FramesFromPc(SimFrameKind::Query);
    ASSERT_EQ(queries.size(), 1);
    EXPECT_EQ(Hex(queries[0].bytes), "B2");

    // Progress 1..6 of 6, then 0; the status texts in order.
    std::vector<int> counts;
    for (const auto& call : m_notifier.CallsOf(RecordingNotifier::Kind::progress)) {
        EXPECT_EQ(call.screenId, 77);
        EXPECT_EQ(call.total, 6);
        counts.push_back(call.count);
    }
    // The closing 0 comes after the last step and takes the progress display back.
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3, 4, 5, 6, 0}));
    EXPECT_EQ(Statuses(77),
              (QStringList{LoadStr(TextId::kGettingCardInfo), LoadStr(TextId::kCardInfoReceived)}));

    CLedScreenObj screen(QStringLiteral("s"), 64, 32);
    // Set to something other than 0 beforehand, so the check below shows that a serial find really
    // resets it.
    screen.m_nReserved3 = 5;
    ASSERT_TRUE(search.FillScreen(screen));
    EXPECT_EQ(screen.m_nCardModel, 5);
    EXPECT_EQ(screen.m_nCardSeries, 0);
    // The card's address becomes the screen number.
    EXPECT_EQ(screen.m_nScreenNo, 2);
    EXPECT_EQ(screen.m_nWidth, 384);
    EXPECT_EQ(screen.m_nColorType, 0);
    // The SimQuery constants are what the simulated card puts into its answer, so these checks
    // follow the values from the wire to the screen.
    EXPECT_EQ(screen.m_nDotClock, SimQuery::kDotClock);
    EXPECT_EQ(screen.m_nModuleType, SimQuery::kModuleType);
    EXPECT_EQ(screen.m_nScanMode, SimQuery::kScanMode);
    EXPECT_EQ(screen.m_nDecoder138, SimQuery::kDecoder138);
    EXPECT_EQ(screen.m_nReserved3, 0);
}

TEST_F(QueryTest, SerialSearchSkipsBusyPortAndReportsNothingFound)
{
    auto c = NewCard(0);
    ASSERT_TRUE(CLedPortLocks::Acquire(c.link.DevicePath(), nullptr));
    tagCardSearchResult result;
    // The lock has to be held during this line, as the search runs in the constructor; afterwards
    // it can be released at once.
    CLedGetScreenTypeCmdObj search(0, &result, 5);
    CLedPortLocks::Release(c.link.DevicePath());
    EXPECT_EQ(search.m_bFound, 0);
    EXPECT_EQ(c.link.BytesIn(), 0);
    // value(1) gives an empty string when there is no second status, so a missing text fails the
    // comparison instead of ending the program.
    EXPECT_EQ(Statuses(5).value(1), LoadStr(TextId::kNoCardDetected));
    CLedScreenObj screen;
    const int width = screen.m_nWidth;
    // Without a find the screen must stay as it is, which the width stands for here.
    EXPECT_FALSE(search.FillScreen(screen));
    EXPECT_EQ(screen.m_nWidth, width);
}

class NetQueryTest : public QueryTest
{
protected:
    // Three cards on 127.0.0.2-4, one port, hearing broadcasts to 127.255.255.255.
    bool StartCards(const SimCardConfig& cfg)
    {
        for (int i = 0; i < 3; ++i) {
            SimCardConfig c = cfg;
            c.address = i + 1;
            m_netCards.push_back(std::make_unique<SimCard>(c));
            const std::string ip = "127.0.0." + std::to_string(i + 2);
            // The first link is made with port 0 and gets a free port from the system. The others
            // then use that same port on their own addresses, since one broadcast must reach all
            // three.
            m_udp.push_back(std::make_unique<SimUdpLink>(*m_netCards.back(), ip.c_str(), m_cardPort));
            // Without broadcast on the loopback interface the tests cannot run; the caller skips
            // on false.
            if (!m_udp.back()->HasBroadcast())
                return false;
            m_cardPort = m_udp.back()->Port();
        }
        const QString ini = DataPath("SysConfig.ini");
        // Can be written only now that the port is known, and has to be in place before a query
        // starts.
        WritePrivateProfileString("Network", "DirectCardPort", QString::number(m_cardPort), ini);
        WritePrivateProfileString("Network", "DirectLocalPort", "0", ini);
        WritePrivateProfileString("Network", "BroadcastAddress", "127.255.255.255", ini);
        return true;
    }
    void TearDown() override
    {
        // The links were constructed with references to the cards, so they go first. The base
        // class cleans up after both.
        m_udp.clear();
        m_netCards.clear();
        QueryTest::TearDown();
    }
    int m_cardPort = 0;
    std::vector<std::unique_ptr<SimCard>> m_netCards;
    std::vector<std::unique_ptr<SimUdpLink>> m_udp;
};

TEST_F(NetQueryTest, NetworkSearchFindsOneOfThreeCardsAndFillsScreen)
{
    SimCardConfig cfg;
    cfg.queryCardCode = 42;
    cfg.queryModel = 42;
    cfg.width = 256;
    cfg.height = 64;
    if (!StartCards(cfg))
        GTEST_SKIP() << "no loopback broadcast here";

    tagCardSearchResult result;
    CLedGetScreenTypeCmdObj search(1, &result, 3);
    ASSERT_EQ(search.m_bFound, 1);
    EXPECT_EQ(search.m_nAnswerKind, 2);
    EXPECT_EQ(result.m_bNetwork, 1);
    // All three cards answer the same broadcast, and which answer comes first is open. The test
    // accepts any of the three addresses.
    EXPECT_TRUE(QStringList({"127.0.0.2", "127.0.0.3", "127.0.0.4"}).contains(result.m_strIp))
        << result.m_strIp.toStdString();
    // The search is done with the first answer it takes, so the other cards may still be
    // receiving; hence the wait. Exactly one query each also shows that the broadcast was not
    // repeated.
    for (const auto& card : m_netCards)
        EXPECT_TRUE(WaitUntil([&] { return card->FramesFromPc(SimFrameKind::Query).size() == 1; }))
            << "the broadcast reaches all three";

    CLedScreenObj screen(QStringLiteral("s"), 64, 32);
    ASSERT_TRUE(search.FillScreen(screen));
    EXPECT_EQ(screen.m_nCardModel, 42);
    EXPECT_EQ(screen.m_nCardSeries, 2);
    EXPECT_EQ(screen.m_nWidth, 256);
    // The field tells a network find, 1, from a serial one, where it was 0.
    EXPECT_EQ(screen.m_nReserved3, 1);
    EXPECT_EQ(screen.m_strIpAddress, result.m_strIp);
    EXPECT_EQ(screen.m_scanInfo.m_anScanValues[4], SimQuery::kScanValues[4]);

    // The read-back does not map code 42: the screen keeps its model.
    CLedScreenObj back(QStringLiteral("b"), 64, 32);
    // A model other than 42 is set first, so that keeping it and taking it from the answer give
    // different results. The width still comes from the card.
    back.SetCardModel(16);
    ASSERT_EQ(CLedGetScreenParaCmdObj(1, 0, 3).Execute(back), 1);
    EXPECT_EQ(back.m_nCardModel, 16);
    EXPECT_EQ(back.m_nWidth, 256);
}

TEST_F(NetQueryTest, UnusableAnswersAreNotTaken)
{
    SimCardConfig cfg;
    // 60000 fits the two bytes of the width field, so it arrives undamaged, and the refusal comes
    // from the check of the value and not from the decoding.
    cfg.width = 60000; // no screen is this wide
    if (!StartCards(cfg))
        GTEST_SKIP() << "no loopback broadcast here";
    tagCardSearchResult result;
    CLedGetScreenTypeCmdObj search(1, &result, 3);
    EXPECT_EQ(search.m_bFound, 0);
    EXPECT_EQ(search.m_nAnswerKind, 0);
    CLedScreenObj back(QStringLiteral("b"), 64, 32);
    // The read-back reports failure and leaves the screen untouched: the width is still the 64 it
    // was made with.
    EXPECT_EQ(CLedGetScreenParaCmdObj(1, 0, 3).Execute(back), 0);
    EXPECT_EQ(back.m_nWidth, 64);
}
