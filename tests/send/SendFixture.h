#pragma once

#include "carddata/LedCardBuffer.h"
#include "comm/commands/LedCmdObj.h"
#include "comm/transport/LedTiming.h"
#include "model/LedScreenObj.h"
#include "sim/SimCard.h"
#include "sim/SimCommandRun.h"
#include "sim/SimLink.h"
#include "sim/SimUdpLink.h"

#include <QByteArray>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// How a test reaches its simulated card.
enum class Via
{
    Serial, // a pseudo-terminal listed as a serial port (mode 0)
    Tcp,    // classic card behind TCP on 127.0.0.1 (mode 2, series 0)
    Udp,    // packet card behind UDP on 127.0.0.1 (mode 2, series 1 and 2)
    Direct, // packet card reached by broadcast to 127.255.255.255 (mode 3)
};

// Parses "01 A8 ..." (spaces ignored).
QByteArray FromHex(const char* hex);

// A screen of the card model with two programs of text areas: character mode and pages
// of drawn text, enough for several packets on every series.
std::unique_ptr<CLedScreenObj> TextScreen(int model, int width = 128, int height = 32);

// What the card should store: the payload as the data command builds it, compiled from
// the screen independently (first buffer with its checksum on series 0; second buffer).
struct ExpectedData
{
    CLedCardBuffer data1, data2;
};
ExpectedData CompileExpected(const CLedScreenObj& screen, int address);

// A data folder of its own, a recording notifier, short waits, and simulated cards that
// the fixture keeps until the test ends.
class SendTest : public SimCommandTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A simulated card matching the screen (address, model, size, colour) behind `via`;
    // the screen's settings (port, address, mode) are pointed at it.
    SimCard& Attach(CLedScreenObj& screen, Via via);
    SimUdpLink* LastUdp() const { return m_lastUdp; }

    QStringList m_ports;
    std::vector<std::unique_ptr<SimCard>> m_cards; // outlive their links
    std::vector<std::unique_ptr<SimPtyLink>> m_ptys;
    std::vector<std::unique_ptr<SimTcpLink>> m_tcps;
    std::vector<std::unique_ptr<SimUdpLink>> m_udps;
    SimUdpLink* m_lastUdp = nullptr;
};
