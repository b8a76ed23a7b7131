/*
 * Runs a real relay server on its own thread and connects simulated modems and cards to it over
 * loopback, so that tests can send through the whole GPRS path. A test starts the relay first,
 * because its ports are known only then, and afterwards writes them to the program's settings and
 * attaches modems. SetUp shortens the waits and replaces the GPRS pause with a recorder, whose log
 * the tests read back. The socket functions at the end work on plain descriptors, for tests that
 * speak to the relay without a modem.
 */
#include "GprsFixture.h"

#include "comm/gprs/LedGprsSettings.h"
#include "comm/transport/LedSerialPortList.h"
#include "platform/DataFolder.h"
#include "platform/IniFile.h"
#include "relay/LedRelayServer.h"

#include "comm/gprs/LedTerminalHub.h"

#include <QDir>
#include <QEventLoop>
#include <QProcess>
#include <QStandardPaths>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <future>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

RelayRunner::RelayRunner(const CLedRelaySettings& settings)
{
    // The thread uses this promise by reference, which works because the constructor does not
    // return before the promise is fulfilled. The settings are copied into the thread instead.
    std::promise<void> ready;
    m_thread = QThread::create([this, settings, &ready] {
        // The server lives on this thread's stack, so it is created, run and destroyed on the same
        // thread.
        CLedRelayServer server(settings);
        m_ok = server.Start();
        m_clientPort = server.ClientPort();
        m_modemPort = server.ModemPort();
        m_server = &server;
        // The result, the ports and the server pointer are all written before this point. The
        // constructor's wait makes them visible to the creating thread, which is why the plain
        // members need no lock.
        ready.set_value();
        // After a failed start there is no event loop and the thread simply ends; the caller
        // learns of it through Ok().
        if (m_ok) {
            QEventLoop loop;
            loop.exec();
        }
        m_server = nullptr;
    });
    m_thread->start();
    ready.get_future().wait();
}

RelayRunner::~RelayRunner()
{
    // quit() makes the event loop inside the thread return, which lets the server be destroyed
    // there. Without it wait() would block forever, and the thread object may be deleted only
    // after the thread has finished.
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
}

bool RelayRunner::IsOnline(const QString& id) const
{
    // Loaded once, so that the null test and the call use the same pointer even if the thread
    // clears it in between.
    CLedRelayServer* s = m_server.load();
    return s && s->Hub()->IsOnline(id);
}

bool RelayRunner::WaitOnline(const QString& id, bool online, int timeoutMs) const
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // The state is tested before the deadline, so even a timeout of 0 gets one look.
    while (IsOnline(id) != online) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

