// The card search dialog's rules: report columns and rows, reply to texts and to
// screens, the copy rule, and the template screens of a find.
#include "cardsettings/ScreenCharescLogic.h"

#include "common/TempHome.h"
#include "model/LedScreenObj.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"

#include <gtest/gtest.h>

namespace {

// Builds a reply in which the code, model, size and colour vary by case while the other fields
// stay fixed; the tests below compare against these fixed values. A model of -1 stands for a card
// code that is not listed.
tagSearchReply MakeReply(int code, int model, int width, int height, int colourByte)
{
    tagSearchReply r;
    r.nScreenNo = 4;
    r.nCardCode = code;
    r.nModel = model;
    r.nWidth = width;
    r.nHeight = height;
    // The colour argument counts from 1 and the field from 0: 1 becomes 0 (single colour) and 2
    // becomes 1 (dual colour).
    r.nColorType = colourByte - 1;
    r.nRowOrder = 0;
    r.nDotClock = 3;
    r.nModuleType = 2;
    r.nScanMode = 5;
    r.nScanParam1 = 8;
    r.nDecoder138 = 1;
    const uint8_t ip[4] = {192, 168, 0, 77}, gw[4] = {192, 168, 0, 1}, mask[4] = {255, 255, 255, 0};
    // Bytes below 0x10 are included on purpose: the text form must pad them, as in
    // "00:0A:BC:DE:F0:01".
    const uint8_t mac[6] = {0x00, 0x0A, 0xBC, 0xDE, 0xF0, 0x01};
    std::copy(ip, ip + 4, r.abIp);
    std::copy(gw, gw + 4, r.abGateway);
    std::copy(mask, mask + 4, r.abMask);
    std::copy(mac, mac + 6, r.abMac);
    r.nUdpPort = 5005;
    return r;
}

} // namespace

// Pins the order of the columns together with the order of the row texts. The two must change
// together, or values would land under the wrong heading.
TEST(ScreenCharescLogic, ColumnsAndRowLayouts)
{
    using namespace TextId;
    const auto serial = CScreenCharescLogic::Columns(CScreenCharescLogic::kModeSerial);
    const std::vector<std::pair<int, int>> serialWant = {
        {kScreenNumber, 30}, {kModel, 60},      {kCommMode, 60},    {kSerialPortNumber, 60},
        {kBaudRate, 60},     {kScreenType, 60}, {kScreenWidth, 60}, {kScreenHeight, 60}};
    // An ASSERT, because the loop below indexes both lists by the same counter.
    ASSERT_EQ(serial.size(), serialWant.size());
    for (size_t i = 0; i < serial.size(); ++i) {
        EXPECT_EQ(serial[i].nTextId, serialWant[i].first) << i;
        EXPECT_EQ(serial[i].nWidth, serialWant[i].second) << i;
    }
    const auto net = CScreenCharescLogic::Columns(CScreenCharescLogic::kModeNetwork);
    const std::vector<std::pair<int, int>> netWant = {
        {kModel, 40},       {kIpAddress, 110}, {kSubnetMask, 110}, {kGateway, 110},    {kPortNumber, 50},
        {kMacAddress, 120}, {kScreenType, 50}, {kScreenWidth, 40}, {kScreenHeight, 40}};
    ASSERT_EQ(net.size(), netWant.size());
    for (size_t i = 0; i < net.size(); ++i) {
        EXPECT_EQ(net[i].nTextId, netWant[i].first) << i;
        EXPECT_EQ(net[i].nWidth, netWant[i].second) << i;
    }

    // Each text field gets a letter of its own, so a swapped or missing column shows directly in
    // the expected lists.
    tagCardSearchResult r;
    r.m_strScreenNo = "n";
    r.m_strModel = "m";
    r.m_strCommMode = "c";
    r.m_strPort = "p";
    r.m_strBaud = "b";
    r.m_strColor = "k";
    r.m_strWidth = "w";
    r.m_strHeight = "h";
    r.m_strIp = "i";
    r.m_strMask = "s";
    r.m_strGateway = "g";
    r.m_strMac = "a";
    EXPECT_EQ(CScreenCharescLogic::RowTexts(r), (QStringList{"n", "m", "c", "p", "b", "k", "w", "h"}));
    // The flag alone switches the layout of the same result. Screen number, communication mode and
    // baud rate drop out, while address, mask, gateway and MAC come in: 8 - 3 + 4 = 9 texts. The
    // port moves from position 3 to 4.
    r.m_bNetwork = 1;
    EXPECT_EQ(CScreenCharescLogic::RowTexts(r), (QStringList{"m", "i", "s", "g", "p", "a", "k", "w", "h"}));
}

