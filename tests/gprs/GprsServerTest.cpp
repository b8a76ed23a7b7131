// The program's GPRS server: modems register with it and it reports who is online.
#include "GprsFixture.h"

#include "comm/gprs/LedGprsServer.h"
#include "common/TempHome.h"
#include "platform/DataFolder.h"
#include "platform/IniFile.h"

#include "comm/gprs/LedRelayFrame.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <chrono>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace {

bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 5000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

class GprsServer : public GprsTest
{
protected:
    void SetUp() override
    {
        GprsTest::SetUp();
        const QString ini = DataPath("SysConfig.ini");
        WritePrivateProfileString("GPRS", "Enabled", "1", ini);
        WritePrivateProfileString("GPRS", "Ip", "127.0.0.1", ini);
        WritePrivateProfileString("GPRS", "Port", "0", ini);
        WritePrivateProfileString("GPRS", "AllowedTerminals", "QV-GP000001", ini);
        WritePrivateProfileString("GPRS", "RegisterTimeoutMs", "300", ini);
        WritePrivateProfileString("GPRS", "IdleTimeoutMs", "300", ini);
        WritePrivateProfileString("GPRS", "RefuseDelayMs", "50", ini);
        for (const char* id : {"QV-GP000001", "QV-GP000002", "QV-GP000009"})
            WritePrivateProfileString("GPRS_Terminals", id, SimModem::TestSecret(id), ini);
    }
};

} // namespace

TEST_F(GprsServer, ReportsAllowedModemsAndDropsClosedAndSilentOnes)
{
    CLedGprsServer server;
    ASSERT_EQ(server.Load(), 1);
    server.SetAllowedTerminals({QStringLiteral("QV-GP000002")}); // the project's ids
    server.StartFromConfig();
    ASSERT_EQ(server.IsRunning(), 1);
    const int port = server.Port();
    ASSERT_GT(port, 0);

    SimModem one(QStringLiteral("QV-GP000001"), port);      // allowed by the setting
    SimModem two(QStringLiteral("QV-GP000002"), port);      // a project terminal
    SimModem stranger(QStringLiteral("QV-GP000009"), port); // on no list
    EXPECT_EQ(one.WaitRegistered(5000), 1);
    EXPECT_EQ(two.WaitRegistered(5000), 1);
    EXPECT_EQ(stranger.WaitRegistered(5000), 0);
    EXPECT_TRUE(stranger.WaitClosed(5000));
    EXPECT_EQ(server.GetOnlineCount(), 2);
    EXPECT_EQ(server.GetOnlineTerminalIds(), QStringLiteral("QV-GP000001,QV-GP000002"));
    EXPECT_EQ(server.OnlineTerminalIdList(), (QStringList{"QV-GP000001", "QV-GP000002"}));

    // Starting again from the settings leaves the running server as it is.
    server.StartFromConfig();
    EXPECT_EQ(server.Port(), port);
    EXPECT_EQ(server.GetOnlineCount(), 2);

    one.Close();
    two.SetSilent(true);
    EXPECT_TRUE(WaitFor([&] { return server.GetOnlineCount() == 0; }));
    EXPECT_EQ(server.GetOnlineTerminalIds(), QString());
    EXPECT_TRUE(two.WaitClosed(5000));
}

TEST_F(GprsServer, ConnectionsThatNeverRegisterOrFallSilentAreDropped)
{
    CLedGprsServer server;
    server.Load();
    server.StartFromConfig();
    ASSERT_EQ(server.IsRunning(), 1);
    // A connection that sends nothing is closed once the registration time has passed.
    QTcpSocket raw;
    raw.connectToHost(QStringLiteral("127.0.0.1"), quint16(server.Port()));
    ASSERT_TRUE(raw.waitForConnected(5000));
    EXPECT_TRUE(raw.state() == QAbstractSocket::UnconnectedState || raw.waitForDisconnected(5000));
    // A modem that registers and then sends no heartbeats.
    SimModem mute(QStringLiteral("QV-GP000001"), server.Port(), nullptr, SimProtocol::Classic, 0);
    ASSERT_EQ(mute.WaitRegistered(5000), 1);
    EXPECT_EQ(server.GetOnlineCount(), 1);
    EXPECT_TRUE(mute.WaitClosed(5000)); // no heartbeats: dropped after the idle time
    EXPECT_TRUE(WaitFor([&] { return server.GetOnlineCount() == 0; }));
}

