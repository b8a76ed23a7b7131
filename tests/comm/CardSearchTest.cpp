// The network card search: the request bytes, the reply decoding and a search against
// simulated cards on loopback.
#include "CommFixture.h"

#include "comm/commands/LedNetCardSearch.h"
#include "comm/protocol/LedCardSearchFrames.h"
#include "platform/DataFolder.h"
#include "platform/IniFile.h"
#include "sim/SimSearchLink.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A 39-byte reply written from the reply table: address 3, the code, width 384, height
// 32, colour byte 2, then the parameters from offset 7 (or 8 after a variant byte), IP
// 192.168.1.20, gateway 192.168.1.1, mask 255.255.255.0, port 5005, MAC 00:1A:2B:3C:4D:5E.
QByteArray Reply(int code, bool variant, int colour = 2)
{
    // Width and height go low byte first: 0x80 0x01 reads as 0x0180 = 384, and 0x20 0x00 as 32.
    QByteArray r = Bytes({0x03, code, 0x80, 0x01, 0x20, 0x00, colour});
    if (variant)
        r += Bytes({0x09});
    r += Bytes({0x01, 0x02, 0x34, 0x10, 0x08, 0x04, 0x01, 0x02, 0x01, 0x00, 0x01});
    // The addresses must start at offset 19 in both layouts. Without a variant byte the parameters
    // end after 7 + 11 = 18 bytes and one zero is added; with it, 8 + 11 = 19 needs none.
    while (r.size() < 19)
        r += Bytes({0x00});
    // These twenty bytes bring the reply to 39. The port is low byte first: 0x8D 0x13 is 0x138D =
    // 5005.
    r += Bytes(
        {192, 168, 1, 20, 192, 168, 1, 1, 255, 255, 255, 0, 0x8D, 0x13, 0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E});
    return r;
}

const uint8_t* U(const QByteArray& b)
{
    return reinterpret_cast<const uint8_t*>(b.constData());
}

// Binding to port 0 lets the system pick an unused port. The socket is closed again so that a
// simulated card can bind the same number.
int FreeUdpPort()
{
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    // The address still holds port 0 after bind; getsockname fills in the chosen number, in
    // network byte order.
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    close(fd);
    return ntohs(a.sin_port);
}

} // namespace

// The three equal pairs cancel out in the XOR, which leaves F3 ^ 6E = 9D, where 6E is the XOR of
// the nine letters.
TEST(CardSearchFrames, RequestBytes)
{
    // 01 01 02 02 03 03 F3 00 "ledcarder", the XOR of those 17 bytes, AA.
    EXPECT_EQ(Hex(CLedCardSearchFrames::Request()),
              "01 01 02 02 03 03 F3 00 6C 65 64 63 61 72 64 65 72 9D AA");
}

TEST(CardSearchFrames, ReplyDecodeTable)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
        bool ok;
        // Rejected rows keep these defaults, which are not compared. In accepted rows -1 means an
        // unlisted model or a reply with no variant byte.
        int model = -1, variant = -1, rowOrder = 0, module = 0, scan = 0, decoder = 0;
    };
    const Case cases[] = {
        {"code 8: model 5, no variant", Reply(8, false), true, 5, -1, 1, 3, 4, 1},
        {"code 3: model 8, a variant byte", Reply(3, true), true, 8, 9, 1, 3, 4, 1},
        {"code 22: model 22, a variant byte", Reply(22, true), true, 22, 9, 1, 3, 4, 1},
        // Unlike the classic answer to 0xB2, the reply packs an L model's scan byte too.
        {"code 12: model 12, a variant byte", Reply(12, true), true, 12, 9, 1, 3, 4, 1},
        {"code 15: model 14, no variant", Reply(15, false), true, 14, -1, 1, 3, 4, 1},
        {"code 1: unlisted", Reply(1, false), true, -1, -1, 1, 3, 4, 1},
        {"40 bytes", Reply(8, false) + Bytes({0}), false},
        {"38 bytes", Reply(8, false).left(38), false},
        {"colour byte 0", Reply(8, false, 0), false},
        {"colour byte 3", Reply(8, false, 3), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tagSearchReply r;
        // A wrong verdict ends the whole table here, because the fields below mean something only
        // after a successful decode.
        ASSERT_EQ(CLedCardSearchFrames::DecodeReply(U(c.bytes), int(c.bytes.size()), &r), c.ok);
        if (!c.ok)
            continue;
        // The card code is not the model number: code 8 gives model 5 and code 15 gives 14. An
        // unlisted code still decodes, with model -1, so its size and addresses stay usable.
        EXPECT_EQ(r.nModel, c.model);
        EXPECT_EQ(r.nCardVariant, c.variant);
        EXPECT_EQ(r.nWidth, 384);
        EXPECT_EQ(r.nHeight, 32);
        EXPECT_EQ(r.nRowOrder, c.rowOrder);
        EXPECT_EQ(r.nModuleType, c.module);
        EXPECT_EQ(r.nScanMode, c.scan);
        EXPECT_EQ(r.nDecoder138, c.decoder);
        EXPECT_EQ(CLedCardSearchFrames::AddressText(r.abIp), "192.168.1.20");
        EXPECT_EQ(CLedCardSearchFrames::AddressText(r.abMask), "255.255.255.0");
        EXPECT_EQ(r.nUdpPort, 5005);
        EXPECT_EQ(r.abMac[5], 0x5E);
    }
    EXPECT_EQ(CLedCardSearchFrames::ModelName(0), "QV_S");
    EXPECT_EQ(CLedCardSearchFrames::ModelName(18), "QV_k5T");
    EXPECT_EQ(CLedCardSearchFrames::ModelName(26), "QV_k5U4");
    EXPECT_EQ(CLedCardSearchFrames::ModelName(1), "No-Type");
    EXPECT_EQ(CLedCardSearchFrames::ModelName(42), "No-Type");
}

