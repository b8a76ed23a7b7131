// The relay as its own program: started with a configuration file, it serves clients and
// modems and offers a virtual port per registered terminal. The hostile cases run against
// the process: a takeover of a live terminal, password guessing, descriptor floods, a client
// that does not read, a modem flooding it, stale links and signals, and TLS; each ends with a
// good client still served. Other hosts are stood for by other loopback addresses.
#include "GprsFixture.h"

#include "comm/gprs/DccMessage.h"
#include "comm/gprs/LedDataCenterClient.h"
#include "comm/gprs/LedRelayFrame.h"
#include "comm/gprs/LedRelayFrameReader.h"
#include "platform/DataFolder.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSslCipher>
#include <QSslConfiguration>
#include <QSslSocket>
#include <chrono>
#include <csignal>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define KORV_UNDER_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KORV_UNDER_SANITIZER 1
#endif
#endif

namespace {

using Clock = std::chrono::steady_clock;

int64_t MsSince(Clock::time_point t0)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count();
}

void SleepMs(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

QByteArray QueryFrame(const QString& id)
{
    tagDccMessage m;
    m.SetTerminalId(id);
    m.nType = tagDccMessage::kTypeOnlineQuery;
    return CLedRelayFrame::Build(CLedRelayFrame::Message, m.Encode());
}

QByteArray DataFrame(const QString& id, const QByteArray& data)
{
    tagDccMessage m;
    m.SetTerminalId(id);
    m.nType = tagDccMessage::kTypeData;
    m.SetData(reinterpret_cast<const uint8_t*>(data.constData()), int(data.size()));
    return CLedRelayFrame::Build(CLedRelayFrame::Message, m.Encode());
}

const QByteArray kAuthOk = CLedRelayFrame::BuildResult(CLedRelayFrame::AuthResult, true);
const QByteArray kAuthRefused = CLedRelayFrame::BuildResult(CLedRelayFrame::AuthResult, false);
const QByteArray kRegisterRefused = CLedRelayFrame::BuildResult(CLedRelayFrame::RegisterResult, false);

class RelayProgram : public GprsTest
{
protected:
    // Loopback ports, the credentials, terminals A and B with their test secrets, short
    // refusal waits; `extra` holds [Relay] key/value pairs. Each call writes a file of its own.
    QString WriteConfig(const QStringList& extra = {})
    {
        const QString ini = m_home.filePath(QStringLiteral("relay-test-%1.ini").arg(++m_configs));
        WritePrivateProfileString("Relay", "ClientIp", "127.0.0.1", ini);
        WritePrivateProfileString("Relay", "ClientPort", "0", ini);
        WritePrivateProfileString("Relay", "ModemIp", "127.0.0.1", ini);
        WritePrivateProfileString("Relay", "ModemPort", "0", ini);
        WritePrivateProfileString("Relay", "UserId", "4321", ini);
        WritePrivateProfileString("Relay", "Password", "8765", ini);
        WritePrivateProfileString("Relay", "AuthFailDelayMs", "50", ini);
        WritePrivateProfileString("Relay", "PortFolder", PortFolder(), ini);
        for (const QString& id : {kImeiA, kImeiB})
            WritePrivateProfileString("Terminals", id, QString::fromLatin1(SimModem::TestSecret(id)), ini);
        for (int i = 0; i + 1 < extra.size(); i += 2)
            WritePrivateProfileString("Relay", extra[i], extra[i + 1], ini);
        return ini;
    }
    QString PortFolder() const { return m_home.filePath("GprsPorts"); }
    QString LogPath() const { return m_home.filePath("relay-log.txt"); }

    // Starts the relay; with descriptor limits it starts under them.
    void Start(const QString& config, rlim_t softFds = 0, rlim_t hardFds = 0)
    {
        m_process.setStandardErrorFile(LogPath(), QIODevice::Append);
        if (hardFds > 0)
            m_process.setChildProcessModifier([softFds, hardFds] {
                const rlimit r{softFds, hardFds};
                setrlimit(RLIMIT_NOFILE, &r);
            });
        else
            m_process.setChildProcessModifier({});
        m_process.start(QStringLiteral(KORV_RELAY_PROGRAM), {"--config", config});
        ASSERT_TRUE(m_process.waitForStarted(10000));
        QString line;
        while (!line.contains('\n') && m_process.waitForReadyRead(10000))
            line += QString::fromUtf8(m_process.readAllStandardOutput());
        const auto m =
            QRegularExpression("clients on port (\\d+)( \\(TLS\\))?, modems on port (\\d+)").match(line);
        ASSERT_TRUE(m.hasMatch()) << line.toStdString() << Log().toStdString();
        m_clientPort = m.captured(1).toInt();
        m_modemPort = m.captured(3).toInt();
    }
    void TearDown() override
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(5000))
                m_process.kill();
            m_process.waitForFinished(5000);
        }
        GprsTest::TearDown();
    }
    QString Log() const
    {
        QFile f(LogPath());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QStringList LogLines(const QString& containing) const
    {
        QStringList out;
        for (const QString& l : Log().split('\n'))
            if (l.contains(containing))
                out << l;
        return out;
    }
    // The relay's used processor time and resident memory.
    int64_t CpuMs() const
    {
        QFile f(QStringLiteral("/proc/%1/stat").arg(m_process.processId()));
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        const QString s = QString::fromLatin1(f.readAll());
        const QStringList fields = s.mid(s.lastIndexOf(')') + 2).split(' ');
        return (fields.value(11).toLongLong() + fields.value(12).toLongLong()) * 1000 / sysconf(_SC_CLK_TCK);
    }
    int64_t RssKiB() const
    {
        QFile f(QStringLiteral("/proc/%1/status").arg(m_process.processId()));
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        const auto m = QRegularExpression("VmRSS:\\s+(\\d+)").match(QString::fromLatin1(f.readAll()));
        return m.hasMatch() ? m.captured(1).toLongLong() : -1;
    }
    void PointClient(const QString& caFile = {})
    {
        const QString ini = DataPath("SysConfig.ini");
        WritePrivateProfileString("RZ_GPRS", "Ip", "127.0.0.1", ini);
        WritePrivateProfileString("RZ_GPRS", "Port", QString::number(m_clientPort), ini);
        WritePrivateProfileString("RZ_GPRS", "UserId", "4321", ini);
        WritePrivateProfileString("RZ_GPRS", "Password", "8765", ini);
        WritePrivateProfileString("RZ_GPRS", "OnlineWaitMs", "3000", ini);
        WritePrivateProfileString("RZ_GPRS", "Tls", caFile.isEmpty() ? "0" : "1", ini);
        WritePrivateProfileString("RZ_GPRS", "CaFile", caFile, ini);
    }
    // A modem of terminal B and a program client from 127.0.0.1: the modem registers, the
    // client sees it online and its data reaches it.
    void ExpectServed(const QString& caFile = {})
    {
        SimModem b(kImeiB, m_modemPort);
        ASSERT_EQ(b.WaitRegistered(5000), 1) << Log().toStdString();
        PointClient(caFile);
        CLedDataCenterClient client;
        ASSERT_EQ(client.Open(), 1);
        EXPECT_EQ(client.CheckOnline(kImeiB), 1);
        EXPECT_NE(client.Send(kImeiB, reinterpret_cast<const uint8_t*>("served"), 6), 0);
        EXPECT_TRUE(b.WaitReceived(6, 5000));
        EXPECT_EQ(b.Received(), QByteArray("served"));
    }
    // A raw client from `source` that authenticated with the relay's credentials; -1 if not.
    int AuthedClient(const char* source = "127.0.0.1")
    {
        const int fd = ConnectFrom(source, m_clientPort);
        if (fd < 0 || !SendAllTo(fd, CLedRelayFrame::BuildAuth("4321", "8765")) ||
            ReadUpTo(fd, 5, 5000) != kAuthOk) {
            if (fd >= 0)
                close(fd);
            return -1;
        }
        return fd;
    }
    // Whether no log line holds any of the texts (credentials, secrets, guesses).
    void ExpectNotLogged(const QStringList& texts) const
    {
        for (const QString& line : Log().split('\n'))
            for (const QString& t : texts)
                EXPECT_FALSE(line.contains(t)) << line.toStdString();
    }

    QProcess m_process;
    int m_configs = 0;
    int m_clientPort = 0;
    int m_modemPort = 0;
};

} // namespace

