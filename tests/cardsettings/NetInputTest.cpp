// The rules of the network dialogs by tables: the configuration frames byte by byte, the
// answer check, the address checks, the MAC address, the public-address page, the routing
// table and nmcli's argument lists.
#include "cardsettings/LedLocalAdapters.h"
#include "cardsettings/LedLocalAddressChange.h"
#include "cardsettings/LedMacAddress.h"
#include "cardsettings/LedNetInput.h"
#include "cardsettings/LedPublicIp.h"
#include "comm/protocol/LedNetConfigFrames.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Upper-case pairs separated by spaces let an expected frame stand as a readable literal, and a
// mismatch prints as text.
std::string Hex(const QByteArray& b)
{
    return b.toHex(' ').toUpper().toStdString();
}

// A fatal assertion cannot be used in a function that returns a value, so a bad literal marks the
// test failed and the caller goes on with whatever the address holds.
LedIpv4 Ip(const char* text)
{
    LedIpv4 a{};
    EXPECT_TRUE(CLedNetInput::ParseIpv4(QString::fromLatin1(text), &a)) << text;
    return a;
}

} // namespace

TEST(NetConfigFrames, PacketAndClassicFramesByteByByte)
{
    // The length field 17 hex is 23, the whole frame with its checksum. Addresses keep their
    // written order, while port 5005 (138D hex) goes low byte first as 8D 13. The last byte, 46,
    // is the XOR of the 22 bytes before it.
    EXPECT_EQ(
        Hex(CLedNetConfigFrames::PacketCardIp(Ip("10.0.0.20"), 5005, Ip("255.255.255.0"), Ip("10.0.0.1"))),
        "01 00 17 00 24 00 0A 00 00 14 8D 13 00 00 FF FF FF 00 0A 00 00 01 46");
    // The byte after F1 is the mode, 00 for a static address and 01 for a server. The XOR stands
    // next to last, before the closing AA. The server frame below follows the same pattern, with
    // port 6000 (1770 hex) sent as 70 17.
    EXPECT_EQ(Hex(CLedNetConfigFrames::ClassicStatic(Ip("192.168.0.235"), Ip("255.255.255.0"),
                                                     Ip("192.168.0.1"), 5005)),
              "01 01 02 02 03 03 F1 00 C0 A8 00 EB FF FF FF 00 C0 A8 00 01 8D 13 7A AA");
    // Mode 1 with the terminal name "1": 18 bytes, n at 14, the name at 15, XOR, AA.
    EXPECT_EQ(Hex(CLedNetConfigFrames::ClassicServer(Ip("192.168.0.1"), 6000, "1")),
              "01 01 02 02 03 03 F1 01 C0 A8 00 01 70 17 01 31 CE AA");

    // Sixteen Chinese characters are 32 bytes: a 49-byte packet; one more does not fit.
    const QString sixteen(16, QChar(0x4E2D));
    // Two bytes for each Chinese character, so 16 characters fill the 32-byte limit exactly; UTF-8
    // would need three each.
    const QByteArray name = CLedNetInput::TerminalNameBytes(sixteen);
    ASSERT_EQ(name.size(), 32);
    const QByteArray frame = CLedNetConfigFrames::ClassicServer(Ip("192.168.0.1"), 6000, name);
    // 49 is 15 bytes up to and including the length byte, 32 of name, the XOR and AA. The check is
    // fatal because the next line reads byte 14.
    ASSERT_EQ(frame.size(), 49);
    EXPECT_EQ(uint8_t(frame.at(14)), 32);
    // A name that is too long gives an empty result instead of being cut, so half a character
    // cannot reach the card.
    EXPECT_TRUE(CLedNetInput::TerminalNameBytes(sixteen + QChar(0x4E2D)).isEmpty());
    // The frame builder checks the 32-byte limit itself and returns no frame for 33 bytes,
    // whatever the caller checked before.
    EXPECT_TRUE(CLedNetConfigFrames::ClassicServer(Ip("192.168.0.1"), 6000, QByteArray(33, 'a')).isEmpty());
    // An empty name gives the same empty result as one that is too long, so a caller cannot tell
    // the two apart from the bytes.
    EXPECT_TRUE(CLedNetInput::TerminalNameBytes(QString()).isEmpty());
    EXPECT_EQ(CLedNetInput::TerminalNameBytes(QStringLiteral("A1")), QByteArray("A1"));
}

