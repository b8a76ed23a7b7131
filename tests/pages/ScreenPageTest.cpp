// The screen page: a read-only summary worked out from the screen alone.
#include "PageFixture.h"

#include "model/ModelGlobals.h"
#include "pages/LedObjPropertyScreen.h"
#include "pages/LedScreenSummary.h"
#include "platform/TextIds.h"

#include <QLabel>

// Each case fills a fresh screen and compares the returned texts with the table. No page or widget
// takes part, so a failure points at the summary itself.
TEST(ScreenSummary, TextsComeFromTheScreenAlone)
{
    // Port names come from this replaceable function, so the serial case does not depend on the
    // machine: index 2 must read /dev/ttyUSB2.
    SetSerialPortNameProvider([](int index) { return QStringLiteral("/dev/ttyUSB%1").arg(index); });
    const QString net = LoadStr(TextId::kNetworkComm);
    const QString seven = QStringLiteral("       ");
    struct Case
    {
        // kb is the stored memory size in KB: 338 reads 338KByte, while at 0 the expected text
        // varies with the model, such as 696KByte for model 16. Mode 9, model 30 and colour type 7
        // are expected as plain digits.
        int model, kb, commMode, mapping, colorType;
        QString memory, comm, cardModel, colour;
    } const cases[] = {
        {11, 0, COMM_MODE_NETWORK, 0, 0, "2MByte", net + seven + "192.168.1.9" + seven + "5005", "QV-L",
         LoadStr(TextId::kSingleColor)},
        {11, 0, COMM_MODE_UDP, 0, 1, "2MByte", net + seven + "192.168.1.9" + seven + "5005", "QV-L",
         LoadStr(TextId::kDualColor)},
        {11, 0, COMM_MODE_NET_SERVER, 0, 7, "2MByte", LoadStr(TextId::kNetServerComm), "QV-L", "7"},
        {30, 338, 9, 0, 0, "338KByte", "9", "30", LoadStr(TextId::kSingleColor)},
        {16, 0, COMM_MODE_GPRS_MAPPING, 1, 0, "696KByte", net + seven + seven + "860000000000001", "QV-k5S3",
         LoadStr(TextId::kSingleColor)},
        {16, 0, COMM_MODE_GPRS_MAPPING, 0, 0, "696KByte",
         LoadStr(TextId::kSerialComm) + seven + seven + "115200", "QV-k5S3", LoadStr(TextId::kSingleColor)},
        {16, 0, COMM_MODE_GPRS_MAPPING, 2, 0, "696KByte", LoadStr(TextId::kGprsComm), "QV-k5S3",
         LoadStr(TextId::kSingleColor)},
        {0, 0, COMM_MODE_SERIAL, 0, 0, "2048KByte",
         LoadStr(TextId::kSerialComm) + "     /dev/ttyUSB2   " + LoadStr(TextId::kBaudRate) + "  :115200",
         "QV-S", LoadStr(TextId::kSingleColor)},
        {40, 0, COMM_MODE_GPRS_TERMINAL, 0, 0, "1024KByte",
         LoadStr(TextId::kGprsComm) + seven + "QV-GP000001" + seven + "13900000000", "QV-k6V1",
         LoadStr(TextId::kSingleColor)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.memory.toStdString() + " " + c.comm.toStdString());
        CLedScreenObj s(QStringLiteral("s"), 320, 48);
        s.SetCardModel(c.model);
        s.m_nMemorySize = c.kb * 1024;
        s.m_nCommMode = c.commMode;
        s.m_nMappingMode = c.mapping;
        s.m_nColorType = c.colorType;
        // The connection fields are filled whatever the mode, so a text that picks up a field of
        // another mode fails: server mode expects its name alone.
        s.m_strIpAddress = "192.168.1.9";
        s.m_nPort = 5005;
        s.m_strTerminalImei = "860000000000001";
        s.m_strTerminalId = "QV-GP000001";
        s.m_strSimNumber = "13900000000";
        s.m_nComPort = 2;
        // An index, not a rate: the serial texts must turn 3 into 115200.
        s.m_nBaudIndex = 3;
        const CLedScreenSummary t = CLedScreenSummary::Of(s);
        EXPECT_EQ(t.memory, c.memory);
        EXPECT_EQ(t.commMode, c.comm);
        EXPECT_EQ(t.cardModel, c.cardModel);
        EXPECT_EQ(t.colorType, c.colour);
        EXPECT_EQ(t.width, "320");
        EXPECT_EQ(t.height, "48");
        EXPECT_EQ(s.m_nMemorySize, c.kb * 1024); // nothing is written to the screen
    }
    // The provider would otherwise stay in place for tests that run later.
    SetSerialPortNameProvider(nullptr);
    // The exact memory text.
    const std::tuple<int, bool, const char*> sizes[] = {{1536, true, "1.5MByte"}, {1024, true, "1024KByte"},
                                                        {2048, true, "2MByte"},   {1696, true, "1696KByte"},
                                                        {2560, true, "2.5MByte"}, {1536, false, "1536KByte"},
                                                        {64, true, "64KByte"},    {1280, true, "1.25MByte"}};
    // With the flag true, 1536 / 1024 reads 1.5MByte, yet 1024 and 1696 stay in KByte; with it
    // false, 1536 does too.
    for (const auto& [kb, mb, text] : sizes)
        EXPECT_EQ(CLedScreenObj::FormatMemorySize(kb, mb), QString::fromLatin1(text)) << kb;
}

using ScreenPage = PageFixture;

// Shows a screen with known codes, then one whose model and mode have no name. A page that skipped
// a label for want of a name would still show the first screen's text.
TEST_F(ScreenPage, NoFieldKeepsThePreviousScreensText)
{
    CLedScreenObj other(QStringLiteral("o"), 64, 16);
    other.SetCardModel(33); // no such model
    other.m_nCommMode = 8;  // no such mode
    other.m_nColorType = 5;
    screen->m_nCommMode = COMM_MODE_NET_SERVER;
    host->ShowObject(screen.get());
    ASSERT_EQ(host->CurrentPage(), host->Page(LedPageKind::Screen));
    EXPECT_EQ(Control<QLabel>("commMode")->text(), LoadStr(TextId::kNetServerComm));
    EXPECT_EQ(Control<QLabel>("cardModel")->text(), "QV-k6V1");
    host->ShowObject(&other);
    EXPECT_EQ(Control<QLabel>("commMode")->text(), "8");
    EXPECT_EQ(Control<QLabel>("cardModel")->text(), "33");
    EXPECT_EQ(Control<QLabel>("colorType")->text(), "5");
    EXPECT_EQ(Control<QLabel>("screenWidth")->text(), "64");
    EXPECT_EQ(Control<QLabel>("memory")->text(), QStringLiteral("%1KByte").arg(other.m_nMemorySize / 1024));
    // Puts the fixture's screen back on the page before the local one is destroyed.
    host->ShowObject(screen.get());
}
