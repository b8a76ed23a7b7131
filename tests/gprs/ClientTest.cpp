// The data-centre client against the relay on loopback, and against a scripted link for the
// answers a relay of ours never gives.
#include "GprsFixture.h"

#include "comm/gprs/DccMessage.h"
#include "comm/gprs/LedDataCenterClient.h"
#include "comm/gprs/LedDccLink.h"
#include "comm/transport/LedCancelToken.h"
#include "platform/DataFolder.h"
#include "platform/IniFile.h"

#include <deque>

namespace {

// What a scripted link answers and what it was asked.
struct Script
{
    // Returned by each MsgSend. The client takes 0 as a refusal and asks again; a nonzero value
    // ends the attempts and comes back from Send unchanged.
    int sendResult = 1;
    int sendCalls = 0;
    std::vector<tagDccMessage> sent;
    std::deque<tagDccMessage> inbox;
};

// The link shares its script with the fixture, so a test can queue answers and count calls while
// the client holds the link itself.
class ScriptedLink : public ILedDccLink
{
public:
    explicit ScriptedLink(std::shared_ptr<Script> s) : m_s(std::move(s)) {}
    int Init(const QString&, int) override { return 7; }
    int SendAuth(const QString&, const QString&) override { return 1; }
    int MsgSend(const tagDccMessage& m) override
    {
        ++m_s->sendCalls;
        m_s->sent.push_back(m);
        return m_s->sendResult;
    }
    // Ignores the wait time: an empty inbox answers 0 at once, with the length zeroed so that no
    // old payload seems to have arrived.
    int MsgReceive(tagDccMessage& m, int) override
    {
        if (m_s->inbox.empty()) {
            m.nDataLen = 0;
            return 0;
        }
        m = m_s->inbox.front();
        m_s->inbox.pop_front();
        return 1;
    }
    void Close() override {}
    void SetCancelToken(const CLedCancelToken*) override {}

private:
    std::shared_ptr<Script> m_s;
};

// The length goes along explicitly, so a payload may hold a zero byte. Such a payload needs
// QByteArray(1, '\0'), because a literal stops at its first zero and would give an empty message.
tagDccMessage Msg(const QString& id, int type, const QByteArray& data)
{
    tagDccMessage m;
    m.SetTerminalId(id);
    m.nType = uint8_t(type);
    m.SetData(reinterpret_cast<const uint8_t*>(data.constData()), int(data.size()));
    return m;
}

class ScriptedClient : public GprsTest
{
protected:
    void SetUp() override
    {
        GprsTest::SetUp();
        auto s = m_script;
        // Set before Open, which would otherwise get a link that is not scripted. The lambda holds
        // its own shared pointer and so does not depend on the fixture's lifetime.
        ILedDccLink::SetFactory([s] { return std::make_unique<ScriptedLink>(s); });
        // A short bound, so the case in which no online answer comes ends quickly.
        WritePrivateProfileString("RZ_GPRS", "OnlineWaitMs", "50", DataPath("SysConfig.ini"));
        ASSERT_EQ(m_client.Open(), 1);
    }
    void TearDown() override
    {
        m_client.Close();
        // An empty factory takes the scripted link away again; the relay tests below need the real
        // one.
        ILedDccLink::SetFactory({});
        GprsTest::TearDown();
    }
    std::shared_ptr<Script> m_script = std::make_shared<Script>();
    CLedDataCenterClient m_client;
};

} // namespace

