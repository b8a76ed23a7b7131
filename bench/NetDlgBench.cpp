// Two exchanges of the card-setting dialogs, each against a baseline in the same run.
//
// BM_ConfigureRoundTrip: the packet cards' network configuration (bind the local port, send the
// 23-byte packet to 127.255.255.255, take the 8-byte answer of the simulated card, close)
// against a plain UDP request and answer of the same sizes between two loopback sockets (bind,
// send 23 bytes, a thread answers with 8, receive, close). Counters: both times per exchange
// and their ratio.
//
// BM_SerialSearch: the serial card search over 4 pseudo-terminals; the card sits on the
// fourth and hears only 28800 baud, the last rate of the packet round, so the search waits in
// vain on 15 probes before the 16th finds it. The baseline is the sum of those waits: 15 full
// answer waits and the quiet time that ends the answer. Counters: both times and the ratio.
#include "comm/commands/CardSearchResult.h"
#include "comm/commands/LedGetScreenTypeCmdObj.h"
#include "comm/commands/LedNetConfigQuery.h"
#include "comm/protocol/LedNetConfigFrames.h"
#include "platform/DataFolder.h"
#include "platform/IniFile.h"
#include "platform/ProcessStartUp.h"
#include "sim/SimCard.h"
#include "sim/SimLink.h"
#include "sim/SimUdpLink.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point t0)
{
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// Answers every 23-byte datagram on its socket with 8 bytes, until stopped.
class PlainResponder
{
public:
    PlainResponder()
    {
        m_fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_fd, reinterpret_cast<const sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &len);
        m_port = ntohs(a.sin_port);
        timeval limit{0, 100000};
        setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        m_thread = std::thread([this] {
            char buf[64];
            const char answer[8] = {};
            while (!m_stop) {
                sockaddr_in from{};
                socklen_t fromLen = sizeof from;
                if (recvfrom(m_fd, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &fromLen) == 23)
                    sendto(m_fd, answer, sizeof answer, 0, reinterpret_cast<const sockaddr*>(&from), fromLen);
            }
        });
    }
    ~PlainResponder()
    {
        m_stop = true;
        m_thread.join();
        close(m_fd);
    }
    int Port() const { return m_port; }

private:
    int m_fd = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// One plain request and answer from a fresh socket; false when the answer did not come.
bool PlainExchange(int port)
{
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local);
    timeval limit{2, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(uint16_t(port));
    const char request[23] = {};
    char answer[64];
    sendto(fd, request, sizeof request, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    const bool ok = recv(fd, answer, sizeof answer, 0) == 8;
    close(fd);
    return ok;
}

void BM_ConfigureRoundTrip(benchmark::State& state)
{
    QTemporaryDir home;
    qputenv("KORVELANTIS_HOME", home.path().toUtf8());
    SimCard card;
    SimUdpLink link(card);
    if (!link.HasBroadcast()) {
        state.SkipWithError("no loopback broadcast here");
        return;
    }
    PlainResponder plain;
    tagNetConfigTarget target;
    target.broadcast = QStringLiteral("127.255.255.255");
    target.port = link.Port();
    target.localPort = 0;
    const LedIpv4 ip{192, 168, 0, 77}, mask{255, 255, 255, 0}, gateway{192, 168, 0, 1};
    const QByteArray frame = CLedNetConfigFrames::PacketCardIp(ip, 5005, mask, gateway);

    double configure = 0, baseline = 0;
    int64_t exchanges = 0;
    for (auto _ : state) {
        for (int i = 0; i < 200; ++i) {
            const auto t0 = Clock::now();
            CLedNetConfigQuery query;
            QString sender;
            const bool ok = query.Open(target) == CLedNetConfigQuery::Opened && query.Send(frame) &&
                            query.WaitAnswer(2000, &sender) == CLedNetConfigFrames::Accepted;
            query.Close();
            configure += Since(t0);
            const auto t1 = Clock::now();
            const bool plainOk = PlainExchange(plain.Port());
            baseline += Since(t1);
            if (!ok || !plainOk) {
                state.SkipWithError("an answer did not come");
                return;
            }
            ++exchanges;
        }
        card.ClearTranscript();
    }
    state.counters["configure_us"] = configure / double(exchanges) * 1e6;
    state.counters["plain_us"] = baseline / double(exchanges) * 1e6;
    state.counters["ratio"] = configure / baseline;
}
BENCHMARK(BM_ConfigureRoundTrip)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_SerialSearch(benchmark::State& state)
{
    QTemporaryDir home;
    qputenv("KORVELANTIS_HOME", home.path().toUtf8());
    std::vector<std::unique_ptr<SimCard>> cards;
    std::vector<std::unique_ptr<SimPtyLink>> links;
    QStringList ports;
    for (int i = 0; i < 4; ++i) {
        SimCardConfig config;
        config.serialRate = i == 3 ? 28800 : 19200; // only the last card hears a rate the search uses
        cards.push_back(std::make_unique<SimCard>(config));
        links.push_back(std::make_unique<SimPtyLink>(*cards.back(), SimProtocol::Packet));
        ports << links.back()->DevicePath();
    }
    const QString ini = DataPath(QStringLiteral("SysConfig.ini"));
    WritePrivateProfileString("Serial", "SystemPorts", "0", ini);
    WritePrivateProfileString("Serial", "ExtraPorts", ports.join(';'), ini);
    const double waits =
        (15 * CLedGetScreenTypeCmdObj::kProbeAnswerMs + CLedGetScreenTypeCmdObj::kProbeQuietMs) / 1000.0;

    double seconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        tagCardSearchResult result;
        CLedGetScreenTypeCmdObj search(0, &result, 0);
        seconds += Since(t0);
        if (!search.m_bFound || result.m_strPort != ports.at(3) || result.m_strBaud != QLatin1String("28800"))
            state.SkipWithError("the search did not find the card where it sits");
    }
    const double n = double(state.iterations());
    state.counters["search_s"] = seconds / n;
    state.counters["waits_s"] = waits;
    state.counters["ratio"] = seconds / n / waits;
}
BENCHMARK(BM_SerialSearch)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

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