TEST_F(GprsServer, StopFreesThePortAndStartTwiceRebinds)
{
    CLedGprsServer server;
    server.Load();
    ASSERT_EQ(server.StartServer(QStringLiteral("127.0.0.1"), 0), 1);
    const int first = server.Port();
    ASSERT_EQ(server.StartServer(QStringLiteral("127.0.0.1"), first), 1); // restarts on the same port
    EXPECT_EQ(server.Port(), first);
    server.Stop();
    EXPECT_EQ(server.IsRunning(), 0);
    EXPECT_EQ(server.Port(), 0);
    QTcpServer probe;
    EXPECT_TRUE(probe.listen(QHostAddress(QStringLiteral("127.0.0.1")), quint16(first)));
    probe.close();
    // An address that is no address, or one this machine does not have, is not bound.
    EXPECT_EQ(server.StartServer(QStringLiteral("not-an-address"), 0), 0);
    EXPECT_EQ(server.StartServer(QStringLiteral("192.0.2.1"), 0), 0);
    EXPECT_EQ(server.GetOnlineCount(), 0);
}

TEST_F(GprsServer, DisabledServerReportsNothing)
{
    // Off without the setting (a fresh data folder), and when it says so.
    {
        TempHome fresh;
        EXPECT_EQ(CLedGprsServer().Load(), 0);
    }
    WritePrivateProfileString("GPRS", "Enabled", "0", DataPath("SysConfig.ini"));
    CLedGprsServer server;
    EXPECT_EQ(server.Load(), 0);
    server.StartFromConfig();
    EXPECT_EQ(server.StartServer(QStringLiteral("127.0.0.1"), 0), 0);
    EXPECT_EQ(server.IsRunning(), 0);
    EXPECT_EQ(server.GetOnlineCount(), 0);
    EXPECT_EQ(server.GetOnlineTerminalIds(), QString());
}

TEST_F(GprsServer, RegistersOnlyWithTheSecretAndNeverReplacesALiveOne)
{
    const QString ini = DataPath("SysConfig.ini");
    // QV-GP000003 is allowed but has no secret.
    WritePrivateProfileString("GPRS", "AllowedTerminals", "QV-GP000001;QV-GP000003", ini);
    CLedGprsServer server;
    ASSERT_EQ(server.Load(), 1);
    server.StartFromConfig();
    ASSERT_EQ(server.IsRunning(), 1);
    SimModem live(QStringLiteral("QV-GP000001"), server.Port(), nullptr, SimProtocol::Classic, 50);
    ASSERT_EQ(live.WaitRegistered(5000), 1);

    struct Attempt
    {
        const char* name;
        const char* id;
        QByteArray secret;
    };
    const Attempt attempts[] = {
        {"a wrong secret", "QV-GP000001", "guess"},
        {"the right secret while the terminal is online", "QV-GP000001", SimModem::TestSecret("QV-GP000001")},
        {"an allowed id without a configured secret", "QV-GP000003", "anything"},
        {"an id that is not allowed", "QV-GP000009", SimModem::TestSecret("QV-GP000009")},
    };
    for (const Attempt& a : attempts) {
        const auto t0 = std::chrono::steady_clock::now();
        SimModem thief(QString::fromLatin1(a.id), server.Port(), nullptr, SimProtocol::Classic, 50, a.secret);
        EXPECT_EQ(thief.WaitRegistered(5000), 0) << a.name;
        EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(45)) << a.name;
        EXPECT_TRUE(thief.WaitClosed(5000)) << a.name;
    }
    EXPECT_EQ(server.OnlineTerminalIdList(), QStringList{"QV-GP000001"});
    EXPECT_FALSE(live.Closed());
    // The good terminal of the project still registers.
    server.SetAllowedTerminals({QStringLiteral("QV-GP000002")});
    SimModem good(QStringLiteral("QV-GP000002"), server.Port());
    EXPECT_EQ(good.WaitRegistered(5000), 1);
    EXPECT_TRUE(WaitFor([&] { return server.GetOnlineCount() == 2; }));
}

TEST_F(GprsServer, AConnectionFloodFromOneAddressLeavesRoom)
{
    WritePrivateProfileString("GPRS", "MaxPerSource", "4", DataPath("SysConfig.ini"));
    WritePrivateProfileString("GPRS", "RegisterTimeoutMs", "10000", DataPath("SysConfig.ini"));
    CLedGprsServer server;
    server.Load();
    server.StartFromConfig();
    ASSERT_EQ(server.IsRunning(), 1);
    // The soft descriptor limit was raised to the hard one.
    rlimit r{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &r), 0);
    EXPECT_EQ(r.rlim_cur, r.rlim_max);
    std::vector<int> flood;
    for (int i = 0; i < 50; ++i) {
        const int fd = ConnectFrom("127.0.0.2", server.Port());
        if (fd >= 0)
            flood.push_back(fd);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    int open = 0;
    for (int fd : flood)
        open += PeerClosed(fd, 0) ? 0 : 1;
    EXPECT_EQ(open, 4);
    SimModem good(QStringLiteral("QV-GP000001"), server.Port());
    EXPECT_EQ(good.WaitRegistered(5000), 1);
    CloseAll(flood);
}
