/*
 * Serves one byte stream with one thread. Run sends due answers and raw bytes, then polls the wake
 * descriptor, the data descriptor and a listening socket. What it reads goes to the sink, to the
 * transcript as garbage, or to the engine, whose answers wait in m_pending for a later pass. Other
 * threads reach it through m_mutex, atomics and m_wakeFd; the engine and m_pending have no lock
 * and belong to the link thread once Start has run. Derived links call Start last in their
 * constructors and Stop first in their destructors.
 */
#include "SimLink.h"

#include "SimClassicEngine.h"
#include "SimLineRate.h"
#include "SimPacketEngine.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

SimLink::SimLink(SimCard& card, SimProtocol protocol, bool ackWithOne)
    : m_card(card), m_protocol(protocol), m_ackWithOne(ackWithOne)
{
    m_wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    m_lastByte = Clock::now();
}

SimLink::~SimLink()
{
    // A derived destructor has already stopped the thread, which calls virtual methods; this
    // second call then finds nothing to join.
    Stop();
    if (m_wakeFd >= 0)
        close(m_wakeFd);
}

void SimLink::Start()
{
    NewEngine();
    m_thread = std::thread([this] { Run(); });
}

void SimLink::Stop()
{
    if (!m_thread.joinable())
        return;
    // The flag is set before the wake-up, so the thread sees it when poll returns. It is not
    // cleared, so a stopped link cannot be started again.
    m_stop = true;
    uint64_t one = 1;
    [[maybe_unused]] ssize_t n = write(m_wakeFd, &one, sizeof one);
    m_thread.join();
}

void SimLink::SetDataFd(int fd)
{
    m_dataFd = fd;
}

// Half a frame, held answers and queued answers all go with the old engine, so no protocol answer
// of one connection reaches the next.
void SimLink::NewEngine()
{
    auto send = [this](const SimOutput& out) { m_pending.Add(out); };
    if (m_protocol == SimProtocol::Classic)
        m_engine = std::make_unique<SimClassicEngine>(m_card, send,
                                                      m_ackWithOne ? SimClassicEngine::AckStyle::One
                                                                   : SimClassicEngine::AckStyle::Address);
    else
        m_engine = std::make_unique<SimPacketEngine>(m_card, send);
    m_pending.Clear();
}

void SimLink::SetSink(bool on)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sink = on;
}

QByteArray SimLink::SinkData() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_sinkData;
}

bool SimLink::WaitSinkBytes(qint64 count, int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // The count is changed under the same mutex, so no notification is missed between test and
    // wait. It starts from the last ClearSink.
    return m_sinkChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                  [&] { return m_sinkBytes.load() >= count; });
}

void SimLink::ClearSink()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sinkData.clear();
    m_sinkBytes = 0;
}

void SimLink::WriteRaw(const QByteArray& bytes)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_rawOut += bytes;
    }
    // Just the link thread writes to the line; without this wake-up the bytes could lie queued for
    // as long as poll sleeps.
    uint64_t one = 1;
    [[maybe_unused]] ssize_t n = write(m_wakeFd, &one, sizeof one);
}

void SimLink::WriteAll(const QByteArray& bytes)
{
    int done = 0;
    while (done < bytes.size() && m_dataFd >= 0) {
        ssize_t n = write(m_dataFd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0) {
            done += int(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            // The descriptor is non-blocking: a full line is waited for in steps of 100 ms, and
            // the rest of the bytes tried again.
            pollfd p{m_dataFd, POLLOUT, 0};
            poll(&p, 1, 100);
        } else {
            return;
        }
    }
}

void SimLink::Run()
{
    std::vector<uint8_t> buf(65536);
    while (!m_stop) {
        // Due answers go out first.
        m_pending.SendDue(m_card, [this](const QByteArray& bytes) { WriteAll(bytes); });
        QByteArray raw;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Taken out under the lock and written without it, so a slow line does not block the
            // callers of WriteRaw.
            raw.swap(m_rawOut);
        }
        if (!raw.isEmpty())
            WriteAll(raw);

        int timeout = m_pending.MsToNext();
        const int idleCheck = m_engine ? m_engine->IdleCheckMs() : -1;
        if (idleCheck >= 0) {
            int idle =
                int(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - m_lastByte).count());
            // With a limit of 20 ms and 5 ms of silence poll sleeps 15 ms; past the limit it
            // sleeps 1 ms, so the engine is asked again soon.
            int ms = std::max(1, std::min(idleCheck, std::max(1, idleCheck - idle)));
            timeout = timeout < 0 ? ms : std::min(timeout, ms);
        }

        pollfd fds[3];
        int n = 0;
        fds[n++] = {m_wakeFd, POLLIN, 0};
        const int dataIndex = m_dataFd >= 0 ? n : -1;
        if (m_dataFd >= 0)
            fds[n++] = {m_dataFd, POLLIN, 0};
        const int extraIndex = ExtraFd() >= 0 ? n : -1;
        if (ExtraFd() >= 0)
            fds[n++] = {ExtraFd(), POLLIN, 0};
        int r = poll(fds, nfds_t(n), timeout);
        if (r < 0 && errno != EINTR)
            break;
        if (fds[0].revents) {
            uint64_t v;
            // Reading resets the counter; otherwise poll would return at once on each pass.
            [[maybe_unused]] ssize_t k = read(m_wakeFd, &v, sizeof v);
        }
        if (extraIndex >= 0 && fds[extraIndex].revents)
            OnExtraReadable();
        if (dataIndex >= 0 && fds[dataIndex].revents && m_dataFd >= 0) {
            // OnExtraReadable may have just put in a new descriptor; with no bytes there yet, the
            // read gives EAGAIN, which counts as nothing received.
            ssize_t got = read(m_dataFd, buf.data(), buf.size());
            if (got > 0) {
                m_lastByte = Clock::now();
                m_bytesIn += got;
                bool sink;
                {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    sink = m_sink;
                    if (sink) {
                        m_sinkData.append(reinterpret_cast<const char*>(buf.data()), got);
                        m_sinkBytes += got;
                    }
                }
                if (sink)
                    m_sinkChanged.notify_all();
                else if (!Hears())
                    m_card.Record({false, SimFrameKind::Garbage,
                                   QByteArray(reinterpret_cast<const char*>(buf.data()), int(got)), -1, -1});
                else
                    m_engine->Feed(buf.data(), int(got));
            } else if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
                OnDataClosed();
                NewEngine();
            }
        } else if (m_engine && idleCheck >= 0) {
            // Measured again, as poll may have returned early for a wake-up.
            int idle =
                int(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - m_lastByte).count());
            if (idle >= idleCheck)
                m_engine->OnIdle(idle);
        }
    }
}

