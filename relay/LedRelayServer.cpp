/*
 * Carries terminal data between authenticated clients, virtual ports and the terminal hub. Bytes
 * from a client go through its frame reader to HandleFrame, which takes nothing but credentials at
 * first, and then to HandleMessage, which passes data to the hub or answers an online query. Both
 * sending sides record themselves in m_peer, and OnTerminalData looks there for the way back.
 * Those entries are raw pointers, so DropClient erases a client's entries before the client is
 * deleted. Start sets limits, TLS and signal connections before it opens either port.
 */
#include "relay/LedRelayServer.h"

#include "comm/gprs/DccMessage.h"
#include "comm/gprs/LedConnectionGuard.h"
#include "comm/gprs/LedConnectionTicket.h"
#include "comm/gprs/LedDescriptorLimit.h"
#include "comm/gprs/LedRelayFrame.h"
#include "comm/gprs/LedRelayFrameReader.h"
#include "comm/gprs/LedSecret.h"
#include "comm/gprs/LedTerminalHub.h"
#include "relay/LedRelayClientServer.h"
#include "relay/LedRelayTls.h"
#include "relay/LedRelayVirtualPort.h"

#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QSslSocket>
#include <QTimer>

namespace {
// Descriptors kept free for the relay's own use (listeners, event loop, log, files).
constexpr int64_t kReserveDescriptors = 64;
constexpr int kClientReadBufferBytes = 256 * 1024;
} // namespace

// State of one client connection; the socket and timer are its children, so deleting it frees them
// too. The refused and dropping flags are never cleared once set, while stalled comes and goes
// with the queue.
struct CLedRelayServer::Client : QObject
{
    QTcpSocket* socket = nullptr; // a QSslSocket when the relay has a certificate
    QSslSocket* ssl = nullptr;    // the same socket when it is one
    CLedConnectionTicket* ticket = nullptr;
    QTimer* authTimer = nullptr;
    CLedRelayFrameReader reader;
    bool authed = false;
    bool refused = false; // waiting out the failure delay, then closed
    bool dropping = false;
    bool stalled = false; // not read while its outgoing queue is past the bound
};

// Nothing listens yet. The hub's signals are connected here, ahead of the Listen call in Start, so
// the first registration already finds its handlers.
CLedRelayServer::CLedRelayServer(const CLedRelaySettings& settings, QObject* parent)
    : QObject(parent), m_settings(settings)
{
    m_guard = new CLedConnectionGuard("relay", {}, this);
    m_hub = new CLedTerminalHub(this);
    connect(m_hub, &CLedTerminalHub::TerminalOnline, this, &CLedRelayServer::OnTerminalOnline);
    connect(m_hub, &CLedTerminalHub::TerminalOffline, this, &CLedRelayServer::OnTerminalOffline);
    connect(m_hub, &CLedTerminalHub::DataFromTerminal, this, &CLedRelayServer::OnTerminalData);
}

CLedRelayServer::~CLedRelayServer()
{
    // The hub stops while m_ports is still whole: an offline signal raised on the way takes its
    // port out through OnTerminalOffline, and qDeleteAll then does not delete it a second time.
    m_hub->Stop();
    qDeleteAll(m_ports);
    m_ports.clear();
}