TEST_F(RelayProgram, ServesClientsAndModems)
{
    Start(WriteConfig());
    SimModem a(kImeiA, m_modemPort);
    ASSERT_EQ(a.WaitRegistered(5000), 1);
    PointClient();
    CLedDataCenterClient client;
    ASSERT_EQ(client.Open(), 1);
    EXPECT_EQ(client.CheckOnline(kImeiA), 1);
    EXPECT_EQ(client.CheckOnline(kImeiB), 0);
    // The terminal's virtual port is there while it is registered.
    const QFileInfo port(PortFolder() + "/" + kImeiA);
    EXPECT_TRUE(port.isSymLink());
    EXPECT_TRUE(port.symLinkTarget().startsWith("/dev/pts/")) << port.symLinkTarget().toStdString();
}

TEST_F(RelayProgram, RefusesToStartWhenMisconfigured)
{
    QString cert1, key1, cert2, key2;
    const bool haveOpenssl = QDir(m_home.path()).mkpath("one") && QDir(m_home.path()).mkpath("two") &&
                             MakeTestCertificate(m_home.filePath("one"), cert1, key1) &&
                             MakeTestCertificate(m_home.filePath("two"), cert2, key2);
    struct Case
    {
        const char* name;
        QStringList arguments;
        int exitCode;
        const char* logged;
    };
    std::vector<Case> cases = {
        {"an unknown argument", {"--bogus"}, 2, "usage"},
        {"no credentials",
         {"--config", WriteConfig({"UserId", "", "Password", ""})},
         1,
         "no client credentials are configured"},
        {"an unreadable certificate",
         {"--config",
          WriteConfig({"CertFile", m_home.filePath("none.pem"), "KeyFile", m_home.filePath("none.key")})},
         1,
         "cannot be read"},
    };
    if (haveOpenssl)
        cases.push_back({"the key of another certificate",
                         {"--config", WriteConfig({"CertFile", cert1, "KeyFile", key2})},
                         1,
                         "the key does not belong to the certificate"});
    for (const Case& c : cases) {
        QFile::remove(LogPath());
        m_process.setStandardErrorFile(LogPath());
        m_process.start(QStringLiteral(KORV_RELAY_PROGRAM), c.arguments);
        ASSERT_TRUE(m_process.waitForFinished(10000)) << c.name;
        EXPECT_EQ(m_process.exitCode(), c.exitCode) << c.name;
        EXPECT_TRUE(Log().contains(c.logged)) << c.name << ": " << Log().toStdString();
    }
    ExpectNotLogged({"8765"});
    // Configured, it starts and serves.
    Start(WriteConfig());
    ExpectServed();
}

