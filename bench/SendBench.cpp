// 1 MiB of program data through the packet protocol over UDP, with the default timing
// table, to a minimal answering card: a loopback responder on 127.0.0.1 and an ephemeral
// port that answers each datagram at once with the card's 8-byte acknowledgement (the
// card's address, the frame's sequence number and code, status 0) and does nothing else.
// The baseline, in the same run, is a bare ping-pong on the same loopback with the same
// responder thread and sockets: the PC side sends datagrams of the sizes the card
// received, in the same order, and waits for an 8-byte datagram after each, which the
// responder sends back unchanged. So the ratio is the sender's cost over the bare cost of
// the same exchanges.
//
// Goal: ratio <= 1.5.
//
// With pin:1 the sending threads (the command's thread inherits the benchmark thread's
// CPU) and the responder are pinned to two different CPUs when the system allows it
// (counter "pinned"), so that runs do not swing with thread placement; pin:0 leaves the
// placement to the scheduler, for comparison (on a machine with every CPU busy, pinned
// threads wait for their CPU and run cold). Besides wall time per exchange the counters
// give the CPU time per exchange of each sending side (the process's CPU time less the
// responder's) and their ratio.
//
// direct:0 sends to the card's address (network mode); direct:1 by broadcast to
// 127.255.255.255 (direct connection), where the responder listens on the broadcast
// address as well.
#include "ProgramDataCmd.h"
#include "comm/commands/LedCmdObj.h"
#include "comm/protocol/LedCommandCodes.h"
#include "comm/transport/LedTiming.h"
#include "model/LedScreenObj.h"
#include "platform/DataFolder.h"
#include "platform/IniFile.h"
#include "platform/ProcessStartUp.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <mutex>
#include <netinet/in.h>
#include <pthread.h>
#include <sched.h>
#include <stdexcept>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kBytes = 1 << 20;
constexpr int kAnswerLen = 8;

int UdpSocket(in_addr_t address, int port, int waitMs)
{
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = address;
    a.sin_port = htons(uint16_t(port));
    if (bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
        close(fd);
        return -1;
    }
    timeval limit{waitMs / 1000, (waitMs % 1000) * 1000};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    return fd;
}

int PortOf(int fd)
{
    sockaddr_in a{};
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    return ntohs(a.sin_port);
}

double Seconds(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

std::vector<int> AllowedCpus()
{
    std::vector<int> cpus;
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        return cpus;
    for (int i = 0; i < CPU_SETSIZE; ++i)
        if (CPU_ISSET(i, &set))
            cpus.push_back(i);
    return cpus;
}

bool Pin(pthread_t thread, int cpu)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    return pthread_setaffinity_np(thread, sizeof set, &set) == 0;
}

// The minimal card: answers every datagram from whoever sent it, from its own address
// and port. In bare mode the answer is 8 fixed bytes; otherwise the card's acknowledgement.
// Records the size of every datagram it took.
class MinimalCard
{
public:
    MinimalCard(int address, bool broadcast) : m_address(address)
    {
        m_fd = UdpSocket(htonl(INADDR_LOOPBACK), 0, 100);
        if (m_fd < 0)
            throw std::runtime_error("cannot bind UDP on 127.0.0.1");
        m_port = PortOf(m_fd);
        if (broadcast) {
            m_listenFd = UdpSocket(inet_addr("127.255.255.255"), m_port, 100);
            if (m_listenFd < 0)
                throw std::runtime_error("cannot bind UDP on 127.255.255.255");
        }
        m_sizes.reserve(4096);
        m_thread = std::thread([this] { Run(); });
    }
    ~MinimalCard()
    {
        m_stop = true;
        m_thread.join();
        close(m_fd);
        if (m_listenFd >= 0)
            close(m_listenFd);
    }
    MinimalCard(const MinimalCard&) = delete;
    MinimalCard& operator=(const MinimalCard&) = delete;

    int Port() const { return m_port; }
    bool PinTo(int cpu) { return Pin(m_thread.native_handle(), cpu); }
    void SetBare(bool bare) { m_bare = bare; }
    // CPU seconds the responder has used so far.
    double CpuSeconds()
    {
        clockid_t clock;
        return pthread_getcpuclockid(m_thread.native_handle(), &clock) == 0 ? Seconds(clock) : 0;
    }
    // The sizes of the datagrams taken since the last call.
    std::vector<int> TakeSizes()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<int> sizes;
        sizes.reserve(4096);
        sizes.swap(m_sizes);
        return sizes;
    }

private:
    void Run()
    {
        const int in = m_listenFd >= 0 ? m_listenFd : m_fd;
        uint8_t frame[65536];
        uint8_t answer[kAnswerLen] = {};
        while (!m_stop) {
            sockaddr_in from{};
            socklen_t len = sizeof from;
            const ssize_t n = recvfrom(in, frame, sizeof frame, 0, reinterpret_cast<sockaddr*>(&from), &len);
            if (n < 0)
                continue; // the receive time-out: look at the stop flag
            if (!m_bare && n >= 5) {
                answer[0] = uint8_t(m_address);
                answer[1] = frame[1];
                answer[2] = kAnswerLen;
                answer[4] = frame[4];
                answer[6] = 0;
                answer[7] = 0;
                for (int i = 0; i < 7; ++i)
                    answer[7] ^= answer[i];
            }
            {
                // Recorded before the answer goes out, so the sender's last answer finds it kept.
                std::lock_guard<std::mutex> lock(m_mutex);
                m_sizes.push_back(int(n));
            }
            sendto(m_fd, answer, sizeof answer, 0, reinterpret_cast<const sockaddr*>(&from), len);
        }
    }

    const int m_address;
    int m_fd = -1;       // 127.0.0.1:port; answers leave from it
    int m_listenFd = -1; // 127.255.255.255:port (direct connection)
    int m_port = 0;
    std::atomic<bool> m_bare{false};
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::vector<int> m_sizes;
    std::thread m_thread;
};