TEST(NetConfigFrames, OnlyAWholeModifyIpAnswerCounts)
{
    struct Case
    {
        const char* what;
        QByteArray bytes;
        CLedNetConfigFrames::Answer expected;
    };
    // Length 8 is at byte 2, the command 24 at byte 4, the status at byte 6 and the XOR at byte 7:
    // 01 ^ 08 ^ 24 ^ 01 = 2C.
    const QByteArray ok = QByteArray::fromHex("010008002400012C");
    // Changes one byte and then recomputes the checksum, so that a rejected case is rejected for
    // the changed field and not for a stale XOR. With status 0 the last byte becomes 2D.
    auto changed = [&](int at, int value) {
        QByteArray b = ok;
        b[at] = char(value);
        uint8_t x = 0;
        for (int i = 0; i < 7; ++i)
            x ^= uint8_t(b.at(i));
        b[7] = char(x);
        return b;
    };
    const Case cases[] = {
        {"accepted", ok, CLedNetConfigFrames::Accepted},
        {"status 0: refused", changed(6, 0), CLedNetConfigFrames::Refused},
        {"another command", changed(4, 0x25), CLedNetConfigFrames::NotAnAnswer},
        {"length field not 8", changed(2, 9), CLedNetConfigFrames::NotAnAnswer},
        {"bad checksum", ok.left(7) + QByteArray(1, char(0x2D)), CLedNetConfigFrames::NotAnAnswer},
        {"short", ok.left(7), CLedNetConfigFrames::NotAnAnswer},
        {"long", ok + QByteArray(1, '\0'), CLedNetConfigFrames::NotAnAnswer},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CLedNetConfigFrames::ReadAnswer(reinterpret_cast<const uint8_t*>(c.bytes.constData()),
                                                  int(c.bytes.size())),
                  c.expected)
            << c.what;
}

TEST(NetInput, AddressesMasksAndGateways)
{
    // Parsing is strict: exactly four decimal parts, no leading zero, sign or blank. The output
    // pointer may be null when just the verdict is wanted.
    for (const char* bad :
         {"", "1.2.3", "1.2.3.4.5", "256.1.1.1", "01.2.3.4", "1.2.3.-4", " 1.2.3.4", "a.b.c.d", "1..2.3"})
        EXPECT_FALSE(CLedNetInput::ParseIpv4(QString::fromLatin1(bad), nullptr)) << bad;
    EXPECT_EQ(CLedNetInput::Ipv4Text(Ip("0.10.200.255")), "0.10.200.255");

    // The accepted prefixes are tried at both ends, 1 and 30, with the common 24 between them.
    EXPECT_EQ(CLedNetInput::MaskPrefix(Ip("255.255.255.0")), 24);
    EXPECT_EQ(CLedNetInput::MaskPrefix(Ip("255.255.255.252")), 30);
    EXPECT_EQ(CLedNetInput::MaskPrefix(Ip("128.0.0.0")), 1);
    // -1 covers masks with a gap in their bits and also the unbroken prefixes 0, 31 and 32, which
    // are refused here as well.
    for (const char* bad : {"255.0.255.0", "255.255.255.254", "255.255.255.255", "0.0.0.0", "0.255.255.255"})
        EXPECT_EQ(CLedNetInput::MaskPrefix(Ip(bad)), -1) << bad;
    // 20 bits are two full bytes and four more bits, 11110000, which is 240 in the third byte.
    EXPECT_EQ(CLedNetInput::Ipv4Text(CLedNetInput::PrefixMask(20)), "255.255.240.0");

    struct Case
    {
        const char *ip, *mask, *gateway;
        int port;
        CLedNetInput::Problem expected;
    };
    const Case cases[] = {
        {"192.168.0.235", "255.255.255.0", "192.168.0.1", 5005, CLedNetInput::Ok},
        {"10.1.2.3", "255.0.0.0", "10.255.255.254", 1, CLedNetInput::Ok},
        {"192.168.0.0", "255.255.255.0", "192.168.0.1", 5005, CLedNetInput::BadAddress},   // the subnet
        {"192.168.0.255", "255.255.255.0", "192.168.0.1", 5005, CLedNetInput::BadAddress}, // its broadcast
        {"255.255.255.255", "255.255.255.0", "192.168.0.1", 5005, CLedNetInput::BadAddress},
        {"224.0.0.1", "255.255.255.0", "224.0.0.2", 5005, CLedNetInput::BadAddress},
        {"127.0.0.5", "255.0.0.0", "127.0.0.1", 5005, CLedNetInput::BadAddress},
        {"0.1.2.3", "255.0.0.0", "0.1.2.1", 5005, CLedNetInput::BadAddress},
        {"192.168.0.235", "255.0.255.0", "192.168.0.1", 5005, CLedNetInput::BadMask},
        {"192.168.0.235", "255.255.255.0", "192.168.1.1", 5005, CLedNetInput::BadGateway},
        {"192.168.0.235", "255.255.255.0", "192.168.0.235", 5005, CLedNetInput::BadGateway},
        {"192.168.0.235", "255.255.255.0", "192.168.0.255", 5005, CLedNetInput::BadGateway},
        {"192.168.0.235", "255.255.255.0", "", 5005, CLedNetInput::BadGateway},
        {"192.168.0.235", "255.255.255.0", "192.168.0.1", 0, CLedNetInput::BadPort},
        {"192.168.0.235", "255.255.255.0", "192.168.0.1", 65536, CLedNetInput::BadPort},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CLedNetInput::CheckStatic(c.ip, c.mask, c.gateway, c.port, nullptr), c.expected)
            << c.ip << " " << c.mask << " " << c.gateway << " " << c.port;
    // The PC's own adapters: the loopback adapter's address, and no gateway at all.
    CLedNetInput::tagStaticAddress a;
    // The two trailing flags lift rules that the table above shows in force by default: a 127.x
    // address and an empty gateway were both refused there.
    EXPECT_EQ(CLedNetInput::CheckStatic("127.0.0.1", "255.0.0.0", "", 1, &a, true, true), CLedNetInput::Ok);
    // A gateway left out comes back as the all-zero address, not as an old or undefined value.
    EXPECT_EQ(a.gateway, LedIpv4{});

    CLedNetInput::tagServer s;
    // 5000 and 9999 are the limits for the server port. 4999 in the next check lies one below the
    // range and is refused.
    EXPECT_EQ(CLedNetInput::CheckServer("192.168.0.1", 6000, 5000, 9999, "1", &s), CLedNetInput::Ok);
    // The name comes back already encoded, in the form that the classic server frame takes.
    EXPECT_EQ(s.terminalName, QByteArray("1"));
    EXPECT_EQ(CLedNetInput::CheckServer("192.168.0.1", 4999, 5000, 9999, "1", nullptr),
              CLedNetInput::BadServerPort);
    EXPECT_EQ(CLedNetInput::CheckServer("192.168.0", 6000, 5000, 9999, "1", nullptr),
              CLedNetInput::BadServerAddress);
    EXPECT_EQ(CLedNetInput::CheckServer("192.168.0.1", 6000, 5000, 9999, "", nullptr),
              CLedNetInput::BadTerminalName);
}