TEST_F(RelayProgram, ALiveTerminalCannotBeTakenOver)
{
    Start(WriteConfig({"AuthFailDelayMs", "100", "MaxPendingPerSource", "3"}));
    SimModem a(kImeiA, m_modemPort);
    ASSERT_EQ(a.WaitRegistered(5000), 1);

    // Each attempt is refused after the (growing) failure wait and closed; A stays online.
    struct Attempt
    {
        const char* name;
        QString id;
        QByteArray secret;
    };
    const Attempt attempts[] = {
        {"a wrong secret", kImeiA, "guess-1"},
        {"A's own secret on a second connection", kImeiA, SimModem::TestSecret(kImeiA)},
        {"an id that is not on the list", kImeiC, SimModem::TestSecret(kImeiC)},
    };
    for (const Attempt& at : attempts) {
        const auto t0 = Clock::now();
        SimModem thief(at.id, m_modemPort, nullptr, SimProtocol::Classic, 50, at.secret);
        EXPECT_EQ(thief.WaitRegistered(5000), 0) << at.name;
        EXPECT_GE(MsSince(t0), 90) << at.name;
        EXPECT_TRUE(thief.WaitClosed(5000)) << at.name;
        EXPECT_EQ(thief.BytesReceived(), 0) << at.name;
    }
    // The older registration, the bare id without a secret, is malformed.
    {
        const int fd = ConnectFrom("127.0.0.1", m_modemPort);
        ASSERT_GE(fd, 0);
        SendAllTo(fd, CLedRelayFrame::Build(CLedRelayFrame::Register, kImeiA.toLatin1()));
        EXPECT_EQ(ReadUpTo(fd, 5, 5000), kRegisterRefused);
        close(fd);
    }
    // Refusals are capped per address: of eight at once from another host, three are
    // answered (after the wait) and the others closed at once.
    std::vector<int> flood;
    for (int i = 0; i < 8; ++i) {
        const int fd = ConnectFrom("127.0.0.2", m_modemPort);
        ASSERT_GE(fd, 0);
        SendAllTo(fd, CLedRelayFrame::BuildRegister(kImeiA, "guess-" + QByteArray::number(i)));
        flood.push_back(fd);
    }
    int answered = 0;
    for (int fd : flood) {
        bool closed = false;
        const QByteArray got = ReadUpTo(fd, 5, 5000, &closed);
        if (got == kRegisterRefused)
            ++answered;
        else
            EXPECT_TRUE(got.isEmpty() && closed);
    }
    EXPECT_EQ(answered, 3);
    CloseAll(flood);

    // A kept its registration and its data.
    PointClient();
    CLedDataCenterClient client;
    ASSERT_EQ(client.Open(), 1);
    EXPECT_EQ(client.CheckOnline(kImeiA), 1);
    EXPECT_NE(client.Send(kImeiA, reinterpret_cast<const uint8_t*>("mine"), 4), 0);
    EXPECT_TRUE(a.WaitReceived(4, 5000));
    EXPECT_EQ(a.Received(), QByteArray("mine"));
    EXPECT_FALSE(a.Closed());
    // Every refusal names its peer address; no secret is logged.
    EXPECT_EQ(LogLines("a modem from 127.0.0.2").size(), 3);
    EXPECT_EQ(LogLines("a modem from 127.0.0.1").size(), 4);
    ExpectNotLogged({"guess-", "secret-"});
    ExpectServed();
}

