#pragma once

#include "comm/gprs/LedConnectionGuard.h"

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <mutex>

class CLedGuardedServer;
class QTcpSocket;
class QTimer;

// The modem side of the relay and of the program's GPRS server: listens on one configured
// address, takes connections from modems within the connection caps, admits those that
// register in time with a terminal id on the allow-list and that id's secret, keeps them
// while they send frames (data or heartbeats) and drops them when they fall silent. Carries
// data frames both ways. Frames are those of comm/gprs/LedRelayFrame.h.
//
// A registration is refused (after the guard's growing failure delay, the peer address
// logged, never the secret) when it is malformed, its id is not allowed, its secret is not
// the id's, or the id is online on another connection: a live registration is never
// replaced. Lives on one thread with an event loop; the online list may be read from any
// thread.
class CLedTerminalHub : public QObject
{
    Q_OBJECT
public:
    struct Settings
    {
        QString address; // bound as given; nothing else is bound
        int port = 0;    // 0: the system chooses (tests)
        // The allow-list: terminal id -> its secret (an id with an empty secret is refused).
        QHash<QString, QByteArray> terminals;
        int registerTimeoutMs = 10000;
        int idleTimeoutMs = 90000;
        // The caps, used when no guard is given (the hub then has one of its own).
        CLedConnectionGuard::Limits limits;
        // A guard shared with another listener of the same server (the relay's client
        // port); it must live on the hub's thread and outlive the hub's connections.
        CLedConnectionGuard* guard = nullptr;
    };

    explicit CLedTerminalHub(QObject* parent = nullptr);
    ~CLedTerminalHub() override;

    // Starts listening; false when the address is no address or cannot be bound.
    bool Listen(const Settings& settings);
    // Closes the listener and every connection.
    void Stop();
    // May be asked from any thread.
    bool IsListening() const { return m_listenPort.load() != 0; }
    int Port() const { return m_listenPort.load(); }
    // A new allow-list; applies to registrations from now on.
    void SetAllowed(const QHash<QString, QByteArray>& terminals);

    // Thread-safe views of the registered terminals.
    QStringList OnlineIds() const;
    int OnlineCount() const;
    bool IsOnline(const QString& id) const;

    // Sends data to a registered terminal (split into frames of at most 1492 bytes); false
    // when it is not online or has 256 KiB still waiting to go out to it.
    bool SendData(const QString& id, const QByteArray& data);

signals:
    void TerminalOnline(const QString& id);
    void TerminalOffline(const QString& id);
    void DataFromTerminal(const QString& id, const QByteArray& data);

private:
    struct Conn;
    void OnNewConnection(QTcpSocket* socket);
    void OnReadyRead(Conn* conn);
    void Register(Conn* conn, const QByteArray& body);
    void Refuse(Conn* conn, const char* why, const QString& id);
    void Drop(Conn* conn, const char* why);
    void UpdateOnline();

    CLedGuardedServer* m_server = nullptr;
    CLedConnectionGuard* m_guard = nullptr; // the settings' or m_ownGuard
    CLedConnectionGuard* m_ownGuard = nullptr;
    Settings m_settings;
    QHash<QString, QByteArray> m_allowed;
    QHash<QTcpSocket*, Conn*> m_conns;
    QHash<QString, Conn*> m_byId;
    mutable std::mutex m_mutex;
    QStringList m_online;             // guarded by m_mutex
    std::atomic<int> m_listenPort{0}; // 0 while not listening
};
