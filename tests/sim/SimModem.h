#pragma once

#include "SimLink.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

class SimCard;

// A GPRS modem: connects to the modem port of a relay or GPRS server on 127.0.0.1,
// registers with its terminal id and secret (TestSecret of the id unless one is given),
// sends heartbeats, and carries a simulated card's byte
// stream (each data frame in is one write to the card, each answer of the card one data
// frame out). Without a card it keeps what it receives and sends what it is given.
class SimModem
{
public:
    SimModem(const QString& terminalId, int port, SimCard* card = nullptr,
             SimProtocol protocol = SimProtocol::Classic, int heartbeatMs = 50,
             const QByteArray& secret = {});
    // The secret the tests configure for a terminal id.
    static QByteArray TestSecret(const QString& terminalId) { return "secret-" + terminalId.toLatin1(); }
    ~SimModem();
    SimModem(const SimModem&) = delete;
    SimModem& operator=(const SimModem&) = delete;

    // The server's answer to the registration: 1 accepted, 0 refused, -1 none in time.
    int WaitRegistered(int timeoutMs) const;
    // Whether the server has closed the connection.
    bool WaitClosed(int timeoutMs) const;
    bool Closed() const { return m_closed.load(); }
    // Stops sending anything (heartbeats included), as a modem that lost its radio.
    void SetSilent(bool on) { m_silent = on; }
    // Closes the connection from the modem's side.
    void Close();

    // Without a card: what came from the server, and sending data frames to it.
    QByteArray Received() const;
    bool WaitReceived(qint64 count, int timeoutMs) const;
    void Send(const QByteArray& data);
    qint64 BytesReceived() const { return m_bytesReceived.load(); }

private:
    class CardLink;
    void Run();
    void WriteAll(const QByteArray& bytes);

    QString m_id;
    int m_port;
    int m_heartbeatMs;
    int m_fd = -1;
    int m_wakeFd = -1;
    int m_cardFd = -1; // the modem's end of the card's packet pair
    std::unique_ptr<CardLink> m_card;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_silent{false};
    std::atomic<bool> m_closed{false};
    std::atomic<int> m_registered{-1};
    std::atomic<qint64> m_bytesReceived{0};
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    QByteArray m_received;
    QByteArray m_outbox;
};