TEST_F(RelayProgram, PasswordGuessingIsCappedAndSlowedPerAddress)
{
    Start(WriteConfig({"AuthFailDelayMs", "50", "MaxPendingPerSource", "2"}));
    // Six guesses at once from one host: two are answered, the others closed at once.
    std::vector<int> guesses;
    for (int i = 0; i < 6; ++i) {
        const int fd = ConnectFrom("127.0.0.2", m_clientPort);
        ASSERT_GE(fd, 0);
        SendAllTo(fd, CLedRelayFrame::BuildAuth("4321", QStringLiteral("gu%1").arg(i)));
        guesses.push_back(fd);
    }
    int answered = 0;
    for (int fd : guesses) {
        bool closed = false;
        const QByteArray got = ReadUpTo(fd, 5, 5000, &closed);
        if (got == kAuthRefused)
            ++answered;
        else
            EXPECT_TRUE(got.isEmpty() && closed);
    }
    EXPECT_EQ(answered, 2);
    CloseAll(guesses);
    // One at a time, each refusal from the same address waits twice as long: 200 ms, 400 ms.
    int64_t previous = 0;
    for (int i = 0; i < 2; ++i) {
        SleepMs(120); // the held places of the earlier refusals are free again
        const int fd = ConnectFrom("127.0.0.2", m_clientPort);
        ASSERT_GE(fd, 0);
        const auto t0 = Clock::now();
        SendAllTo(fd, CLedRelayFrame::BuildAuth("4321", QStringLiteral("gx%1").arg(i)));
        EXPECT_EQ(ReadUpTo(fd, 5, 5000), kAuthRefused);
        const int64_t took = MsSince(t0);
        EXPECT_GE(took, (i == 0 ? 200 : 400) * 9 / 10);
        EXPECT_GT(took, previous);
        previous = took;
        close(fd);
    }
    // Every failure is logged with the peer address, never with what was tried.
    const QStringList failures = LogLines("failed authentication");
    EXPECT_EQ(failures.size(), 4);
    for (const QString& line : failures)
        EXPECT_TRUE(line.contains("127.0.0.2")) << line.toStdString();
    ExpectNotLogged({"8765", "gu", "gx"});
    // Another host is not slowed.
    ExpectServed();
}