// Five cards hear one broadcast, but only the first three give acceptable replies. The other two
// show that a reply must name its sender's address and have the exact length.
TEST(NetCardSearch, FindsThreeCardsAndDropsForeignAndOversizedReplies)
{
    TempHome home;
    const int port = FreeUdpPort();
    const QString ini = DataPath("SysConfig.ini");
    WritePrivateProfileString("Network", "CardSearchPort", QString::number(port), ini);
    // This is the broadcast address of the loopback network, so the request reaches cards on
    // different 127.0.0.x addresses without leaving the machine.
    WritePrivateProfileString("Network", "BroadcastAddress", "127.255.255.255", ini);

    // Each link refers to its card, so the cards are declared first and destroyed last. Holding
    // them by pointer keeps those references valid while the vector grows.
    std::vector<std::unique_ptr<SimCard>> cards;
    std::vector<std::unique_ptr<SimSearchLink>> links;
    for (int i = 0; i < 5; ++i) {
        SimCardConfig cfg;
        cfg.address = i + 1;
        cfg.queryCardCode = 8;
        cfg.queryModel = 5;
        cards.push_back(std::make_unique<SimCard>(cfg));
        const std::string ip = "127.0.0." + std::to_string(i + 2);
        links.push_back(
            std::make_unique<SimSearchLink>(*cards.back(), ip.c_str(), port, Bytes({0, 1, 2, 3, 4, i})));
        if (!links.back()->IsReady())
            GTEST_SKIP() << "no loopback broadcast here";
    }
    // The fourth names an address it does not send from; the fifth sends 40 bytes.
    QByteArray lying = links[3]->DefaultReply();
    lying[19] = 10;
    links[3]->SetReply(lying);
    links[4]->SetReply(links[4]->DefaultReply() + Bytes({0}));

    const auto found = CLedNetCardSearch::Run();
    ASSERT_EQ(found.size(), 3u);
    QStringList sources;
    for (const auto& f : found) {
        sources << f.strSource;
        EXPECT_EQ(f.reply.nModel, 5);
        EXPECT_EQ(f.reply.nUdpPort, port);
    }
    // Replies may arrive in any order, so the sources are sorted before they are compared.
    sources.sort();
    EXPECT_EQ(sources, (QStringList{"127.0.0.2", "127.0.0.3", "127.0.0.4"}));
    // All five cards got the request exactly once, so the two absent from the result were dropped
    // for their replies.
    for (const auto& link : links)
        EXPECT_EQ(link->Requests(), 1);
}

// A card may answer the search from another port than the search port: its reply counts by
// its length and content, from whatever port of the address that answered.
TEST(NetCardSearch, TakesAReplyFromAnotherPort)
{
    TempHome home;
    const int port = FreeUdpPort();
    const QString ini = DataPath("SysConfig.ini");
    WritePrivateProfileString("Network", "CardSearchPort", QString::number(port), ini);
    WritePrivateProfileString("Network", "BroadcastAddress", "127.255.255.255", ini);

    SimCardConfig cfg;
    cfg.address = 1;
    cfg.queryCardCode = 8;
    cfg.queryModel = 5;
    SimCard card(cfg);
    SimSearchLink link(card, "127.0.0.1", port, Bytes({0, 1, 2, 3, 4, 5}), 0);
    if (!link.IsReady())
        GTEST_SKIP() << "no loopback broadcast here";
    ASSERT_GT(link.ReplyPort(), 0);
    // If both ports were equal, the search below would pass without testing a reply from a
    // different port.
    ASSERT_NE(link.ReplyPort(), port);

    const auto found = CLedNetCardSearch::Run();
    EXPECT_EQ(link.Requests(), 1);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].strSource, "127.0.0.1");
    EXPECT_EQ(found[0].reply.nModel, 5);
    EXPECT_EQ(CLedCardSearchFrames::AddressText(found[0].reply.abIp), "127.0.0.1");
}
