#pragma once

#include "relay/LedRelaySettings.h"

#include <QHash>
#include <QObject>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>

class CLedRelayClientServer;
class CLedRelayVirtualPort;
class CLedTerminalHub;
class QTcpSocket;

// The relay between the program's data-centre clients and the GPRS modems: clients
// authenticate with the relay's credentials (over TLS when it has a certificate) and
// exchange data-centre messages; modems register with their terminal id (allow-listed).
// Data a client sends to a terminal goes to its modem, and what the modem sends goes back
// to whichever peer last sent to that terminal: a client, or the terminal's virtual port.
// Frames: comm/gprs/LedRelayFrame.h. Runs on the thread it was made on (event loop).
class CLedRelayServer : public QObject
{
    Q_OBJECT
public:
    explicit CLedRelayServer(const CLedRelaySettings& settings, QObject* parent = nullptr);
    ~CLedRelayServer() override;

    // Loads the certificate (when given) and binds both ports; false when anything fails.
    bool Start();
    int ClientPort() const;
    int ModemPort() const;
    bool UsesTls() const { return m_bTls; }
    CLedTerminalHub* Hub() const { return m_hub; }

private:
    struct Client;
    void OnClient(QTcpSocket* socket);
    void OnClientReadable(Client* c);
    void HandleMessage(Client* c, const QByteArray& body);
    void DropClient(Client* c, const char* why);
    void OnTerminalOnline(const QString& id);
    void OnTerminalOffline(const QString& id);
    void OnTerminalData(const QString& id, const QByteArray& data);

    CLedRelaySettings m_settings;
    bool m_bTls = false;
    QSslCertificate m_cert;
    QSslKey m_key;
    CLedRelayClientServer* m_clientServer = nullptr;
    CLedTerminalHub* m_hub = nullptr;
    // Who hears a terminal's data: a client, or null for its virtual port.
    QHash<QString, Client*> m_peer;
    QHash<QString, CLedRelayVirtualPort*> m_ports;
};