// ---------------------------------------------------------------- pseudo-terminal

SimPtyLink::SimPtyLink(SimCard& card, SimProtocol protocol) : SimLink(card, protocol, false)
{
    int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
        throw std::runtime_error("no pseudo-terminal");
    char name[128];
    if (ptsname_r(master, name, sizeof name) != 0)
        throw std::runtime_error("no pseudo-terminal name");
    m_path = QString::fromLocal8Bit(name);
    // Our own descriptor of the PC's end keeps the line from hanging up between the
    // PC's opens, and puts it in raw mode before the PC sets its own settings.
    m_keepSlave = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    termios t;
    if (m_keepSlave >= 0 && tcgetattr(m_keepSlave, &t) == 0) {
        // A line not in raw mode would echo bytes and change some, such as 0x0D into 0x0A, which
        // breaks binary frames.
        cfmakeraw(&t);
        tcsetattr(m_keepSlave, TCSANOW, &t);
    }
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    SetDataFd(master);
    Start();
}

// Rate 0 takes any speed. An unreadable speed comes back as 0 and so does not match a rate the
// card has set.
bool SimPtyLink::Hears() const
{
    const int rate = m_card.Config().serialRate;
    return rate == 0 || SimLineRate(m_keepSlave) == rate;
}

SimPtyLink::~SimPtyLink()
{
    Stop();
    if (DataFd() >= 0)
        close(DataFd());
    if (m_keepSlave >= 0)
        close(m_keepSlave);
}

// ---------------------------------------------------------------- TCP

SimTcpLink::SimTcpLink(SimCard& card, SimProtocol protocol) : SimLink(card, protocol, true)
{
    m_listenFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    int one = 1;
    setsockopt(m_listenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one, which getsockname reads back after the bind.
    addr.sin_port = 0;
    if (bind(m_listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(m_listenFd, 4) != 0)
        throw std::runtime_error("cannot listen on 127.0.0.1");
    socklen_t len = sizeof addr;
    getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&addr), &len);
    m_port = ntohs(addr.sin_port);
    Start();
}

SimTcpLink::~SimTcpLink()
{
    Stop();
    if (DataFd() >= 0)
        close(DataFd());
    if (m_listenFd >= 0)
        close(m_listenFd);
}

// The newest connection wins: an older one is closed, and its engine goes with it.
void SimTcpLink::OnExtraReadable()
{
    int fd = accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0)
        return;
    if (DataFd() >= 0)
        close(DataFd());
    SetDataFd(fd);
    NewEngine();
}

void SimTcpLink::OnDataClosed()
{
    if (DataFd() >= 0)
        close(DataFd());
    // With -1 the poll leaves the data descriptor out, and the thread waits for the next
    // connection.
    SetDataFd(-1);
}

// Counts its sleeps, not the clock: with 10 ms and no connection it looks six times and sleeps
// five.
bool SimTcpLink::WaitConnected(int timeoutMs) const
{
    for (int waited = 0; DataFd() < 0; waited += 2) {
        if (waited >= timeoutMs)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Shuts the stream down instead of closing it, since the descriptor belongs to the link thread;
// closed here, its number could be given out again while that thread still polls it.
void SimTcpLink::Disconnect()
{
    // The link thread then sees the end of the stream and closes the descriptor.
    if (DataFd() >= 0)
        shutdown(DataFd(), SHUT_RDWR);
}