TEST_F(ScriptedClient, ReceiveTakesOnlyDataFromTheTerminal)
{
    uint8_t buf[4];
    // A 10-byte message into a 2-byte buffer: 2 bytes copied.
    m_script->inbox.push_back(Msg(kImeiA, 0, "0123456789"));
    std::memset(buf, 0xAA, sizeof buf);
    EXPECT_EQ(m_client.Receive(kImeiA, buf, 2), 2);
    // The two untouched 0xAA bytes show that the limit of 2 was kept. The other eight bytes are
    // dropped: the next Receive returns 0, not "23".
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(buf), 4), QByteArray("01\xAA\xAA"));
    // An online answer is no data: the buffer is cleared and 0 returned.
    m_script->inbox.push_back(Msg(kImeiA, 5, "\x01"));
    EXPECT_EQ(m_client.Receive(kImeiA, buf, 4), 0);
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(buf), 4), QByteArray(4, '\0'));
    // Another terminal's data and an empty message give nothing.
    std::memset(buf, 0xAA, sizeof buf);
    m_script->inbox.push_back(Msg(kImeiB, 0, "zz"));
    m_script->inbox.push_back(Msg(kImeiA, 0, ""));
    EXPECT_EQ(m_client.Receive(kImeiA, buf, 4), 0);
    EXPECT_EQ(m_client.Receive(kImeiA, buf, 4), 0);
    EXPECT_EQ(m_client.Receive(kImeiA, buf, 4), 0); // nothing at all
    // Unlike the online answer above, these calls leave the buffer as it was.
    EXPECT_EQ(buf[0], 0xAA);
}

TEST_F(ScriptedClient, CheckOnlineJudgesTheAnswer)
{
    struct Case
    {
        const char* name;
        std::vector<tagDccMessage> answers;
        int online;
    };
    // Only a message of type 5 decides, by its first byte: 1 is online, 0 or no byte at all is
    // offline. Messages of type 0 are passed over, even when their payload is the same \x01, so
    // the fourth case is settled by its third message and the last one runs into the wait bound.
    const Case cases[] = {
        {"online", {Msg(kImeiA, 5, "\x01")}, 1},
        {"offline", {Msg(kImeiA, 5, QByteArray(1, '\0'))}, 0},
        {"empty answer", {Msg(kImeiA, 5, "")}, 0},
        {"data first, then the answer",
         {Msg(kImeiA, 0, "\x01"), Msg(kImeiA, 0, "xy"), Msg(kImeiA, 5, "\x01")},
         1},
        {"no answer within the bound", {Msg(kImeiA, 0, "\x01")}, 0},
    };
    for (const Case& c : cases) {
        // Replaces whatever the case before left unread, so an old answer cannot decide this one.
        m_script->inbox.assign(c.answers.begin(), c.answers.end());
        m_script->sent.clear();
        EXPECT_EQ(m_client.CheckOnline(kImeiA), c.online) << c.name;
        // One question per check, however many messages come before the answer. It is an assertion
        // because the lines below index the first entry.
        ASSERT_EQ(m_script->sent.size(), 1u);
        EXPECT_EQ(m_script->sent[0].nType, 3);
        EXPECT_EQ(m_script->sent[0].nDataLen, 0);
        EXPECT_EQ(m_script->sent[0].TerminalId(), kImeiA);
    }
}

TEST_F(ScriptedClient, ARefusingDataCentreIsAskedABoundedNumberOfTimes)
{
    m_script->sendResult = 0;
    const uint8_t data[3] = {1, 2, 3};
    EXPECT_EQ(m_client.Send(kImeiA, data, 3), 0);
    EXPECT_EQ(m_script->sendCalls, 3); // the timing table's attempts
    m_script->sendResult = 5;
    m_script->sendCalls = 0;
    EXPECT_EQ(m_client.Send(kImeiA, data, 3), 5);
    // The first nonzero result stops the attempts.
    EXPECT_EQ(m_script->sendCalls, 1);
    EXPECT_EQ(m_script->sent.back().nType, 0);
    EXPECT_EQ(m_script->sent.back().nDataLen, 3);
    // More than one message holds is not sent at all.
    std::vector<uint8_t> big(1493, 1);
    m_script->sendCalls = 0;
    // One byte over the 1492 that the relay test below sends whole. The link would still answer 5,
    // so the 0 comes from the client's own check before any call.
    EXPECT_EQ(m_client.Send(kImeiA, big.data(), 1493), 0);
    EXPECT_EQ(m_script->sendCalls, 0);
}

