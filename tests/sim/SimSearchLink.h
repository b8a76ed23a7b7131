#pragma once

#include "SimCard.h"

#include <QByteArray>
#include <atomic>
#include <mutex>
#include <thread>

// A card answering the network card search: it hears broadcasts to 127.255.255.255 on
// the search port and answers each valid request with its 39-byte reply, sent from its
// own loopback address (127.0.0.2, ...) and the search port to whoever asked, or from
// another port (`replyPort`; 0: one the system picks). A classic card's network
// configuration on the same port is taken (code 0xF1) without an answer.
class SimSearchLink
{
public:
    SimSearchLink(SimCard& card, const char* address, int port, const QByteArray& mac, int replyPort = -1);
    ~SimSearchLink();
    SimSearchLink(const SimSearchLink&) = delete;
    SimSearchLink& operator=(const SimSearchLink&) = delete;

    // Whether both sockets are bound (broadcast on loopback works on this machine).
    bool IsReady() const { return m_fd >= 0 && m_broadcastFd >= 0; }
    // Sends these bytes instead of the reply (a damaged or foreign reply).
    void SetReply(const QByteArray& bytes);
    int Requests() const { return m_requests.load(); }
    // The port the replies go out from.
    int ReplyPort() const;
    QByteArray DefaultReply() const;

private:
    void Run();

    SimCard& m_card;
    QByteArray m_ip;
    QByteArray m_mac;
    int m_port;
    int m_fd = -1;          // address:port, sends the replies
    int m_broadcastFd = -1; // 127.255.255.255:port
    int m_wakeFd = -1;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_requests{0};
    mutable std::mutex m_mutex;
    QByteArray m_reply;
    std::thread m_thread;
};