bool CLedRelayServer::Start()
{
    if (m_settings.userId.isEmpty() || m_settings.password.isEmpty()) {
        qWarning("relay: no client credentials are configured ([Relay] UserId and Password); not started");
        return false;
    }
    if (m_settings.terminals.isEmpty())
        qWarning("relay: no terminal is on the allow-list ([Terminals]); no modem can register");
    QSslConfiguration tls;
    // Naming either file asks for TLS. A load that fails ends the start instead of falling back to
    // plain connections.
    if (!m_settings.certFile.isEmpty() || !m_settings.keyFile.isEmpty()) {
        QString error;
        if (!CLedRelayTls::Load(m_settings.certFile, m_settings.keyFile, tls, error)) {
            qWarning("relay: %s; not started", qPrintable(error));
            return false;
        }
        m_bTls = true;
    }
    QHostAddress clientAddress;
    // Takes a literal IP address only; a host name is not looked up and stops the start.
    if (!clientAddress.setAddress(m_settings.clientAddress)) {
        qWarning("relay: the client address is not an address");
        return false;
    }

    // Descriptors: the soft limit goes up to the hard one, and the connections stay below it
    // (a modem with its virtual port takes three).
    const int64_t limit = CLedDescriptorLimit::RaiseToHard();
    const int perConnection = m_settings.virtualPorts ? 3 : 1;
    const int fits = CLedDescriptorLimit::Connections(limit, perConnection, kReserveDescriptors);
    // Zero means the cap comes from the descriptor limit, and a positive setting is used as given.
    // With fits at 320, a setting of 0 gives 320, 100 gives 100, and 500 gives 500 with the
    // warning below.
    m_maxConnections = m_settings.maxConnections > 0 ? m_settings.maxConnections : fits;
    if (m_maxConnections > fits)
        qWarning("relay: MaxConnections %d is more than the descriptor limit %lld allows (%d)",
                 m_maxConnections, qlonglong(limit), fits);
    CLedConnectionGuard::Limits limits;
    limits.maxConnections = m_maxConnections;
    limits.maxPerSource = m_settings.maxPerSource;
    limits.maxPending = m_settings.maxPending;
    limits.maxPendingPerSource = m_settings.maxPendingPerSource;
    limits.failDelayMs = m_settings.authFailDelayMs;
    m_guard->SetLimits(limits);

    // Must come before the hub listens, because terminals that come online make their ports in
    // this same folder and their new links would be removed too.
    RemoveStaleLinks();

    m_clientServer = new CLedRelayClientServer(m_guard, "relay", this);
    // Clients carry the program data in bulk: a larger read buffer takes more per turn.
    m_clientServer->SetReadBufferBytes(kClientReadBufferBytes);
    // Set before Listen, so that even the first connection is made with TLS.
    if (m_bTls)
        m_clientServer->SetTls(tls);
    connect(m_clientServer, &CLedGuardedServer::Connected, this, &CLedRelayServer::OnClient);
    if (!m_clientServer->Listen(clientAddress, m_settings.clientPort)) {
        qWarning("relay: cannot listen for clients on the configured address and port");
        return false;
    }
    CLedTerminalHub::Settings hs;
    hs.address = m_settings.modemAddress;
    hs.port = m_settings.modemPort;
    hs.terminals = m_settings.terminals;
    hs.registerTimeoutMs = m_settings.registerTimeoutMs;
    hs.idleTimeoutMs = m_settings.idleTimeoutMs;
    hs.guard = m_guard;
    return m_hub->Listen(hs);
}

void CLedRelayServer::RemoveStaleLinks()
{
    // Links of an earlier run point at pseudo-terminals that may now be another terminal's.
    const QDir folder(m_settings.portFolder);
    // An empty path makes QDir mean the current directory, which exists; without the separate
    // test, links there would be deleted.
    if (m_settings.portFolder.isEmpty() || !folder.exists())
        return;
    int removed = 0;
    // QDir::System brings in links to devices and links whose target is gone, which QDir::Files
    // alone leaves out. The isSymLink test then spares everything that is not a link.
    for (const QFileInfo& fi : folder.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        if (fi.isSymLink() && QFile::remove(fi.absoluteFilePath()))
            ++removed;
    }
    if (removed > 0)
        qInfo("relay: %d link(s) of an earlier run removed from the port folder", removed);
}

int CLedRelayServer::ClientPort() const
{
    return m_clientServer ? m_clientServer->Port() : 0;
}

int CLedRelayServer::ModemPort() const
{
    return m_hub->Port();
}

qint64 CLedRelayServer::QueuedBytes(const Client* c) const
{
    // Under TLS, data waits in two places: plain bytes not yet encrypted and encrypted bytes not
    // yet sent. With 1000 of the first and 3000 of the second, the queue counts as 4000.
    return c->socket->bytesToWrite() + (c->ssl ? c->ssl->encryptedBytesToWrite() : 0);
}

void CLedRelayServer::OnClient(QTcpSocket* socket)
{
    auto* c = new Client;
    c->setParent(this);
    c->socket = socket;
    c->ssl = qobject_cast<QSslSocket*>(socket);
    c->ticket = CLedConnectionTicket::Of(socket);
    // Ownership passes to the client object, so its deferred deletion takes the socket along.
    socket->setParent(c);
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1); // results go out at once
    c->authTimer = new QTimer(c);
    c->authTimer->setSingleShot(true);
    connect(c->authTimer, &QTimer::timeout, this,
            [this, c] { DropClient(c, "did not authenticate in time"); });
    // One deadline covers the TLS handshake and the credentials together; it is not restarted
    // between them.
    c->authTimer->start(m_settings.registerTimeoutMs);
    connect(socket, &QTcpSocket::readyRead, this, [this, c] { OnClientReadable(c); });
    // A refused client that goes early leaves its place held for the whole wait.
    connect(socket, &QTcpSocket::disconnected, this, [this, c] { DropClient(c, nullptr); });
    // A stalled client is read again once its queue is down to half the bound.
    auto resume = [this, c] {
        // Reading stops above the bound and resumes at half of it, so with a bound of 1000000 it
        // resumes at 500000 and does not flip on each write. The direct call is needed because
        // bytes that have already arrived may raise no new readyRead.
        if (c->stalled && !c->dropping && QueuedBytes(c) <= m_settings.clientQueueBytes / 2) {
            c->stalled = false;
            OnClientReadable(c);
        }
    };
    connect(socket, &QTcpSocket::bytesWritten, this, resume);
    if (QSslSocket* ssl = c->ssl) {
        // Encrypted bytes leave after the plain ones were counted as written, so this signal is
        // needed to see the second part of the queue shrink.
        connect(ssl, &QSslSocket::encryptedBytesWritten, this, resume);
        connect(ssl, &QSslSocket::errorOccurred, this, [this, c, ssl](QAbstractSocket::SocketError) {
            // Only errors before encryption is up count as a failed handshake. Later ones are left
            // to the disconnected signal.
            if (!ssl->isEncrypted() && !c->refused && !c->dropping) {
                qWarning("relay: the TLS handshake with %s failed (%s)",
                         qPrintable(c->ticket ? c->ticket->PeerText() : QStringLiteral("?")),
                         qPrintable(ssl->errorString()));
                Refuse(c, nullptr);
            }
        });
    }
}