bool MakeTestCertificate(const QString& folder, QString& certFile, QString& keyFile)
{
    const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
    if (openssl.isEmpty())
        return false;
    certFile = QDir(folder).filePath(QStringLiteral("relay-cert.pem"));
    keyFile = QDir(folder).filePath(QStringLiteral("relay-key.pem"));
    QProcess p;
    // The key is written without a passphrase, so it can be loaded unattended. The address is also
    // given as a subjectAltName, since TLS clients match an IP address against that entry.
    p.start(openssl, {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", keyFile, "-out", certFile,
                      "-days", "2", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"});
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

void GprsTest::SetUp()
{
    SendTest::SetUp();
    // Starts from the timing in force after the base set-up, so fields not named here keep their
    // values.
    CLedTiming t = LedTiming();
    t.gprsPollMs = 2;
    t.gprsResultMs = 3000;
    t.gprsSendAttempts = 3;
    t.gprsSendBackoffMs = 5;
    // The hook holds its own share of the log rather than the fixture's pointer, so the log lives
    // as long as the hook does.
    auto log = m_pauseLog;
    t.gprsPause = [log](int64_t ms) {
        std::lock_guard<std::mutex> lock(log->mutex);
        log->pauses.push_back(ms);
        return true;
    };
    SetLedTiming(t);
}

void GprsTest::TearDown()
{
    // Modems go first: they are connected to the relays and hold raw pointers to cards kept by the
    // base class, which is torn down last.
    m_modems.clear();
    m_relays.clear();
    SendTest::TearDown();
}

CLedRelaySettings GprsTest::RelaySettings() const
{
    CLedRelaySettings s;
    s.clientAddress = QStringLiteral("127.0.0.1");
    // Port 0 lets the system pick a free port; the real number comes from
    // RelayRunner::ClientPort() once the server has started.
    s.clientPort = 0;
    s.modemAddress = QStringLiteral("127.0.0.1");
    s.modemPort = 0;
    // PointAt writes the same user and password to the program's settings, so the two places must
    // change together.
    s.userId = QStringLiteral("4321");
    s.password = QStringLiteral("8765");
    for (const QString& id : {kImeiA, kImeiB, kImeiC})
        s.terminals.insert(id, SimModem::TestSecret(id));
    s.registerTimeoutMs = 2000;
    s.idleTimeoutMs = 2000;
    s.authFailDelayMs = 50;
    s.virtualPorts = true;
    s.portFolder = m_home.filePath(QStringLiteral("GprsPorts"));
    return s;
}

RelayRunner& GprsTest::StartRelay(const CLedRelaySettings& settings)
{
    // Held by pointer, so the returned reference stays valid when more relays are added.
    m_relays.push_back(std::make_unique<RelayRunner>(settings));
    return *m_relays.back();
}

void GprsTest::PointAt(const RelayRunner& relay, int dataLen)
{
    const QString ini = DataPath(QStringLiteral("SysConfig.ini"));
    WritePrivateProfileString("RZ_GPRS", "Ip", "127.0.0.1", ini);
    WritePrivateProfileString("RZ_GPRS", "Port", QString::number(relay.ClientPort()), ini);
    WritePrivateProfileString("RZ_GPRS", "UserId", "4321", ini);
    WritePrivateProfileString("RZ_GPRS", "Password", "8765", ini);
    WritePrivateProfileString("RZ_GPRS", "ReturnWaitTime", "1", ini);
    WritePrivateProfileString("RZ_GPRS", "DelayTime", "2", ini);
    WritePrivateProfileString("RZ_GPRS", "DataLen", QString::number(dataLen), ini);
    WritePrivateProfileString("RZ_GPRS", "OnlineWaitMs", "2000", ini);
}

SimCard& GprsTest::AttachModem(CLedScreenObj& screen, RelayRunner& relay, int mapping, const QString& id)
{
    SimCardConfig config;
    config.address = 1;
    config.cardTypeCode = screen.GetCardTypeCode();
    config.classicModel = screen.m_nCardModel;
    config.width = screen.m_nWidth;
    config.height = screen.m_nHeight;
    config.colourType = screen.m_nColorType;
    config.classicIdleMs = 250; // a program payload ends on silence; GPRS hops add some
    // Worked out when the modem is attached; a DataLen changed later does not reach this card.
    config.packetDataLen = CLedGprsSettings::DataLen() - 7;
    m_cards.push_back(std::make_unique<SimCard>(config));
    SimCard& card = *m_cards.back();
    const SimProtocol protocol = screen.m_nCardSeries == 0 ? SimProtocol::Classic : SimProtocol::Packet;
    m_modems.push_back(std::make_unique<SimModem>(id, relay.ModemPort(), &card, protocol));
    // EXPECT rather than ASSERT, because ASSERT can only be used in functions returning void. A
    // failed registration is recorded and the test goes on.
    EXPECT_EQ(m_modems.back()->WaitRegistered(5000), 1);
    EXPECT_TRUE(relay.WaitOnline(id, true));
    screen.m_nCommMode = COMM_MODE_GPRS_MAPPING;
    screen.m_nMappingMode = mapping;
    screen.m_strTerminalImei = id;
    if (mapping == 0) {
        // The relay's virtual port for the terminal, listed as a serial port.
        const QString device = QDir(m_home.filePath(QStringLiteral("GprsPorts"))).filePath(id);
        // The whole list is written each time, so an earlier modem's port stays listed when
        // another is attached.
        m_ports << device;
        WritePrivateProfileString("Serial", "ExtraPorts", m_ports.join(';'),
                                  DataPath(QStringLiteral("SysConfig.ini")));
        // The port is stored as an index into the list, so it can be looked up only after the new
        // entry has been written.
        screen.m_nComPort = int(CLedSerialPortList::Ports().indexOf(device));
        screen.m_nBaudIndex = 3;
    }
    return card;
}

std::vector<int64_t> GprsTest::Pauses() const
{
    std::lock_guard<std::mutex> lock(m_pauseLog->mutex);
    return m_pauseLog->pauses;
}

void GprsTest::ClearPauses()
{
    std::lock_guard<std::mutex> lock(m_pauseLog->mutex);
    m_pauseLog->pauses.clear();
}

int ConnectFrom(const char* source, int port)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    sockaddr_in from{};
    from.sin_family = AF_INET;
    inet_pton(AF_INET, source, &from.sin_addr);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(uint16_t(port));
    // Binding before connecting fixes the source address; its port stays 0 for the system to
    // choose. On a non-blocking socket EINPROGRESS only means that the connection is still being
    // made.
    if (bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
        (connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0 && errno != EINPROGRESS)) {
        close(fd);
        return -1;
    }
    pollfd p{fd, POLLOUT, 0};
    int err = 0;
    socklen_t len = sizeof err;
    // A failed connection also makes the socket writable, so SO_ERROR has to tell success from
    // failure.
    if (poll(&p, 1, 2000) != 1 || getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0 || err != 0) {
        close(fd);
        return -1;
    }
    // The caller owns the descriptor, which stays non-blocking.
    return fd;
}

bool SendAllTo(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        // With MSG_NOSIGNAL a closed peer gives an error here instead of a SIGPIPE that would end
        // the test program.
        const ssize_t n = send(fd, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
        if (n > 0) {
            done += n;
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            pollfd p{fd, POLLOUT, 0};
            // The 2 s apply to each stall, not to the whole transfer.
            if (poll(&p, 1, 2000) != 1)
                return false;
        } else {
            return false;
        }
    }
    return true;
}

QByteArray ReadUpTo(int fd, int count, int ms, bool* closed)
{
    QByteArray out;
    if (closed)
        *closed = false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    char buf[4096];
    while (out.size() < count) {
        const int left =
            int(std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now())
                    .count());
        if (left <= 0)
            break;
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, left) != 1)
            break;
        // Never asks for more than is still wanted, so later bytes stay in the socket for the next
        // call. For a count of 5000 the first read takes at most 4096.
        const ssize_t n = recv(fd, buf, std::min<size_t>(sizeof buf, size_t(count - out.size())), 0);
        if (n > 0) {
            out.append(buf, int(n));
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            continue;
        } else {
            // End of stream and a reset both count as closed; running out of time leaves the flag
            // false.
            if (closed)
                *closed = true;
            break;
        }
    }
    return out;
}

bool PeerClosed(int fd, int ms)
{
    pollfd p{fd, POLLIN | POLLRDHUP, 0};
    if (poll(&p, 1, ms) != 1)
        return false;
    // POLLRDHUP reports the peer's close even while unread data is still waiting.
    if (p.revents & (POLLRDHUP | POLLHUP | POLLERR))
        return true;
    char c;
    // Peeking leaves the byte in place for a later ReadUpTo.
    const ssize_t n = recv(fd, &c, 1, MSG_PEEK | MSG_DONTWAIT);
    return n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR);
}

void CloseAll(std::vector<int>& fds)
{
    // Entries of -1 from a failed ConnectFrom are skipped. The list is then emptied, so a second
    // call cannot close numbers that have since been reused.
    for (int fd : fds)
        if (fd >= 0)
            close(fd);
    fds.clear();
}
