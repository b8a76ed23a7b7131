// The relay carries 1 MiB of data-centre messages from an application client to a modem on
// loopback; the baseline is a plain TCP copy of the same frames, sent the same way (one
// send per frame), between two loopback sockets. Counters: both rates and their ratio (the
// relay's rate over the plain copy's). The second benchmark registers 1,000 idle modems
// and reports the relay's resident memory growth, without and with virtual ports.
#include "comm/gprs/DccMessage.h"
#include "comm/gprs/LedRelayFrame.h"
#include "comm/gprs/LedTerminalHub.h"
#include "platform/ProcessStartUp.h"
#include "relay/LedRelayServer.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <future>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPayload = 1 << 20;

// The relay on a thread of its own.
class Relay
{
public:
    explicit Relay(const CLedRelaySettings& s)
    {
        std::promise<void> ready;
        m_thread = QThread::create([this, s, &ready] {
            CLedRelayServer server(s);
            const bool ok = server.Start();
            m_client = server.ClientPort();
            m_modem = server.ModemPort();
            m_server = &server;
            ready.set_value();
            if (ok) {
                QEventLoop loop;
                loop.exec();
            }
            m_server = nullptr;
        });
        m_thread->start();
        ready.get_future().wait();
    }
    ~Relay()
    {
        m_thread->quit();
        m_thread->wait();
        delete m_thread;
    }
    int ClientPort() const { return m_client; }
    int ModemPort() const { return m_modem; }
    int Online() const { return m_server ? m_server.load()->Hub()->OnlineCount() : 0; }

private:
    QThread* m_thread;
    std::atomic<CLedRelayServer*> m_server{nullptr};
    int m_client = 0, m_modem = 0;
};

int Connect(int port)
{
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(uint16_t(port));
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        close(fd);
        return -1;
    }
    int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

void SendAll(int fd, const QByteArray& b)
{
    qsizetype done = 0;
    while (done < b.size()) {
        ssize_t n = send(fd, b.constData() + done, size_t(b.size() - done), MSG_NOSIGNAL);
        if (n <= 0)
            return;
        done += n;
    }
}

bool RecvExactly(int fd, char* buf, int n)
{
    int got = 0;
    while (got < n) {
        ssize_t k = recv(fd, buf + got, size_t(n - got), 0);
        if (k <= 0)
            return false;
        got += int(k);
    }
    return true;
}

// Reads frames until `payload` data bytes came in data frames; returns when done.
void ReadDataFrames(int fd, int64_t payload)
{
    std::vector<char> body(2048);
    char head[4];
    int64_t got = 0;
    while (got < payload && RecvExactly(fd, head, 4)) {
        const int len = uint8_t(head[2]) | (uint8_t(head[3]) << 8);
        if (!RecvExactly(fd, body.data(), len))
            return;
        if (uint8_t(head[0]) == CLedRelayFrame::Data)
            got += len;
    }
}

// The client's frames: 1 MiB in messages of 1492 data bytes.
std::vector<QByteArray> MessageFrames(const QString& id)
{
    std::vector<QByteArray> frames;
    QByteArray data(1492, 'x');
    for (int at = 0; at < kPayload; at += 1492) {
        tagDccMessage m;
        m.SetTerminalId(id);
        const int n = std::min(1492, kPayload - at);
        m.SetData(reinterpret_cast<const uint8_t*>(data.constData()), n);
        frames.push_back(CLedRelayFrame::Build(CLedRelayFrame::Message, m.Encode()));
    }
    return frames;
}

CLedRelaySettings Settings(const QString& folder, bool virtualPorts)
{
    CLedRelaySettings s;
    s.clientPort = 0;
    s.modemPort = 0;
    s.virtualPorts = virtualPorts;
    s.portFolder = folder;
    s.userId = QStringLiteral("1001");
    s.password = QStringLiteral("0000");
    // All connections come from 127.0.0.1: the per-address caps are lifted.
    s.maxPerSource = 1 << 20;
    s.maxPending = 1 << 20;
    s.maxPendingPerSource = 1 << 20;
    return s;
}