TEST_F(RelayProgram, ADescriptorFloodFromOneAddressLeavesRoom)
{
    // Started under a soft limit of 64 descriptors: the relay raises it to the hard 256.
    Start(WriteConfig({"MaxPerSource", "6"}), 64, 256);
    {
        QFile limits(QStringLiteral("/proc/%1/limits").arg(m_process.processId()));
        ASSERT_TRUE(limits.open(QIODevice::ReadOnly));
        const auto m = QRegularExpression("Max open files\\s+(\\d+)\\s+(\\d+)")
                           .match(QString::fromLatin1(limits.readAll()));
        ASSERT_TRUE(m.hasMatch());
        EXPECT_EQ(m.captured(1), "256");
    }
    // Forty idle connections to each port from one host: six are held, the rest closed.
    const auto t0 = Clock::now();
    std::vector<int> flood;
    for (int i = 0; i < 80; ++i) {
        const int fd = ConnectFrom("127.0.0.2", i % 2 ? m_clientPort : m_modemPort);
        if (fd >= 0)
            flood.push_back(fd);
    }
    SleepMs(300);
    int open = 0;
    for (int fd : flood)
        open += PeerClosed(fd, 0) ? 0 : 1;
    EXPECT_EQ(open, 6);
    // Refusals at the caps are logged once a second at most.
    EXPECT_LE(LogLines("refused at once").size(), MsSince(t0) / 1000 + 1);
    // Idle, the relay uses next to no processor time.
    const int64_t cpu0 = CpuMs();
    SleepMs(500);
    EXPECT_LT(CpuMs() - cpu0, 250);
    ExpectServed();
    CloseAll(flood);
}

TEST_F(RelayProgram, OutOfDescriptorsBacksOffAndRecovers)
{
#ifdef KORV_UNDER_SANITIZER
    GTEST_SKIP() << "the sanitizer runtime needs descriptors of its own for its checks";
#endif
    // A cap set above what 48 descriptors allow: accepting runs out of descriptors.
    Start(WriteConfig({"MaxConnections", "1000", "MaxPerSource", "1000", "MaxPending", "1000",
                       "MaxPendingPerSource", "1000"}),
          48, 48);
    EXPECT_FALSE(LogLines("is more than the descriptor limit").isEmpty());
    const auto t0 = Clock::now();
    std::vector<int> flood;
    for (int i = 0; i < 80; ++i) {
        const int fd = ConnectFrom("127.0.0.2", m_clientPort);
        if (fd >= 0)
            flood.push_back(fd);
    }
    SleepMs(300);
    EXPECT_FALSE(LogLines("out of descriptors").isEmpty()) << Log().toStdString();
    // It waits instead of spinning on the readable listener.
    const int64_t cpu0 = CpuMs();
    SleepMs(700);
    EXPECT_LT(CpuMs() - cpu0, 300);
    EXPECT_LE(LogLines("could not be accepted").size(), MsSince(t0) / 1000 + 1);
    // Once the flood is gone it accepts again.
    CloseAll(flood);
    ExpectServed();
}