// Takes the complete frames out of the reader before adding more bytes from the socket, and
// repeats until both run dry or the client is stalled, refused or dropped.
void CLedRelayServer::OnClientReadable(Client* c)
{
    // A refused client is not read any more: its bytes wait in the bounded read buffer.
    if (c->dropping || c->refused)
        return;
    uint8_t type = 0;
    QByteArray body;
    for (;;) {
        if (c->dropping || c->refused)
            return;
        // Answers it does not take hold its reading back (TCP then holds the client back).
        if (QueuedBytes(c) > m_settings.clientQueueBytes) {
            c->stalled = true;
            return;
        }
        // Negative means a malformed frame, 1 a whole frame in type and body, and anything else
        // that more bytes are needed.
        const int r = c->reader.Next(type, body);
        if (r < 0) {
            // Before login a bad frame counts as a failed attempt and costs the growing wait;
            // after login it only closes the connection.
            if (c->authed)
                DropClient(c, "sent a malformed frame");
            else
                Refuse(c, "sent a malformed frame");
            return;
        }
        if (r == 1) {
            if (!HandleFrame(c, type, body))
                return;
            continue;
        }
        if (c->socket->bytesAvailable() <= 0)
            return;
        c->reader.Append(c->socket->readAll()); // at most the socket's read buffer
    }
}

// False tells the reading loop to stop, because the client has been refused or dropped.
bool CLedRelayServer::HandleFrame(Client* c, uint8_t type, const QByteArray& body)
{
    if (!c->authed) {
        QByteArray user, password;
        if (type != CLedRelayFrame::Auth || !CLedRelayFrame::ParseAuth(body, user, password)) {
            Refuse(c, "did not begin with its credentials");
            return false;
        }
        // The single & runs both comparisons even when the first fails, so the time taken does not
        // tell whether the user name was right.
        const bool ok = CLedSecret::Same(user, m_settings.userId.toUtf8()) &
                        CLedSecret::Same(password, m_settings.password.toUtf8());
        if (!ok) {
            Refuse(c, "failed authentication");
            return false;
        }
        c->authed = true;
        // Left running, the timer would later drop a client that has logged in.
        c->authTimer->stop();
        if (c->ticket)
            c->ticket->Admitted();
        c->socket->write(CLedRelayFrame::BuildResult(CLedRelayFrame::AuthResult, true));
        return true;
    }
    // A second Auth frame ends up here too: credentials are taken once per connection.
    if (type != CLedRelayFrame::Message) {
        DropClient(c, "sent a frame clients do not send");
        return false;
    }
    HandleMessage(c, body);
    return !c->dropping;
}

void CLedRelayServer::Refuse(Client* c, const char* why)
{
    // Refused after a wait that grows with each failure of the address, so that guessing is
    // slow; then closed. `why` null: already logged (a failed TLS handshake).
    c->refused = true;
    // Otherwise the login deadline could fire during the wait and close the client early.
    c->authTimer->stop();
    const int delay = c->ticket ? m_guard->Refuse(c->ticket) : 0;
    if (why)
        qWarning("relay: a client from %s %s; refused after %d ms",
                 qPrintable(c->ticket ? c->ticket->PeerText() : QStringLiteral("?")), why, delay);
    // With the client as context, the call is cancelled if the client is deleted during the wait.
    QTimer::singleShot(delay, c, [this, c] {
        if (c->dropping)
            return;
        // After a failed handshake there is no encrypted channel to answer on, so the client is
        // closed without a result frame.
        if (c->socket->state() == QAbstractSocket::ConnectedState && (!c->ssl || c->ssl->isEncrypted())) {
            c->socket->write(CLedRelayFrame::BuildResult(CLedRelayFrame::AuthResult, false));
            c->socket->flush();
        }
        DropClient(c, nullptr);
    });
}

