#include "relay/LedRelayServer.h"

#include "comm/gprs/DccMessage.h"
#include "comm/gprs/LedRelayFrame.h"
#include "comm/gprs/LedRelayFrameReader.h"
#include "comm/gprs/LedTerminalHub.h"
#include "relay/LedRelayClientServer.h"
#include "relay/LedRelayVirtualPort.h"

#include <QFile>
#include <QHostAddress>
#include <QSslSocket>
#include <QTimer>

struct CLedRelayServer::Client : QObject
{
    QTcpSocket* socket = nullptr; // a QSslSocket when the relay has a certificate
    QTimer* authTimer = nullptr;
    CLedRelayFrameReader reader;
    bool authed = false;
    bool refused = false; // waiting out the failure delay, then closed
    bool dropping = false;
};

namespace {

// Compares without stopping at the first difference, so the time taken tells nothing.
bool SameSecret(const QByteArray& a, const QByteArray& b)
{
    unsigned diff = unsigned(a.size() ^ b.size());
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= unsigned(uint8_t(a[i]) ^ uint8_t(i < b.size() ? b[i] : 0));
    return diff == 0;
}

} // namespace

CLedRelayServer::CLedRelayServer(const CLedRelaySettings& settings, QObject* parent)
    : QObject(parent), m_settings(settings)
{
    m_hub = new CLedTerminalHub(this);
    connect(m_hub, &CLedTerminalHub::TerminalOnline, this, &CLedRelayServer::OnTerminalOnline);
    connect(m_hub, &CLedTerminalHub::TerminalOffline, this, &CLedRelayServer::OnTerminalOffline);
    connect(m_hub, &CLedTerminalHub::DataFromTerminal, this, &CLedRelayServer::OnTerminalData);
}

CLedRelayServer::~CLedRelayServer()
{
    m_hub->Stop();
    qDeleteAll(m_ports);
    m_ports.clear();
}

bool CLedRelayServer::Start()
{
    if (!m_settings.certFile.isEmpty() || !m_settings.keyFile.isEmpty()) {
        QFile cf(m_settings.certFile), kf(m_settings.keyFile);
        if (!cf.open(QIODevice::ReadOnly) || !kf.open(QIODevice::ReadOnly)) {
            qWarning("relay: the certificate or its key cannot be read");
            return false;
        }
        m_cert = QSslCertificate(&cf, QSsl::Pem);
        m_key = QSslKey(&kf, QSsl::Rsa, QSsl::Pem);
        if (m_key.isNull())
            m_key = QSslKey(kf.seek(0) ? kf.readAll() : QByteArray(), QSsl::Ec, QSsl::Pem);
        if (m_cert.isNull() || m_key.isNull()) {
            qWarning("relay: the certificate or its key is not valid PEM");
            return false;
        }
        m_bTls = true;
    }
    QHostAddress clientAddress;
    if (!clientAddress.setAddress(m_settings.clientAddress)) {
        qWarning("relay: the client address is not an address");
        return false;
    }
    m_clientServer = new CLedRelayClientServer(this);
    m_clientServer->setListenBacklogSize(1024);
    if (m_bTls)
        m_clientServer->SetCertificate(m_cert, m_key);
    connect(m_clientServer, &CLedRelayClientServer::ClientConnected, this, &CLedRelayServer::OnClient);
    if (!m_clientServer->listen(clientAddress, quint16(m_settings.clientPort))) {
        qWarning("relay: cannot listen for clients on the configured address and port");
        return false;
    }
    CLedTerminalHub::Settings hs;
    hs.address = m_settings.modemAddress;
    hs.port = m_settings.modemPort;
    hs.allowed = m_settings.allowed;
    hs.registerTimeoutMs = m_settings.registerTimeoutMs;
    hs.idleTimeoutMs = m_settings.idleTimeoutMs;
    return m_hub->Listen(hs);
}

int CLedRelayServer::ClientPort() const
{
    return m_clientServer ? int(m_clientServer->serverPort()) : 0;
}

int CLedRelayServer::ModemPort() const
{
    return m_hub->Port();
}

void CLedRelayServer::OnClient(QTcpSocket* socket)
{
    auto* c = new Client;
    c->setParent(this);
    c->socket = socket;
    socket->setParent(c);
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1); // results go out at once
    c->authTimer = new QTimer(c);
    c->authTimer->setSingleShot(true);
    connect(c->authTimer, &QTimer::timeout, this,
            [this, c] { DropClient(c, "did not authenticate in time"); });
    c->authTimer->start(m_settings.registerTimeoutMs);
    connect(socket, &QTcpSocket::readyRead, this, [this, c] { OnClientReadable(c); });
    connect(socket, &QTcpSocket::disconnected, this, [this, c] { DropClient(c, nullptr); });
    if (auto* ssl = qobject_cast<QSslSocket*>(socket))
        connect(ssl, &QSslSocket::sslErrors, this, [this, c] { DropClient(c, "failed the TLS handshake"); });
}