TEST_F(RelayProgram, AClientThatDoesNotReadIsNotBuffered)
{
    Start(WriteConfig({"ClientQueueBytes", "65536"}));
    const int fd = AuthedClient();
    ASSERT_GE(fd, 0);
    const int64_t rss0 = RssKiB();
    // Online queries without reading a single answer: the relay stops reading, so the
    // client's sending stalls.
    const QByteArray frame = QueryFrame(kImeiA);
    const auto t0 = Clock::now();
    auto lastProgress = Clock::now();
    int64_t sent = 0;
    bool stalled = false;
    while (MsSince(t0) < 10000 && sent < (int64_t(256) << 20)) {
        const int64_t at = sent % frame.size();
        const ssize_t n =
            send(fd, frame.constData() + at, size_t(frame.size() - at), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            sent += n;
            lastProgress = Clock::now();
        } else if (MsSince(lastProgress) > 500) {
            stalled = true;
            break;
        } else {
            SleepMs(2);
        }
    }
    ASSERT_TRUE(stalled) << sent << " bytes sent";
#ifndef KORV_UNDER_SANITIZER
    EXPECT_LT(RssKiB() - rss0, 32 * 1024) << sent << " bytes sent";
#else
    (void)rss0;
#endif
    // Once the client reads, every whole query it sent is answered.
    const int64_t queries = sent / frame.size();
    int64_t results = 0;
    CLedRelayFrameReader reader;
    const auto t1 = Clock::now();
    while (results < queries && MsSince(t1) < 30000) {
        const QByteArray got = ReadUpTo(fd, 1 << 16, 200);
        reader.Append(got);
        uint8_t type = 0;
        QByteArray body;
        while (reader.Next(type, body) == 1)
            results += type == CLedRelayFrame::SendResult ? 1 : 0;
    }
    EXPECT_EQ(results, queries);
    close(fd);
    ExpectServed();
}

TEST_F(RelayProgram, AModemFloodingANonReadingClientIsLoggedOnceASecond)
{
    Start(WriteConfig({"ClientQueueBytes", "65536"}));
    SimModem a(kImeiA, m_modemPort);
    ASSERT_EQ(a.WaitRegistered(5000), 1);
    // The client sends to A, so A's data goes back to it, and then reads nothing.
    const int fd = AuthedClient();
    ASSERT_GE(fd, 0);
    SendAllTo(fd, DataFrame(kImeiA, "go"));
    ASSERT_TRUE(a.WaitReceived(2, 5000));
    const int64_t rss0 = RssKiB();
    const auto t0 = Clock::now();
    for (int i = 0; i < 16; ++i)
        a.Send(QByteArray(1 << 20, 'x'));
    SleepMs(2500);
    const double seconds = double(MsSince(t0)) / 1000.0;
    const QStringList lines = LogLines("do not read their terminals' data");
    EXPECT_GE(lines.size(), 1);
    EXPECT_LE(lines.size(), int(seconds) + 1);
    for (const QString& line : lines)
        EXPECT_TRUE(QRegularExpression("\\d+ byte\\(s\\) dropped \\(\\d+ time\\(s\\)").match(line).hasMatch())
            << line.toStdString();
    EXPECT_LT(QFileInfo(LogPath()).size(), 16 * 1024);
#ifndef KORV_UNDER_SANITIZER
    EXPECT_LT(RssKiB() - rss0, 12 * 1024);
#else
    (void)rss0;
#endif
    close(fd);
    ExpectServed();
}