TEST_F(ScriptedClient, AStopRequestEndsTheBackOff)
{
    m_script->sendResult = 0;
    CLedCancelToken token;
    // Cancelled before Send starts, yet the first attempt is still made: the stop ends the waiting
    // between attempts, not the sending itself.
    token.Cancel();
    m_client.SetCancelToken(&token);
    CLedTiming t = LedTiming();
    // With these values an unnoticed stop would keep the test running for many minutes instead of
    // failing by a small count.
    t.gprsSendAttempts = 1000;
    t.gprsSendBackoffMs = 1000;
    SetLedTiming(t);
    const uint8_t data[1] = {1};
    EXPECT_EQ(m_client.Send(kImeiA, data, 1), 0);
    EXPECT_EQ(m_script->sendCalls, 1);
    // The token is a local and the client belongs to the fixture, so the pointer must be cleared
    // before the token goes.
    m_client.SetCancelToken(nullptr);
}

TEST(DataCenterClient, ClosedClientDoesNothing)
{
    CLedDataCenterClient c;
    uint8_t b[2] = {9, 9};
    EXPECT_EQ(c.m_bOpen, 0);
    EXPECT_EQ(c.Send(QStringLiteral("1"), b, 2), 0);
    EXPECT_EQ(c.Receive(QStringLiteral("1"), b, 2), 0);
    EXPECT_EQ(c.CheckOnline(QStringLiteral("1")), 0);
    EXPECT_EQ(b[0], 9);
}

using ClientRelay = GprsTest;

TEST_F(ClientRelay, OnlineStateOfRegisteredUnregisteredAndSilentTerminals)
{
    CLedRelaySettings s = RelaySettings();
    // Short, so that the terminal which falls silent is dropped within the test's waits.
    s.idleTimeoutMs = 300;
    RelayRunner& relay = StartRelay(s);
    ASSERT_TRUE(relay.Ok());
    PointAt(relay);
    SimModem a(kImeiA, relay.ModemPort());
    SimModem c(kImeiC, relay.ModemPort());
    ASSERT_EQ(a.WaitRegistered(5000), 1);
    ASSERT_EQ(c.WaitRegistered(5000), 1);

    CLedDataCenterClient client;
    ASSERT_EQ(client.Open(), 1);
    EXPECT_EQ(client.CheckOnline(kImeiA), 1);
    EXPECT_EQ(client.CheckOnline(kImeiB), 0); // never registered
    EXPECT_EQ(client.CheckOnline(kImeiC), 1);
    c.SetSilent(true); // no more heartbeats: dropped after the idle time
    // Waiting for the relay to close the connection comes first; asked earlier, the terminal could
    // still count as online.
    EXPECT_TRUE(c.WaitClosed(5000));
    EXPECT_EQ(client.CheckOnline(kImeiC), 0);
    EXPECT_EQ(client.CheckOnline(kImeiA), 1); // heartbeats keep it
}

TEST_F(ClientRelay, DataBothWaysAndTheReceiveCases)
{
    RelayRunner& relay = StartRelay(RelaySettings());
    ASSERT_TRUE(relay.Ok());
    PointAt(relay);
    SimModem a(kImeiA, relay.ModemPort());
    ASSERT_EQ(a.WaitRegistered(5000), 1);
    CLedDataCenterClient client;
    ASSERT_EQ(client.Open(), 1);

    const QByteArray big(1492, 'q');
    EXPECT_NE(client.Send(kImeiA, reinterpret_cast<const uint8_t*>(big.constData()), 1492), 0);
    // A nonzero Send does not say that the bytes have reached the terminal, so their arrival is
    // awaited separately.
    ASSERT_TRUE(a.WaitReceived(1492, 5000));
    EXPECT_EQ(a.Received(), big);

    a.Send("0123456789");
    uint8_t buf[2] = {};
    int n = 0;
    // Receive gives 0 until the data has come through the relay, so it is polled and the loop
    // stops at the first bytes.
    for (int i = 0; i < 2000 && n == 0; ++i)
        n = client.Receive(kImeiA, buf, 2);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(buf[0], '0');
    EXPECT_EQ(buf[1], '1');

    // Data to a terminal that is not online is refused, within the bounded retries.
    const uint8_t one = 1;
    EXPECT_EQ(client.Send(kImeiB, &one, 1), 0);
}