// Checks the two ways a reply is used: as display texts for the table, and as numbers in a screen
// object. They treat the same reply differently, for example in the blanks after an address and in
// the screen number.
TEST(ScreenCharescLogic, FoundCardFieldMapping)
{
    TempHome home;
    struct Case
    {
        tagSearchReply reply;
        const char* model;
        const char* width;
        const char* height;
        int colourId;
    };
    // The second case has no known model and reads "No-Type". The third lies on the size limit: a
    // width of 10001 reads "NO", while a height of 10000 is still printed.
    const Case cases[] = {
        {MakeReply(8, 5, 384, 32, 1), "QV_U", "384", "32", TextId::kSingleColor},
        {MakeReply(1, -1, 64, 16, 2), "No-Type", "64", "16", TextId::kDualColor},
        {MakeReply(15, 14, 10001, 10000, 2), "QV_k5S", "NO", "10000", TextId::kDualColor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        const tagCardSearchResult r = CScreenCharescLogic::ResultFromReply(c.reply);
        EXPECT_EQ(r.m_strModel, c.model);
        EXPECT_EQ(r.m_strWidth, c.width);
        EXPECT_EQ(r.m_strHeight, c.height);
        EXPECT_EQ(r.m_strColor, LoadStr(c.colourId));
        EXPECT_EQ(r.m_strIp, "192.168.0.77  ");
        EXPECT_EQ(r.m_strGateway, "192.168.0.1  ");
        EXPECT_EQ(r.m_strMask, "255.255.255.0  ");
        EXPECT_EQ(r.m_strPort, "5005");
        EXPECT_EQ(r.m_strMac, "00:0A:BC:DE:F0:01");
        EXPECT_EQ(r.m_bNetwork, 1);
        EXPECT_TRUE(r.m_strBaud.isEmpty());
        // Stays empty although the reply carries screen number 4; the screen object filled further
        // down does take that number.
        EXPECT_TRUE(r.m_strScreenNo.isEmpty());
    }

    // Into a found-screen element: an unlisted code keeps the default model.
    CLedScreenObj unknown;
    // Read from a fresh object instead of being written as a number, so the check holds if the
    // default model changes.
    const int defaultModel = unknown.m_nCardModel;
    // The missing model does not stop the rest of the reply: width 64 and colour 1 (from colour
    // byte 2) are still taken over.
    CScreenCharescLogic::ElementFromReply(cases[1].reply, unknown);
    EXPECT_EQ(unknown.m_nCardModel, defaultModel);
    EXPECT_EQ(unknown.m_nWidth, 64);
    EXPECT_EQ(unknown.m_nColorType, 1);
    CLedScreenObj known;
    CScreenCharescLogic::ElementFromReply(cases[0].reply, known);
    EXPECT_EQ(known.m_nCardModel, 5);
    EXPECT_EQ(known.m_nCardSeries, 0);
    EXPECT_EQ(known.m_nScreenNo, 4);
    EXPECT_EQ(known.m_nWidth, 384);
    EXPECT_EQ(known.m_nColorType, 0);
    EXPECT_EQ(known.m_nModuleType, 2);
    EXPECT_EQ(known.m_nScanMode, 5);
    EXPECT_EQ(known.m_nDecoder138, 1);
    EXPECT_EQ(known.m_strIpAddress, "192.168.0.77"); // no blanks: the screen connects to it
}

// First copies a valid element, then spoils its size and its colour in turn. The same template is
// reused throughout, so each fallback value has to be written by the copy and cannot be a default
// left from construction.
TEST(ScreenCharescLogic, CopyRuleGuardsSizesAndColours)
{
    CLedScreenObj element;
    element.SetCardModel(5);
    element.m_nWidth = 384;
    element.m_nHeight = 32;
    element.m_nColorType = 0;
    element.m_nRowOrder = 0;
    element.m_nDotClock = 3;
    element.m_nScanParam1 = 8;
    CLedScreenObj t;
    CScreenCharescLogic::CopyToTemplate(element, t);
    EXPECT_EQ(t.m_nCardModel, 5);
    EXPECT_EQ(t.m_nCardSeries, 0);
    EXPECT_EQ(t.m_nWidth, 384);
    EXPECT_EQ(t.m_nHeight, 32);
    EXPECT_EQ(t.m_nRowOrder, 0);
    EXPECT_EQ(t.m_nDotClock, 3);
    EXPECT_EQ(t.m_nScanParam1, 8);

    // One bad dimension resets both: 128 x 4000 loses its usable width and becomes 64 x 32. A
    // width of 0 is refused like one that is too large, and 9000 is already too wide here.
    for (auto size : {std::pair{10001, 32}, std::pair{9000, 32}, std::pair{128, 4000}, std::pair{0, 32}}) {
        element.m_nWidth = size.first;
        element.m_nHeight = size.second;
        CScreenCharescLogic::CopyToTemplate(element, t);
        EXPECT_EQ(t.m_nWidth, 64) << size.first << "x" << size.second;
        EXPECT_EQ(t.m_nHeight, 32) << size.first << "x" << size.second;
    }
    // The valid colours are 0 and 1, so these are the nearest values outside. A bad colour resets
    // the scan values along with it: the element still holds dot clock 3, scan parameter 8 and row
    // order 0, yet the template ends with 0, 0 and 1.
    for (int colour : {2, -1}) {
        element.m_nColorType = colour;
        CScreenCharescLogic::CopyToTemplate(element, t);
        EXPECT_EQ(t.m_nColorType, 0) << colour;
        EXPECT_EQ(t.m_nDotClock, 0) << colour;
        EXPECT_EQ(t.m_nScanParam1, 0) << colour;
        EXPECT_EQ(t.m_nRowOrder, 1) << colour;
    }
}

TEST(ScreenCharescLogic, BaudAndPortIndexes)
{
    // The first four texts are the listed rates in index order. A rate that is not listed, such as
    // 19200, and an empty text both fall back to index 2, which is 57600.
    const std::pair<const char*, int> bauds[] = {{"9600", 0},   {"28800", 1}, {"57600", 2},
                                                 {"115200", 3}, {"19200", 2}, {"", 2}};
    for (const auto& b : bauds)
        EXPECT_EQ(CScreenCharescLogic::BaudIndexOfText(b.first), b.second) << b.first;
    // 26 names, so that entries 19 and 20 both exist in the list. Index 19 is the last one that
    // can be found; 20 is also the answer for a name the list does not hold.
    QStringList ports;
    for (int i = 0; i < 26; ++i)
        ports << QStringLiteral("/dev/pts/%1").arg(i);
    EXPECT_EQ(CScreenCharescLogic::PortIndexOfName("/dev/pts/0", ports), 0);
    EXPECT_EQ(CScreenCharescLogic::PortIndexOfName("/dev/pts/19", ports), 19);
    EXPECT_EQ(CScreenCharescLogic::PortIndexOfName("/dev/pts/20", ports), 20); // past the first 20
    EXPECT_EQ(CScreenCharescLogic::PortIndexOfName("/dev/ttyUSB7", ports), 20);
}

// Network mode turns each requested find into a numbered screen of its own, while serial mode
// makes one template that keeps the selected screen's name. In both modes the selected screen
// serves as a source and must not be written to.
TEST(ScreenCharescLogic, TemplatesLeaveTheSelectedScreenAlone)
{
    TempHome home;
    CLedScreenObj selected(QStringLiteral("大屏"), 480, 64);
    selected.SetCardModel(16);
    selected.m_nCommMode = COMM_MODE_UDP;
    selected.m_strIpAddress = QStringLiteral("192.168.0.56");
    std::vector<std::shared_ptr<CLedScreenObj>> elements;
    for (int i = 0; i < 3; ++i) {
        auto e = std::make_shared<CLedScreenObj>();
        // Widths 128, 256 and 384 tell the elements apart, so a template built from the wrong one
        // is noticed.
        CScreenCharescLogic::ElementFromReply(MakeReply(8, 5, 128 * (i + 1), 32, 1), *e);
        // MakeReply gives the same address to each element, so a distinct one is set afterwards.
        e->m_strIpAddress = QStringLiteral("10.0.0.%1").arg(i + 1);
        elements.push_back(e);
    }

    // The count of 2 rules, not the three elements passed: the third is left out. Each template
    // takes the address of its own element and the network mode, not the address and UDP mode of
    // the selected screen.
    const auto net = CScreenCharescLogic::MakeTemplates(CScreenCharescLogic::kModeNetwork, &selected,
                                                        elements, 2, tagCardSearchResult(), {});
    ASSERT_EQ(net.size(), 2u);
    EXPECT_EQ(net[0].strName, QStringLiteral("1-显示屏"));
    EXPECT_EQ(net[1].strName, QStringLiteral("2-显示屏"));
    EXPECT_EQ(net[1].pScreen->m_nWidth, 256);
    EXPECT_EQ(net[1].pScreen->m_nCardModel, 5);
    EXPECT_EQ(net[1].pScreen->m_nCommMode, COMM_MODE_NETWORK);
    EXPECT_EQ(net[1].pScreen->m_strIpAddress, "10.0.0.2");

    tagCardSearchResult serial;
    serial.m_strPort = "/dev/pts/9";
    serial.m_strBaud = "9600";
    // The port and rate come as texts and are turned into indexes: "9600" gives baud index 0, and
    // "/dev/pts/9" is the second name in the list, so port index 1. The width of 128 shows that
    // the first element was used.
    const auto one = CScreenCharescLogic::MakeTemplates(CScreenCharescLogic::kModeSerial, &selected, elements,
                                                        1, serial, {"/dev/pts/3", "/dev/pts/9"});
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].pScreen->m_strName, QStringLiteral("大屏"));
    EXPECT_EQ(one[0].pScreen->m_nCommMode, COMM_MODE_SERIAL);
    EXPECT_EQ(one[0].pScreen->m_nBaudIndex, 0);
    EXPECT_EQ(one[0].pScreen->m_nComPort, 1);
    EXPECT_EQ(one[0].pScreen->m_nWidth, 128);

    // The user's screen is as it was.
    EXPECT_EQ(selected.m_nWidth, 480);
    EXPECT_EQ(selected.m_nCardModel, 16);
    EXPECT_EQ(selected.m_nCommMode, COMM_MODE_UDP);
    EXPECT_EQ(selected.m_strIpAddress, "192.168.0.56");

    // Without a selected screen nothing is prepared.
    EXPECT_TRUE(
        CScreenCharescLogic::MakeTemplates(CScreenCharescLogic::kModeSerial, nullptr, elements, 1, serial, {})
            .empty());
}