void CLedRelayServer::OnClientReadable(Client* c)
{
    if (c->dropping)
        return;
    if (c->refused) {
        c->socket->readAll(); // nothing more is heard from a refused client
        return;
    }
    c->reader.Append(c->socket->readAll());
    uint8_t type = 0;
    QByteArray body;
    int r;
    while (!c->dropping && !c->refused && (r = c->reader.Next(type, body)) == 1) {
        if (!c->authed) {
            QByteArray user, password;
            if (type != CLedRelayFrame::Auth || !CLedRelayFrame::ParseAuth(body, user, password)) {
                DropClient(c, "did not begin with its credentials");
                return;
            }
            const bool ok = SameSecret(user, m_settings.userId.toUtf8()) &
                            SameSecret(password, m_settings.password.toUtf8());
            if (ok) {
                c->authed = true;
                c->authTimer->stop();
                c->socket->write(CLedRelayFrame::BuildResult(CLedRelayFrame::AuthResult, true));
                continue;
            }
            // Refused after a delay, so that guessing is slow; then closed.
            c->refused = true;
            c->authTimer->stop();
            qInfo("relay: a client failed authentication");
            QTimer::singleShot(m_settings.authFailDelayMs, c, [this, c] {
                c->socket->write(CLedRelayFrame::BuildResult(CLedRelayFrame::AuthResult, false));
                c->socket->flush();
                DropClient(c, nullptr);
            });
            return;
        }
        if (type != CLedRelayFrame::Message) {
            DropClient(c, "sent a frame clients do not send");
            return;
        }
        HandleMessage(c, body);
    }
    if (r < 0)
        DropClient(c, "sent a malformed frame");
}

void CLedRelayServer::HandleMessage(Client* c, const QByteArray& body)
{
    tagDccMessage m;
    if (!tagDccMessage::Decode(body, m)) {
        DropClient(c, "sent a malformed message");
        return;
    }
    const QString id = m.TerminalId();
    bool ok = false;
    if (m.nType == tagDccMessage::kTypeData) {
        if (m.nDataLen > 0 && m_hub->SendData(id, QByteArray::fromRawData(
                                                      reinterpret_cast<const char*>(m.abData), m.nDataLen))) {
            ok = true;
            m_peer.insert(id, c);
        }
    } else if (m.nType == tagDccMessage::kTypeOnlineQuery) {
        tagDccMessage answer;
        answer.SetTerminalId(id);
        answer.nType = tagDccMessage::kTypeOnlineAnswer;
        const uint8_t online = m_hub->IsOnline(id) ? 1 : 0;
        answer.SetData(&online, 1);
        c->socket->write(CLedRelayFrame::Build(CLedRelayFrame::Message, answer.Encode()));
        ok = true;
    }
    c->socket->write(CLedRelayFrame::BuildResult(CLedRelayFrame::SendResult, ok));
}

void CLedRelayServer::DropClient(Client* c, const char* why)
{
    if (c->dropping)
        return;
    c->dropping = true;
    if (why)
        qInfo("relay: a client %s; it is closed", why);
    for (auto it = m_peer.begin(); it != m_peer.end();) {
        if (it.value() == c)
            it = m_peer.erase(it);
        else
            ++it;
    }
    c->authTimer->stop();
    c->socket->disconnect(this);
    c->socket->disconnectFromHost();
    c->deleteLater();
}

void CLedRelayServer::OnTerminalOnline(const QString& id)
{
    if (!m_settings.virtualPorts || m_ports.contains(id))
        return;
    auto* port = new CLedRelayVirtualPort(m_settings.portFolder, id, this);
    if (!port->IsOpen()) {
        delete port;
        return;
    }
    connect(port, &CLedRelayVirtualPort::DataFromProgram, this, [this, id](const QByteArray& data) {
        m_peer.insert(id, nullptr);
        m_hub->SendData(id, data);
    });
    m_ports.insert(id, port);
}

void CLedRelayServer::OnTerminalOffline(const QString& id)
{
    m_peer.remove(id);
    delete m_ports.take(id);
}

void CLedRelayServer::OnTerminalData(const QString& id, const QByteArray& data)
{
    const auto it = m_peer.constFind(id);
    if (it != m_peer.constEnd() && it.value()) {
        if (it.value()->socket->bytesToWrite() > 1024 * 1024) {
            qWarning("relay: a client does not read its terminal's data; %lld byte(s) dropped",
                     qlonglong(data.size()));
            return;
        }
        tagDccMessage m;
        m.SetTerminalId(id);
        m.nType = tagDccMessage::kTypeData;
        m.SetData(reinterpret_cast<const uint8_t*>(data.constData()), int(data.size()));
        it.value()->socket->write(CLedRelayFrame::Build(CLedRelayFrame::Message, m.Encode()));
        return;
    }
    if (CLedRelayVirtualPort* port = m_ports.value(id))
        port->Write(data);
}
