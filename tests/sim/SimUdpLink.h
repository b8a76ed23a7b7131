#pragma once

#include "SimAnswerQueue.h"
#include "SimEngine.h"

#include <QByteArray>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <thread>
#include <vector>

// How the card answers over UDP: the 8-byte answer, or only a status byte (1 accepted,
// the refusal status, 0 for an answer with another address), as some direct-connection
// cards do.
enum class SimUdpAnswerForm
{
    Full,
    StatusByte
};

// The packet card behind UDP on 127.0.0.1 and an ephemeral port, also reachable by
// broadcast to 127.255.255.255 on the same port. Each datagram from the PC is one frame;
// each answer goes back as one datagram to whoever sent the last frame, from the card's
// own address and port (or, as a stranger, from another port).
class SimUdpLink
{
public:
    explicit SimUdpLink(SimCard& card);
    // The card at its own loopback address (127.0.0.2, ...) and a given port (0: an
    // ephemeral one), so that several cards hear one broadcast on one port.
    SimUdpLink(SimCard& card, const char* address, int port);
    ~SimUdpLink();
    SimUdpLink(const SimUdpLink&) = delete;
    SimUdpLink& operator=(const SimUdpLink&) = delete;

    int Port() const { return m_port; }
    // Whether broadcasts to 127.255.255.255 reach the card on this machine.
    bool HasBroadcast() const { return m_broadcastFd >= 0; }
    void SetAnswerForm(SimUdpAnswerForm form) { m_form = form; }
    // Answers leave from another port than the card's, as a stranger's datagrams would.
    void SetAnswersFromStranger(bool on) { m_stranger = on; }
    // Datagrams taken from the PC so far.
    int Datagrams() const { return m_datagrams.load(); }

private:
    void Run();
    void NewEngine();
    void SendOut(const QByteArray& bytes);

    using Clock = std::chrono::steady_clock;
    SimCard& m_card;
    int m_fd = -1;          // 127.0.0.1:port, also sends the answers
    int m_broadcastFd = -1; // 127.255.255.255:port
    int m_strangerFd = -1;  // 127.0.0.1, another port
    int m_wakeFd = -1;
    int m_port = 0;
    std::atomic<SimUdpAnswerForm> m_form{SimUdpAnswerForm::Full};
    std::atomic<bool> m_stranger{false};
    std::atomic<int> m_datagrams{0};
    std::atomic<bool> m_stop{false};
    sockaddr_in m_peer{};
    bool m_hasPeer = false;
    std::unique_ptr<SimEngine> m_engine;
    SimAnswerQueue m_pending;
    Clock::time_point m_lastFrame;
    std::thread m_thread;
};