// Each message that decodes gets one SendResult. For an online query the answer message goes out
// first and the result follows it; a message of another type gets a false result and the
// connection stays open.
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
        // The byte array wraps the buffer inside m without copying, so it is valid only until this
        // method returns.
        if (m.nDataLen > 0 && m_hub->SendData(id, QByteArray::fromRawData(
                                                      reinterpret_cast<const char*>(m.abData), m.nDataLen))) {
            ok = true;
            // Only data the hub accepted makes this client the terminal's peer, replacing the
            // earlier one; a failed send leaves the route as it was.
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
    // The deadline, a disconnect and a bad frame can each lead here, so the first call does the
    // work and later ones return.
    if (c->dropping)
        return;
    c->dropping = true;
    if (why)
        qInfo("relay: a client from %s %s; it is closed",
              qPrintable(c->ticket ? c->ticket->PeerText() : QStringLiteral("?")), why);
    // One client may be the peer of several terminals. Once its entries are gone, their data goes
    // to their virtual ports, if they have one.
    for (auto it = m_peer.begin(); it != m_peer.end();) {
        if (it.value() == c)
            it = m_peer.erase(it);
        else
            ++it;
    }
    c->authTimer->stop();
    // Cut before disconnectFromHost, so that closing does not call back into this object for a
    // client on its way out.
    c->socket->disconnect(this);
    c->socket->disconnectFromHost();
    // Deletion waits for the event loop because callers such as HandleFrame still read the
    // client's flags after this returns.
    c->deleteLater();
}

void CLedRelayServer::OnTerminalOnline(const QString& id)
{
    // A terminal reported online again keeps the port it has, so a program that holds it open is
    // not cut off.
    if (!m_settings.virtualPorts || m_ports.contains(id))
        return;
    auto* port = new CLedRelayVirtualPort(m_settings.portFolder, id, this);
    if (!port->IsOpen()) {
        delete port;
        int64_t events = 0, total = 0;
        if (m_ptyLog.Count(1, events, total))
            qWarning("relay: %lld terminal(s) got no virtual port (no pseudo-terminal or no link)",
                     qlonglong(events));
        return;
    }
    connect(port, &CLedRelayVirtualPort::DataFromProgram, this, [this, id](const QByteArray& data) {
        // Null makes the virtual port the peer, taking the terminal over from a client until one
        // sends to it again. Unlike in HandleMessage, this happens whether or not the hub accepts
        // the data.
        m_peer.insert(id, nullptr);
        m_hub->SendData(id, data);
    });
    connect(port, &CLedRelayVirtualPort::DataDropped, this, [this](qint64 bytes) {
        int64_t events = 0, total = 0;
        if (m_portLog.Count(bytes, events, total))
            qWarning("relay: %lld byte(s) for virtual ports did not fit their lines and were dropped "
                     "(%lld time(s) since the last such line)",
                     qlonglong(total), qlonglong(events));
    });
    m_ports.insert(id, port);
}

void CLedRelayServer::OnTerminalOffline(const QString& id)
{
    // Forgetting the peer means that a returning terminal starts with its virtual port until a
    // client sends to it.
    m_peer.remove(id);
    delete m_ports.take(id);
}

void CLedRelayServer::OnTerminalData(const QString& id, const QByteArray& data)
{
    const auto it = m_peer.constFind(id);
    if (it != m_peer.constEnd() && it.value()) {
        Client* c = it.value();
        // Data for a client that is behind is dropped, not diverted to the virtual port. The test
        // comes before the write, so the queue can pass the bound by one message.
        if (QueuedBytes(c) > m_settings.clientQueueBytes) {
            int64_t events = 0, total = 0;
            if (m_dropLog.Count(data.size(), events, total))
                qWarning("relay: clients do not read their terminals' data; %lld byte(s) dropped "
                         "(%lld time(s) since the last such line)",
                         qlonglong(total), qlonglong(events));
            return;
        }
        tagDccMessage m;
        m.SetTerminalId(id);
        m.nType = tagDccMessage::kTypeData;
        m.SetData(reinterpret_cast<const uint8_t*>(data.constData()), int(data.size()));
        c->socket->write(CLedRelayFrame::Build(CLedRelayFrame::Message, m.Encode()));
        return;
    }
    // Reached with no peer or a null one. A terminal without a virtual port has its data discarded
    // here.
    if (CLedRelayVirtualPort* port = m_ports.value(id))
        port->Write(data);
}