TEST(MacAddress, ParsingCheckingSteppingAndWriting)
{
    CLedMacAddress::Bytes mac{};
    // Lower-case 6c is accepted, but Texts writes upper case. Adding one to 22 FF carries into the
    // byte before it and gives 23 00.
    ASSERT_TRUE(CLedMacAddress::Parse({"00", "30", "6c", "11", "22", "FF"}, &mac));
    EXPECT_EQ(CLedMacAddress::Texts(CLedMacAddress::Next(mac)),
              QStringList({"00", "30", "6C", "11", "23", "00"}));
    // Two bytes overflow here: 11 FF FF becomes 12 00 00.
    ASSERT_TRUE(CLedMacAddress::Parse({"00", "30", "6C", "11", "FF", "FF"}, &mac));
    EXPECT_EQ(CLedMacAddress::Texts(CLedMacAddress::Next(mac)),
              QStringList({"00", "30", "6C", "12", "00", "00"}));
    // The carry stops at MAC3: the first two bytes stay.
    ASSERT_TRUE(CLedMacAddress::Parse({"00", "30", "FF", "FF", "FF", "FF"}, &mac));
    EXPECT_EQ(CLedMacAddress::Texts(CLedMacAddress::Next(mac)),
              QStringList({"00", "30", "00", "00", "00", "00"}));
    // The text has two digits even for small values, which matters because Parse refuses a single
    // digit.
    EXPECT_EQ(CLedMacAddress::ByteText(0), "00");
    EXPECT_EQ(CLedMacAddress::ByteText(0x0A), "0A");

    // Too few fields, a one-digit field, a digit outside hex and a three-digit field. Each must
    // fail without an output buffer.
    for (const QStringList& bad :
         {QStringList{"00", "30", "6C", "11", "22"}, QStringList{"00", "30", "6C", "11", "22", "3"},
          QStringList{"00", "30", "6C", "11", "22", "3G"}, QStringList{"00", "30", "6C", "11", "22", "333"}})
        EXPECT_FALSE(CLedMacAddress::Parse(bad, nullptr)) << bad.join(':').toStdString();

    // A text that does not parse also gives false, so the addresses below must be well formed for
    // a false to say anything about IsAssignable.
    auto assignable = [](const QStringList& t) {
        CLedMacAddress::Bytes b{};
        return CLedMacAddress::Parse(t, &b) && CLedMacAddress::IsAssignable(b);
    };
    EXPECT_TRUE(assignable({"00", "30", "6C", "11", "22", "33"}));
    // The lowest bit of the first byte marks a group address: 01 has it set, 00 does not.
    EXPECT_FALSE(assignable({"01", "30", "6C", "11", "22", "33"})); // a group address
    // All zeros has no group bit, so it needs a rule of its own; all FF below has the bit set.
    EXPECT_FALSE(assignable({"00", "00", "00", "00", "00", "00"}));
    EXPECT_FALSE(assignable({"FF", "FF", "FF", "FF", "FF", "FF"}));
}