TEST_F(ClientRelay, WrongCredentialsAreRefused)
{
    RelayRunner& relay = StartRelay(RelaySettings());
    ASSERT_TRUE(relay.Ok());
    PointAt(relay);
    WritePrivateProfileString("RZ_GPRS", "Password", "1111", DataPath("SysConfig.ini"));
    SimModem a(kImeiA, relay.ModemPort());
    // The terminal is registered, so the refusals below come from the password and not from a
    // missing terminal.
    ASSERT_EQ(a.WaitRegistered(5000), 1);

    // Whatever is logged, the credentials are not.
    static QStringList logged;
    // The handler is a plain function pointer and its lambda can capture nothing, hence the static
    // list, which keeps its lines if the test is repeated in one process.
    logged.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { logged << text; });
    CLedDataCenterClient client;
    EXPECT_EQ(client.Open(), 1); // the open flag does not depend on the credentials
    EXPECT_EQ(client.CheckOnline(kImeiA), 0);
    const uint8_t one = 1;
    EXPECT_EQ(client.Send(kImeiA, &one, 1), 0);
    EXPECT_EQ(a.BytesReceived(), 0);
    qInstallMessageHandler(previous);
    // Without any logged line the loop below would pass without checking anything.
    EXPECT_FALSE(logged.isEmpty());
    for (const QString& line : logged) {
        EXPECT_FALSE(line.contains("1111")) << line.toStdString();
        EXPECT_FALSE(line.contains("8765")) << line.toStdString();
        EXPECT_FALSE(line.contains("4321")) << line.toStdString();
    }
}

TEST_F(ClientRelay, NoRelayMeansNotOpen)
{
    RelayRunner& relay = StartRelay(RelaySettings());
    ASSERT_TRUE(relay.Ok());
    PointAt(relay);
    // A port nobody listens on: the relay's client port once the relay has gone.
    const int port = relay.ClientPort();
    // Destroys the relay, so its port had to be read before; the reference to it must not be used
    // from here on.
    m_relays.clear();
    WritePrivateProfileString("RZ_GPRS", "Port", QString::number(port), DataPath("SysConfig.ini"));
    CLedDataCenterClient client;
    EXPECT_EQ(client.Open(), 0);
    EXPECT_EQ(client.CheckOnline(kImeiA), 0);
}

TEST_F(ClientRelay, TlsWhenTheRelayHasACertificate)
{
    QString cert, key;
    if (!MakeTestCertificate(m_home.path(), cert, key))
        GTEST_SKIP() << "openssl is not installed";
    CLedRelaySettings s = RelaySettings();
    s.certFile = cert;
    s.keyFile = key;
    RelayRunner& relay = StartRelay(s);
    ASSERT_TRUE(relay.Ok());
    PointAt(relay);
    SimModem a(kImeiA, relay.ModemPort());
    ASSERT_EQ(a.WaitRegistered(5000), 1);
    const QString ini = DataPath("SysConfig.ini");

    // Trusting the relay's certificate: the link works.
    WritePrivateProfileString("RZ_GPRS", "Tls", "1", ini);
    WritePrivateProfileString("RZ_GPRS", "CaFile", cert, ini);
    {
        // Each block makes a new client, so its link is opened with the settings just written.
        CLedDataCenterClient client;
        ASSERT_EQ(client.Open(), 1);
        EXPECT_EQ(client.CheckOnline(kImeiA), 1);
        EXPECT_NE(client.Send(kImeiA, reinterpret_cast<const uint8_t*>("hi"), 2), 0);
        EXPECT_TRUE(a.WaitReceived(2, 5000));
    }
    // A certificate nobody vouches for is not accepted.
    WritePrivateProfileString("RZ_GPRS", "CaFile", "", ini);
    {
        CLedDataCenterClient client;
        EXPECT_EQ(client.Open(), 0);
    }
    // A plain client gets nothing from a TLS relay.
    WritePrivateProfileString("RZ_GPRS", "Tls", "0", ini);
    {
        CLedDataCenterClient client;
        // The result is left unchecked, since only the answer to the online question matters here.
        client.Open();
        EXPECT_EQ(client.CheckOnline(kImeiA), 0);
    }
    // Just the two bytes of "hi" from the first block.
    EXPECT_EQ(a.BytesReceived(), 2);
}
