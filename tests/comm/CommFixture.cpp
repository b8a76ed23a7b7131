/*
 * Sets up the surroundings of a command test: short waits, simulated cards on pseudo-terminals,
 * and screens that point at them. NewCard creates a card and its link, then lists the link's
 * device in the ini file through AddPort; the index that comes back goes to MakeScreen, which ties
 * a screen to that card. The timing and the serial line factory are shared by the whole process,
 * so TearDown puts both back.
 */
#include "CommFixture.h"

#include "comm/transport/LedSerialPortList.h"
#include "comm/transport/SerialLine.h"
#include "platform/DataFolder.h"
#include "platform/IniFile.h"

#include <chrono>
#include <thread>

CLedTiming FastTiming()
{
    CLedTiming t;
    t.classicAckPollMs = 20;
    t.classicAckPolls = 50; // 1 s
    t.serialOpenReadTimeoutMs = 1000;
    t.packetSerialReadTimeoutMs = 50; // 450 ms for an answer
    t.tcpConnectMs = 2000;
    t.tcpSendPauseMs = 0;
    t.tcpClosePauseMs = 0;
    t.tcpSendLimitMs = 2000;
    t.netAckSeconds = 1;
    t.netFirmwareAckSeconds = 2;
    return t;
}

QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

void CommTest::SetUp()
{
    SetLedTiming(FastTiming());
}

void CommTest::TearDown()
{
    // The links hold references to the cards, so they must go first.
    m_links.clear();
    m_cards.clear();
    ISerialLine::SetFactory({});
    SetLedTiming(CLedTiming{});
}

int CommTest::AddPort(const QString& device)
{
    // Each write replaces the whole ini value, so the full list is kept and rewritten; otherwise a
    // second card would unlist the first.
    m_ports << device;
    WritePrivateProfileString("Serial", "ExtraPorts", m_ports.join(';'), DataPath("SysConfig.ini"));
    return int(CLedSerialPortList::Ports().indexOf(device));
}

CommTest::CardOnPort CommTest::NewCard(int series, const SimCardConfig& config)
{
    m_cards.push_back(std::make_unique<SimCard>(config));
    SimCard& card = *m_cards.back();
    m_links.push_back(
        std::make_unique<SimPtyLink>(card, series == 0 ? SimProtocol::Classic : SimProtocol::Packet));
    SimPtyLink& link = *m_links.back();
    return {card, link, AddPort(link.DevicePath())};
}

std::unique_ptr<CLedScreenObj> CommTest::MakeScreen(int model, int address, int portIndex, int width,
                                                    int height)
{
    auto screen = std::make_unique<CLedScreenObj>(QStringLiteral("屏1"), width, height);
    screen->SetCardModel(model);
    screen->m_nColorType = 1;
    screen->m_nScreenNo = address;
    screen->m_nComPort = portIndex;
    screen->m_nBaudIndex = 3;
    screen->m_nCommMode = COMM_MODE_SERIAL;
    return screen;
}

bool CommTest::WaitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    // The condition is tested before the time, so even a timeout of 0 tests it once.
    for (int waited = 0; !condition(); waited += 2) {
        if (waited >= timeoutMs)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}