// The bare PC side: each datagram of `sizes` to the card, then one answer. False when an
// answer did not come.
bool PingPong(int fd, const sockaddr_in& card, const std::vector<int>& sizes)
{
    static char buf[65536];
    for (int size : sizes) {
        if (sendto(fd, buf, size_t(size), 0, reinterpret_cast<const sockaddr*>(&card), sizeof card) != size)
            return false;
        if (recv(fd, buf, sizeof buf, 0) != kAnswerLen)
            return false;
    }
    return true;
}

void BM_ProgramDataOverUdp(benchmark::State& state)
{
    const bool direct = state.range(0) == 1;
    const bool pin = state.range(1) == 1;
    QTemporaryDir home;
    qputenv("KORVELANTIS_HOME", home.path().toUtf8());
    SetLedTiming(CLedTiming{});

    CLedScreenObj screen(QStringLiteral("bench"), 128, 32);
    screen.SetCardModel(60);
    screen.m_nColorType = 1;
    screen.m_nCommMode = direct ? COMM_MODE_UDP : COMM_MODE_NETWORK;
    MinimalCard card(CLedCmdObj::MakeLink(screen).address, direct);
    sockaddr_in cardAddr{};
    cardAddr.sin_family = AF_INET;
    cardAddr.sin_port = htons(uint16_t(card.Port()));
    cardAddr.sin_addr.s_addr = direct ? inet_addr("127.255.255.255") : htonl(INADDR_LOOPBACK);
    if (direct) {
        const QString ini = DataPath(QStringLiteral("SysConfig.ini"));
        WritePrivateProfileString("Network", "BroadcastAddress", "127.255.255.255", ini);
        WritePrivateProfileString("Network", "DirectCardPort", QString::number(card.Port()), ini);
        WritePrivateProfileString("Network", "DirectLocalPort", "0", ini);
    } else {
        screen.m_strIpAddress = QStringLiteral("127.0.0.1");
        screen.m_nPort = card.Port();
    }
    const QByteArray bytes = ProgramBytes(kBytes);
    const int pc = UdpSocket(htonl(INADDR_LOOPBACK), 0, 2000);

    // The sender here (and the command's thread, which inherits it), the card on another CPU.
    cpu_set_t before;
    const bool hadMask = sched_getaffinity(0, sizeof before, &before) == 0;
    const std::vector<int> cpus = AllowedCpus();
    const int n = int(cpus.size());
    const bool pinned = pin && n >= 2 && Pin(pthread_self(), cpus[n - 2]) && card.PinTo(cpus[n - 1]);

    double send = 0, sendCpu = 0, bare = 0, bareCpu = 0;
    int64_t exchanges = 0;
    for (auto _ : state) {
        card.SetBare(false);
        double cpu0 = Seconds(CLOCK_PROCESS_CPUTIME_ID), card0 = card.CpuSeconds();
        auto t0 = std::chrono::steady_clock::now();
        {
            ProgramDataCmd cmd(&screen, &bytes);
            cmd.Start();
            cmd.WaitForCompletion();
            if (cmd.GetResult() != 1)
                state.SkipWithError("the command failed");
        }
        send += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        sendCpu += Seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0 - (card.CpuSeconds() - card0);
        const std::vector<int> sizes = card.TakeSizes();
        int64_t received = 0;
        for (int s : sizes)
            received += s;
        if (received < kBytes)
            state.SkipWithError("the card took less than the data");

        card.SetBare(true);
        cpu0 = Seconds(CLOCK_PROCESS_CPUTIME_ID);
        card0 = card.CpuSeconds();
        t0 = std::chrono::steady_clock::now();
        if (!PingPong(pc, cardAddr, sizes))
            state.SkipWithError("the ping-pong lost a datagram");
        bare += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        bareCpu += Seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0 - (card.CpuSeconds() - card0);
        card.TakeSizes();
        exchanges += int64_t(sizes.size());
    }
    if (hadMask)
        sched_setaffinity(0, sizeof before, &before);
    close(pc);

    const double per = exchanges > 0 ? 1e6 / double(exchanges) : 0;
    state.counters["exchanges"] = double(exchanges) / double(state.iterations());
    state.counters["pinned"] = pinned ? 1 : 0;
    state.counters["send_us"] = send * per;
    state.counters["ping_pong_us"] = bare * per;
    state.counters["ratio"] = send / (bare > 0 ? bare : 1);
    state.counters["send_cpu_us"] = sendCpu * per;
    state.counters["ping_pong_cpu_us"] = bareCpu * per;
    state.counters["cpu_ratio"] = sendCpu / (bareCpu > 0 ? bareCpu : 1);
    state.SetLabel("goal: ratio <= 1.5");
    state.SetBytesProcessed(int64_t(state.iterations()) * kBytes);
}
BENCHMARK(BM_ProgramDataOverUdp)
    ->ArgNames({"direct", "pin"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10);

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