void BM_RelayCarries1MiB(benchmark::State& state)
{
    QTemporaryDir dir;
    CLedRelaySettings s = Settings(dir.path(), false);
    s.terminals.insert(QStringLiteral("860000000000001"), "bench-secret");
    Relay relay(s);
    const int modem = Connect(relay.ModemPort());
    SendAll(modem, CLedRelayFrame::BuildRegister(QStringLiteral("860000000000001"), "bench-secret"));
    char result[5];
    RecvExactly(modem, result, 5);
    const int client = Connect(relay.ClientPort());
    SendAll(client, CLedRelayFrame::BuildAuth(QStringLiteral("1001"), QStringLiteral("0000")));
    RecvExactly(client, result, 5);
    if (result[4] != 1) {
        state.SkipWithError("authentication failed");
        return;
    }
    const std::vector<QByteArray> frames = MessageFrames(QStringLiteral("860000000000001"));
    // The relay's send results, counted as they come: the client keeps at most kWindow
    // messages unanswered, as a client that pipelines would (the relay bounds what it
    // queues for a modem and refuses past that).
    constexpr int kWindow = 128;
    std::atomic<int64_t> answered{0}, refused{0};
    std::atomic<bool> stop{false};
    std::thread drain([&] {
        char buf[65536];
        for (;;) {
            const ssize_t n = recv(client, buf, sizeof buf, 0);
            if (n <= 0 || stop)
                return;
            // Every result frame is 5 bytes: 82 00 01 00 status.
            for (ssize_t i = 4; i < n; i += 5) {
                if (buf[i] != 1)
                    ++refused;
                ++answered;
            }
        }
    });
    int64_t sent = 0;

    // Plain copy between two loopback sockets, the same frames, one send each.
    int lfd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(lfd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(lfd, 1);
    socklen_t len = sizeof a;
    getsockname(lfd, reinterpret_cast<sockaddr*>(&a), &len);
    const int plainOut = Connect(ntohs(a.sin_port));
    const int plainIn = accept(lfd, nullptr, nullptr);

    // One pass of each before the measured ones, so both paths start warm.
    auto relayPass = [&] {
        std::thread reader([&] { ReadDataFrames(modem, kPayload); });
        for (const QByteArray& f : frames) {
            while (sent - answered.load() >= kWindow)
                std::this_thread::yield();
            SendAll(client, f);
            ++sent;
        }
        reader.join();
    };
    relayPass();

    double relaySeconds = 0, plainSeconds = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        relayPass();
        relaySeconds += std::chrono::duration<double>(Clock::now() - t0).count();

        t0 = Clock::now();
        int64_t total = 0;
        for (const QByteArray& f : frames)
            total += f.size();
        std::thread plainReader([&] {
            std::vector<char> buf(65536);
            int64_t got = 0;
            while (got < total) {
                ssize_t k = recv(plainIn, buf.data(), buf.size(), 0);
                if (k <= 0)
                    break;
                got += k;
            }
        });
        for (const QByteArray& f : frames)
            SendAll(plainOut, f);
        plainReader.join();
        plainSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
    }
    const double mib = double(state.iterations());
    state.counters["relay_MiB_s"] = mib / relaySeconds;
    state.counters["plain_MiB_s"] = mib / plainSeconds;
    state.counters["ratio"] = plainSeconds / relaySeconds;
    if (refused.load() != 0)
        state.SkipWithError("the relay refused messages");
    stop = true;
    shutdown(client, SHUT_RDWR);
    drain.join();
    for (int fd : {client, modem, plainOut, plainIn, lfd})
        close(fd);
}
BENCHMARK(BM_RelayCarries1MiB)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(5);

long ResidentKiB()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Argument: 0 without virtual ports, 1 with one pseudo-terminal per terminal.
void BM_RelayHolds1000IdleTerminals(benchmark::State& state)
{
    constexpr int kTerminals = 1000;
    for (auto _ : state) {
        QTemporaryDir dir;
        CLedRelaySettings s = Settings(dir.path(), state.range(0) == 1);
        for (int i = 0; i < kTerminals; ++i)
            s.terminals.insert(QStringLiteral("T%1").arg(i), "bench-secret");
        Relay relay(s);
        const long before = ResidentKiB();
        std::vector<int> fds;
        for (int i = 0; i < kTerminals; ++i) {
            const int fd = Connect(relay.ModemPort());
            SendAll(fd, CLedRelayFrame::BuildRegister(QStringLiteral("T%1").arg(i), "bench-secret"));
            fds.push_back(fd);
        }
        char result[5];
        int accepted = 0;
        for (int fd : fds)
            accepted += RecvExactly(fd, result, 5) && result[4] == 1 ? 1 : 0;
        while (relay.Online() < accepted)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const long after = ResidentKiB();
        state.counters["terminals"] = accepted;
        state.counters["growth_MiB"] = double(after - before) / 1024.0;
        for (int fd : fds)
            close(fd);
    }
}
BENCHMARK(BM_RelayHolds1000IdleTerminals)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    ProcessStartUp(); // first: the allocator settings the program runs with
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