TEST_F(RelayProgram, QuitsCleanlyOnSignalsAndRemovesStaleLinks)
{
    const QString config = WriteConfig();
    ASSERT_TRUE(QDir().mkpath(PortFolder()));
    const QString linkA = PortFolder() + "/" + kImeiA;
    const QString linkB = PortFolder() + "/" + kImeiB;
    const QString other = PortFolder() + "/notes.txt";
    {
        QFile f(other);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    for (int sig : {SIGTERM, SIGINT}) {
        // Links left by a run that did not end cleanly: one pointing at a device that is
        // now someone else's, one dangling.
        ASSERT_TRUE(QFile::link("/dev/null", linkA));
        ASSERT_TRUE(QFile::link("/dev/pts/99999", linkB));
        Start(config);
        EXPECT_FALSE(QFileInfo(linkA).isSymLink()) << sig;
        EXPECT_FALSE(QFileInfo(linkB).isSymLink()) << sig;
        EXPECT_TRUE(QFileInfo::exists(other)) << sig;
        {
            SimModem a(kImeiA, m_modemPort);
            ASSERT_EQ(a.WaitRegistered(5000), 1);
            EXPECT_TRUE(QFileInfo(linkA).symLinkTarget().startsWith("/dev/pts/"));
            ::kill(pid_t(m_process.processId()), sig);
            ASSERT_TRUE(m_process.waitForFinished(5000)) << sig;
            EXPECT_EQ(m_process.exitStatus(), QProcess::NormalExit) << sig;
            EXPECT_EQ(m_process.exitCode(), 0) << sig;
            EXPECT_FALSE(QFileInfo(linkA).isSymLink()) << sig;
        }
    }
    Start(config);
    ExpectServed();
}

TEST_F(RelayProgram, TlsOffersOnlyForwardSecretSuitesAndLogsFailedHandshakes)
{
    QString cert, key;
    if (!MakeTestCertificate(m_home.path(), cert, key))
        GTEST_SKIP() << "openssl is not installed";
    Start(WriteConfig({"CertFile", cert, "KeyFile", key}));
    struct Case
    {
        const char* name;
        QSsl::SslProtocol protocol;
        const char* cipher; // null: the library's defaults
        bool accepted;
    };
    const Case cases[] = {
        {"TLS 1.3", QSsl::TlsV1_3, nullptr, true},
        {"TLS 1.2 with ECDHE and GCM", QSsl::TlsV1_2, "ECDHE-RSA-AES128-GCM-SHA256", true},
        {"TLS 1.2 with ECDHE and ChaCha20", QSsl::TlsV1_2, "ECDHE-RSA-CHACHA20-POLY1305", true},
        {"TLS 1.2 with an RSA key exchange", QSsl::TlsV1_2, "AES256-GCM-SHA384", false},
        {"TLS 1.2 with DHE", QSsl::TlsV1_2, "DHE-RSA-AES256-GCM-SHA384", false},
        {"TLS 1.2 with ECDHE and CBC", QSsl::TlsV1_2, "ECDHE-RSA-AES128-SHA256", false},
    };
    int refused = 0;
    for (const Case& c : cases) {
        QSslSocket s;
        QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
        conf.setProtocol(c.protocol);
        if (c.cipher) {
            const QSslCipher cipher(QString::fromLatin1(c.cipher));
            ASSERT_FALSE(cipher.isNull()) << c.name;
            conf.setCiphers({cipher});
        }
        conf.setPeerVerifyMode(QSslSocket::VerifyNone);
        s.setSslConfiguration(conf);
        s.connectToHostEncrypted(QStringLiteral("127.0.0.1"), quint16(m_clientPort));
        const bool encrypted = s.waitForEncrypted(5000);
        EXPECT_EQ(encrypted, c.accepted) << c.name << ": " << s.errorString().toStdString();
        if (encrypted) {
            s.write(CLedRelayFrame::BuildAuth("4321", "8765"));
            QByteArray got;
            while (got.size() < 5 && s.waitForReadyRead(5000))
                got += s.readAll();
            EXPECT_EQ(got, kAuthOk) << c.name;
        } else {
            ++refused;
        }
        s.abort();
    }
    SleepMs(200);
    const QStringList failures = LogLines("the TLS handshake with 127.0.0.1 failed");
    EXPECT_EQ(failures.size(), refused) << Log().toStdString();
    ExpectServed(cert);
}
