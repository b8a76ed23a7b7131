#pragma once

#include "comm/gprs/LedLogLimiter.h"
#include "relay/LedRelaySettings.h"

#include <QHash>
#include <QObject>
#include <QString>

class CLedConnectionGuard;
class CLedRelayClientServer;
class CLedRelayVirtualPort;
class CLedTerminalHub;
class QTcpSocket;

// The relay between the program's data-centre clients and the GPRS modems: clients
// authenticate with the relay's credentials (over TLS when it has a certificate) and
// exchange data-centre messages; modems register with their terminal id and its secret
// (the allow-list). Data a client sends to a terminal goes to its modem, and what the modem
// sends goes back to whichever peer last sent to that terminal: a client, or the terminal's
// virtual port. Frames: comm/gprs/LedRelayFrame.h. Runs on the thread it was made on (event
// loop).
//
// Both ports share one set of connection caps (comm/gprs/LedConnectionGuard.h), below the
// descriptor limit, which Start raises to the hard limit. Failed logins, registrations and
// TLS handshakes are refused after a wait that grows per source address, and logged with
// the peer address (never a credential or secret). A client whose outgoing queue is past
// ClientQueueBytes is not read until it has taken its answers.
class CLedRelayServer : public QObject
{
    Q_OBJECT
public:
    explicit CLedRelayServer(const CLedRelaySettings& settings, QObject* parent = nullptr);
    ~CLedRelayServer() override;

    // Checks the credentials, loads the certificate (when given), removes links left in the
    // port folder and binds both ports; false (logged) when anything fails.
    bool Start();
    int ClientPort() const;
    int ModemPort() const;
    bool UsesTls() const { return m_bTls; }
    CLedTerminalHub* Hub() const { return m_hub; }
    // The connection cap in force (the setting, or what the descriptor limit allows).
    int MaxConnections() const { return m_maxConnections; }

private:
    struct Client;
    void OnClient(QTcpSocket* socket);
    void OnClientReadable(Client* c);
    bool HandleFrame(Client* c, uint8_t type, const QByteArray& body);
    void HandleMessage(Client* c, const QByteArray& body);
    void Refuse(Client* c, const char* why);
    void DropClient(Client* c, const char* why);
    qint64 QueuedBytes(const Client* c) const;
    void OnTerminalOnline(const QString& id);
    void OnTerminalOffline(const QString& id);
    void OnTerminalData(const QString& id, const QByteArray& data);
    void RemoveStaleLinks();

    CLedRelaySettings m_settings;
    bool m_bTls = false;
    int m_maxConnections = 0;
    CLedConnectionGuard* m_guard = nullptr;
    CLedRelayClientServer* m_clientServer = nullptr;
    CLedTerminalHub* m_hub = nullptr;
    // Who hears a terminal's data: a client, or null for its virtual port.
    QHash<QString, Client*> m_peer;
    QHash<QString, CLedRelayVirtualPort*> m_ports;
    CLedLogLimiter m_dropLog;
    CLedLogLimiter m_portLog;
    CLedLogLimiter m_ptyLog;
};
