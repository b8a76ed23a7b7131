#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <atomic>
#include <mutex>

class QTcpServer;
class QTcpSocket;
class QTimer;

// The modem side of the relay and of the program's GPRS server: listens on one configured
// address, takes connections from modems, admits those that register in time with a
// terminal id on the allow-list, keeps them while they send frames (data or heartbeats) and
// drops them when they fall silent. Carries data frames both ways. Frames are those of
// comm/gprs/LedRelayFrame.h. Lives on one thread with an event loop; the online list may be
// read from any thread.
class CLedTerminalHub : public QObject
{
    Q_OBJECT
public:
    struct Settings
    {
        QString address; // bound as given; nothing else is bound
        int port = 0;    // 0: the system chooses (tests)
        QStringList allowed;
        int registerTimeoutMs = 10000;
        int idleTimeoutMs = 90000;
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
    void SetAllowed(const QStringList& ids);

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
    void OnNewConnection();
    void OnReadyRead(Conn* conn);
    void Drop(Conn* conn, const char* why);
    void UpdateOnline();

    QTcpServer* m_server = nullptr;
    Settings m_settings;
    QSet<QString> m_allowed;
    QHash<QTcpSocket*, Conn*> m_conns;
    QHash<QString, Conn*> m_byId;
    mutable std::mutex m_mutex;
    QStringList m_online;             // guarded by m_mutex
    std::atomic<int> m_listenPort{0}; // 0 while not listening
};
