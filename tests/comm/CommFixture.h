#pragma once

#include "comm/commands/LedCmdObj.h"
#include "comm/transport/LedTiming.h"
#include "model/LedScreenObj.h"
#include "sim/SimCard.h"
#include "sim/SimCommandRun.h"
#include "sim/SimLink.h"

#include <QByteArray>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// Waits short enough for tests, long enough for a loaded machine on the paths that succeed.
CLedTiming FastTiming();

QByteArray Bytes(std::initializer_list<int> values);

// A data folder of its own, a recording notifier, fast timing, and helpers that put a
// simulated card on a pseudo-terminal and point a screen's port index at it.
class CommTest : public SimCommandTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Lists the device in SysConfig.ini [Serial] ExtraPorts; returns its port index.
    int AddPort(const QString& device);
    // A simulated card of the series (classic for series 0) on a pseudo-terminal that is
    // listed as a serial port; the fixture keeps both until the test ends.
    struct CardOnPort
    {
        SimCard& card;
        SimPtyLink& link;
        int port; // the port index of its pseudo-terminal
    };
    CardOnPort NewCard(int series, const SimCardConfig& config = SimCardConfig());
    // A screen whose card is that model, at `address` on the given port index.
    std::unique_ptr<CLedScreenObj> MakeScreen(int model, int address, int portIndex, int width = 128,
                                              int height = 32);
    // Polls until the condition holds or the time passes; returns whether it held.
    static bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 5000);

    QStringList m_ports;
    std::vector<std::unique_ptr<SimCard>> m_cards; // outlive their links
    std::vector<std::unique_ptr<SimPtyLink>> m_links;
};
