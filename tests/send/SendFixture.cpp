/*
 * Gives the send tests their screens, expected data and simulated cards. A test builds a screen,
 * attaches a card to it, compiles the expected buffers and then compares them with what the card
 * stored. Attaching rewrites the screen's connection settings, and for some routes the shared
 * SysConfig.ini too. The waits are shortened for each test and put back to their defaults
 * afterwards.
 */
#include "SendFixture.h"

#include "comm/protocol/LedCommandCodes.h"
#include "comm/protocol/XorChecksum.h"
#include "comm/transport/LedSerialPortList.h"
#include "model/LedProgramObj.h"
#include "model/LedTextObj.h"
#include "platform/DataFolder.h"
#include "platform/IniFile.h"

QByteArray FromHex(const char* hex)
{
    return QByteArray::fromHex(QByteArray(hex).replace(' ', ""));
}

namespace {

CLedTextObj* AddText(CLedScreenObj& screen, CLedProgramObj* program, const QString& text, int x, int y, int w,
                     int h, bool cardFont)
{
    auto* area = new CLedTextObj(QStringLiteral("文本"), screen.m_nCardSeries);
    program->m_areas.AddHead(area);
    area->m_pProgram = program;
    area->m_nX = x;
    area->m_nY = y;
    area->m_nWidth = w;
    area->m_nHeight = h;
    area->m_bCardFont = cardFont ? 1 : 0;
    area->m_bMultiLine = 1;
    area->m_nEffect = 1;
    area->m_strText = text;
    return area;
}

} // namespace

std::unique_ptr<CLedScreenObj> TextScreen(int model, int width, int height)
{
    auto screen = std::make_unique<CLedScreenObj>(QStringLiteral("屏1"), width, height);
    // Comes before the texts, because AddText hands the screen's card series to each area it
    // creates.
    screen->SetCardModel(model);
    screen->m_nColorType = 1;
    screen->m_nScreenNo = 1;
    CLedProgramObj* first = screen->AddNewProgram();
    AddText(*screen, first, QStringLiteral("欢迎光临 Welcome"), 0, 0, width, 16, true);
    // 41 characters six times make 246, far more than a strip 128 wide and 16 high shows at once,
    // so the text needs several pages.
    AddText(*screen, first, QString::fromUtf8("滚动文字 LED scrolling text, page after page ").repeated(6), 0,
            16, width, 16, false);
    CLedProgramObj* second = screen->AddNewProgram();
    AddText(*screen, second, QStringLiteral("第二个节目"), 0, 0, width, height, false);
    return screen;
}

ExpectedData CompileExpected(const CLedScreenObj& screen, int address)
{
    ExpectedData e;
    // Address and command lead both buffers because the comparison with the card includes them;
    // EncodePrograms appends behind them.
    e.data1.PutU8(address);
    e.data1.PutU8(CMD_DATA);
    e.data2.PutU8(address);
    e.data2.PutU8(CMD_DATA_PASS2);
    // Encoding works on a clone, so the caller's screen stays as it was.
    std::unique_ptr<CLedScreenObj> copy = screen.CloneForCompile();
    EXPECT_EQ(copy->EncodePrograms(e.data1, e.data2), 0);
    if (screen.m_nCardSeries == 0) {
        const QByteArray& d = e.data1.Data();
        // The checksum is worked out before it is appended, so it covers address, command and
        // programs but not itself: 102 bytes for 100 bytes of programs.
        e.data1.PutU8(XorChecksum(reinterpret_cast<const uint8_t*>(d.constData()), int(d.size())));
    }
    return e;
}

void SendTest::SetUp()
{
    CLedTiming t;
    t.classicAckPollMs = 20;
    t.classicAckPolls = 50;
    t.serialOpenReadTimeoutMs = 1000;
    t.packetSerialReadTimeoutMs = 50;
    t.tcpConnectMs = 2000;
    t.tcpSendPauseMs = 0;
    t.tcpClosePauseMs = 0;
    t.tcpSendLimitMs = 2000;
    t.netAckSeconds = 1;
    t.netFirmwareAckSeconds = 2;
    t.udpAnswerMs = 300;
    t.directAckMs = 300;
    t.directReplyMs = 300;
    t.usbPieceSleepMs = 0;
    // Replaces the timing for all later commands, not just this fixture's; fields not set above
    // keep their defaults.
    SetLedTiming(t);
}

void SendTest::TearDown()
{
    // Links go before cards, since each link was built on a reference to its card.
    m_ptys.clear();
    m_tcps.clear();
    m_udps.clear();
    m_cards.clear();
    SetLedTiming(CLedTiming{});
}

SimCard& SendTest::Attach(CLedScreenObj& screen, Via via)
{
    // The card's properties are read here, so set the screen's number, model, size and colour
    // before attaching.
    SimCardConfig config;
    config.address = via == Via::Serial ? screen.m_nScreenNo : 1;
    config.cardTypeCode = screen.GetCardTypeCode();
    config.classicModel = screen.m_nCardModel;
    config.width = screen.m_nWidth;
    config.height = screen.m_nHeight;
    config.colourType = screen.m_nColorType;
    config.directEndSeq = via == Via::Direct;
    m_cards.push_back(std::make_unique<SimCard>(config));
    // Stays valid when more cards are attached: the vector may move its pointers, but not the
    // cards they own.
    SimCard& card = *m_cards.back();
    const SimProtocol protocol = screen.m_nCardSeries == 0 ? SimProtocol::Classic : SimProtocol::Packet;
    const QString config_ = DataPath(QStringLiteral("SysConfig.ini"));
    switch (via) {
    case Via::Serial: {
        m_ptys.push_back(std::make_unique<SimPtyLink>(card, protocol));
        m_ports << m_ptys.back()->DevicePath();
        // Writes the whole list again so that ports attached earlier stay listed, and does so
        // before the new port's index is looked up.
        WritePrivateProfileString("Serial", "ExtraPorts", m_ports.join(';'), config_);
        screen.m_nCommMode = COMM_MODE_SERIAL;
        screen.m_nComPort = int(CLedSerialPortList::Ports().indexOf(m_ports.back()));
        screen.m_nBaudIndex = 3;
        break;
    }
    case Via::Tcp:
        m_tcps.push_back(std::make_unique<SimTcpLink>(card, protocol));
        screen.m_nCommMode = COMM_MODE_NETWORK;
        screen.m_strIpAddress = QStringLiteral("127.0.0.1");
        screen.m_nPort = m_tcps.back()->Port();
        break;
    case Via::Udp:
    case Via::Direct:
        m_udps.push_back(std::make_unique<SimUdpLink>(card));
        m_lastUdp = m_udps.back().get();
        if (via == Via::Udp) {
            screen.m_nCommMode = COMM_MODE_NETWORK;
            screen.m_strIpAddress = QStringLiteral("127.0.0.1");
            screen.m_nPort = m_lastUdp->Port();
        } else {
            // This route is set up in the ini file rather than in the screen, so a second direct
            // card replaces the port of the first. The broadcast address is a loopback one and
            // keeps the packets on this machine.
            screen.m_nCommMode = COMM_MODE_UDP;
            WritePrivateProfileString("Network", "BroadcastAddress", "127.255.255.255", config_);
            WritePrivateProfileString("Network", "DirectCardPort", QString::number(m_lastUdp->Port()),
                                      config_);
            WritePrivateProfileString("Network", "DirectLocalPort", "0", config_);
        }
        break;
    }
    return card;
}