TEST(PublicIp, PageAndUrl)
{
    struct Case
    {
        const char* body;
        const char* expected;
    };
    // The address may stand in quotes inside a script or alone as plain text. Whatever is not a
    // valid address gives an empty string, so page content such as markup does not come through as
    // a result.
    const Case cases[] = {
        {"<html>\r\n<script>\r\nvar ip = '203.0.113.7'\r\n</script>", "203.0.113.7"},
        {"var ip = '203.0.113.7';", "203.0.113.7"},
        {"198.51.100.20\n", "198.51.100.20"},
        {"var ip = '203.0.113.999'", ""},
        {"var ip = ''", ""},
        {"var ip = '<script>alert(1)</script>'", ""},
        {"<html>no address here</html>", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CLedPublicIp::Parse(c.body), QString::fromLatin1(c.expected)) << c.body;

    // A refused address comes back as an invalid URL. HTTPS passes; plain HTTP, an empty text and
    // a local file do not.
    EXPECT_TRUE(CLedPublicIp::UsableUrl("https://ip.example.com/").isValid());
    EXPECT_FALSE(CLedPublicIp::UsableUrl("http://ip.example.com/").isValid());
    EXPECT_FALSE(CLedPublicIp::UsableUrl("").isValid());
    EXPECT_FALSE(CLedPublicIp::UsableUrl("file:///etc/passwd").isValid());
}

TEST(LocalAdapters, DefaultGatewayFromTheRoutingTable)
{
    // The kernel writes addresses as hex numbers in the byte order of a little-endian machine:
    // 0100A8C0 read from its end is C0 A8 00 01, or 192.168.0.1. The default route is the row with
    // destination and mask zero; its flags 0003 mean up and through a gateway.
    const QByteArray table =
        "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n"
        "eth0\t0000A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n"
        "eth0\t00000000\t0100A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"
        "wlan0\t0000000A\t00000000\t0001\t0\t0\t0\t000000FF\t0\t0\t0\n";
    EXPECT_EQ(CLedLocalAdapters::DefaultGateway(table, "eth0"), "192.168.0.1");
    // wlan0 has a row for its own subnet but no default route, so it has no gateway, and eth0's
    // must not be returned for it.
    EXPECT_EQ(CLedLocalAdapters::DefaultGateway(table, "wlan0"), "");
    EXPECT_EQ(CLedLocalAdapters::DefaultGateway(table, "eth1"), "");
    EXPECT_EQ(CLedLocalAdapters::DefaultGateway("garbage", "eth0"), "");
}

TEST(LocalAddressChange, ArgumentListsAndAdapterNames)
{
    tagLocalAddressRequest r;
    r.adapter = "eth0";
    r.ip = "192.168.0.10";
    r.prefix = 24;
    r.gateway = "192.168.0.1";
    EXPECT_EQ(CLedLocalAddressChange::ModifyArgs("u-1", r),
              QStringList({"connection", "modify", "uuid", "u-1", "ipv4.method", "manual", "ipv4.addresses",
                           "192.168.0.10/24", "ipv4.gateway", "192.168.0.1"}));
    // The address, prefix and gateway set above stay in the request; with dhcp set they must not
    // appear in the arguments.
    r.dhcp = true;
    // The empty arguments are needed: they clear the fixed address and gateway stored in the
    // connection, which would otherwise stay beside the automatic ones.
    EXPECT_EQ(CLedLocalAddressChange::ModifyArgs("u-1", r),
              QStringList({"connection", "modify", "uuid", "u-1", "ipv4.method", "auto", "ipv4.addresses", "",
                           "ipv4.gateway", ""}));
    // The adapter name stays one element of the list, so a blank or semicolon in it needs no
    // quoting and cannot split into further arguments.
    EXPECT_EQ(CLedLocalAddressChange::ConnectionArgs("a b;rm x"),
              QStringList({"-g", "GENERAL.CON-UUID", "device", "show", "a b;rm x"}));
    EXPECT_TRUE(CLedLocalAddressChange::IsAdapterName("a b;rm x"));
    EXPECT_TRUE(CLedLocalAddressChange::IsAdapterName("enp0s31f6"));
    EXPECT_FALSE(CLedLocalAddressChange::IsAdapterName(""));
    // nmcli would read a name with leading dashes as an option. The last name below has 21
    // characters, and Linux allows 15 for an interface.
    EXPECT_FALSE(CLedLocalAddressChange::IsAdapterName("--help"));
    EXPECT_FALSE(CLedLocalAddressChange::IsAdapterName("eth0\nx"));
    EXPECT_FALSE(CLedLocalAddressChange::IsAdapterName("averyveryverylongname"));
}
