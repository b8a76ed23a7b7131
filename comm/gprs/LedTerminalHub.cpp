/*
 * Holds one Conn record per modem socket and takes it from unregistered to registered or refused,
 * and in the end to dropped. OnNewConnection files the record in m_conns and starts its timer;
 * OnReadyRead cuts the incoming bytes into frames and passes the first one to Register, which
 * enters the record in m_byId or hands it to Refuse. SendData looks its target up in m_byId, so it
 * reaches registered modems only. The two maps are used without a lock and belong to the hub's
 * thread; m_online is the copy of the ids that other threads read under m_mutex.
 */
#include "comm/gprs/LedTerminalHub.h"

#include "comm/gprs/LedConnectionTicket.h"
#include "comm/gprs/LedGuardedServer.h"
#include "comm/gprs/LedRelayFrame.h"
#include "comm/gprs/LedRelayFrameReader.h"
#include "comm/gprs/LedSecret.h"

#include <QTcpSocket>
#include <QTimer>
#include <algorithm>

namespace {
constexpr qint64 kMaxQueuedBytes = 256 * 1024;
}

struct CLedTerminalHub::Conn : QObject
{
    QTcpSocket* socket = nullptr;
    CLedConnectionTicket* ticket = nullptr;
    // Holds the registration deadline first and, once the modem is registered, the idle deadline.
    QTimer* timer = nullptr;
    CLedRelayFrameReader reader;
    QString id;           // empty until registered
    bool refused = false; // waiting out the failure delay, then closed
    bool dropping = false;
};

CLedTerminalHub::CLedTerminalHub(QObject* parent) : QObject(parent)
{}

CLedTerminalHub::~CLedTerminalHub()
{
    // Must run while the maps still exist: the records are children of the hub, and QObject's own
    // cleanup would delete them only after the members are gone.
    Stop();
}

bool CLedTerminalHub::Listen(const Settings& settings)
{
    // A hub that already listens is shut down first, so a failed Listen leaves it stopped and not
    // on its former address.
    Stop();
    QHostAddress address;
    if (!address.setAddress(settings.address)) {
        qWarning("GPRS: the listening address is not an address");
        return false;
    }
    m_settings = settings;
    // The allow-list is kept in m_allowed alone, so a later SetAllowed leaves no outdated copy
    // behind in the settings.
    m_settings.terminals.clear();
    SetAllowed(settings.terminals);
    if (settings.guard) {
        m_guard = settings.guard;
    } else {
        // The hub's own guard is made once and kept across restarts; a later Listen only gives it
        // new limits.
        if (!m_ownGuard)
            m_ownGuard = new CLedConnectionGuard("GPRS", settings.limits, this);
        m_ownGuard->SetLimits(settings.limits);
        m_guard = m_ownGuard;
    }
    m_server = new CLedGuardedServer(m_guard, "GPRS", this);
    if (!m_server->Listen(address, settings.port)) {
        qWarning("GPRS: cannot listen on the configured address and port");
        delete m_server;
        m_server = nullptr;
        return false;
    }
    connect(m_server, &CLedGuardedServer::Connected, this, &CLedTerminalHub::OnNewConnection);
    // Read back from the server because a configured port of 0 lets the system choose; a nonzero
    // value also makes IsListening true.
    m_listenPort = m_server->Port();
    return true;
}

void CLedTerminalHub::Stop()
{
    m_listenPort = 0;
    // The records are copied out and both maps emptied before any signal goes out, so a slot on
    // TerminalOffline that calls SendData or OnlineIds already finds nobody online.
    const auto conns = m_conns.values();
    m_conns.clear();
    m_byId.clear();
    UpdateOnline();
    for (Conn* c : conns) {
        // Must come before abort(), which emits disconnected: the handler would call Drop on this
        // record, report the terminal offline a second time and schedule a second deletion.
        c->socket->disconnect(this);
        c->socket->abort();
        if (!c->id.isEmpty())
            emit TerminalOffline(c->id);
        delete c; // with its socket, ticket and timer
    }
    if (m_server) {
        m_server->Close();
        delete m_server;
        m_server = nullptr;
    }
}

void CLedTerminalHub::SetAllowed(const QHash<QString, QByteArray>& terminals)
{
    // Terminals already registered are not checked against the new list and stay online.
    m_allowed = terminals;
}

QStringList CLedTerminalHub::OnlineIds() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_online;
}

int CLedTerminalHub::OnlineCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return int(m_online.size());
}

bool CLedTerminalHub::IsOnline(const QString& id) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_online.contains(id);
}

// Has to follow each change of m_byId, or other threads see an outdated list. The ids are
// collected and sorted before the lock is taken, so readers wait only for the assignment.
void CLedTerminalHub::UpdateOnline()
{
    QStringList ids = m_byId.keys();
    ids.sort();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_online = ids;
}

bool CLedTerminalHub::SendData(const QString& id, const QByteArray& data)
{
    Conn* c = m_byId.value(id);
    if (!c || c->dropping)
        return false;
    // A modem that does not take what it is sent is refused more, so the queue stays bounded
    // (the sender is told and tries again later).
    if (c->socket->bytesToWrite() > kMaxQueuedBytes)
        return false;
    // Head and body go into the socket's buffer as they are: no frame is assembled first.
    for (qsizetype at = 0; at < data.size(); at += CLedRelayFrame::kMaxData) {
        // 3000 bytes go out as frames of 1492, 1492 and 16 bytes. Empty data sends no frame and
        // still counts as success.
        const int n = int(std::min<qsizetype>(CLedRelayFrame::kMaxData, data.size() - at));
        // Type, a zero byte, then the body length with the low byte first: 1492 is 0x05D4 and goes
        // out as D4 05.
        const char head[4] = {char(CLedRelayFrame::Data), 0, char(n & 0xFF), char(n >> 8)};
        c->socket->write(head, 4);
        c->socket->write(data.constData() + at, n);
    }
    // Written in batches on the event loop's turn; a large batch goes into the kernel now.
    if (c->socket->bytesToWrite() > 64 * 1024)
        c->socket->flush();
    // True means the data was queued or written to the socket, not that the modem has received it.
    return true;
}

void CLedTerminalHub::OnNewConnection(QTcpSocket* s)
{
    auto* c = new Conn;
    c->setParent(this);
    c->socket = s;
    c->ticket = CLedConnectionTicket::Of(s);
    // The socket becomes a child of the record, so deleting the record deletes the socket too.
    s->setParent(c);
    s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    c->timer = new QTimer(c);
    c->timer->setSingleShot(true);
    connect(c->timer, &QTimer::timeout, this,
            [this, c] { Drop(c, c->id.isEmpty() ? "did not register in time" : "fell silent"); });
    c->timer->start(m_settings.registerTimeoutMs);
    m_conns.insert(s, c);
    connect(s, &QTcpSocket::readyRead, this, [this, c] { OnReadyRead(c); });
    // No reason is passed, so a modem that hangs up by itself is not logged.
    connect(s, &QTcpSocket::disconnected, this, [this, c] { Drop(c, nullptr); });
}

void CLedTerminalHub::OnReadyRead(Conn* c)
{
    // A refused modem is not read any more: its bytes wait in the bounded read buffer.
    if (c->dropping || c->refused)
        return;
    c->reader.Append(c->socket->readAll());
    uint8_t type = 0;
    QByteArray body;
    int r = 0;
    // Both flags are tested again before each frame, since Register or a slot on DataFromTerminal
    // can lead to a refusal or a drop in the middle of the loop. Drop frees the record with
    // deleteLater, which is why it can still be read here.
    while (!c->dropping && !c->refused && (r = c->reader.Next(type, body)) == 1) {
        if (c->id.isEmpty()) {
            if (type != CLedRelayFrame::Register) {
                Refuse(c, "sent something else than a registration", QString());
                return;
            }
            Register(c, body);
            continue;
        }
        // A complete frame of whatever type restarts the idle time; bytes of an unfinished frame
        // do not.
        c->timer->start(m_settings.idleTimeoutMs);
        if (type == CLedRelayFrame::Heartbeat)
            continue;
        if (type == CLedRelayFrame::Data) {
            emit DataFromTerminal(c->id, body);
            continue;
        }
        Drop(c, "sent a frame modems do not send");
        return;
    }
    if (r < 0 && !c->dropping && !c->refused) {
        // Only an unregistered modem goes through the guard's failure delay; a registered one is
        // closed at once.
        if (c->id.isEmpty())
            Refuse(c, "sent a malformed frame", QString());
        else
            Drop(c, "sent a malformed frame");
    }
}

void CLedTerminalHub::Register(Conn* c, const QByteArray& body)
{
    QByteArray idBytes, secret;
    const bool parsed = CLedRelayFrame::ParseRegister(body, idBytes, secret);
    const QString id = parsed ? QString::fromLatin1(idBytes) : QString();
    const auto it = parsed ? m_allowed.constFind(id) : m_allowed.constEnd();
    const bool known = it != m_allowed.constEnd();
    // Compared even for an unknown id, so that the time taken does not tell which ids exist.
    const bool secretOk = CLedSecret::Same(secret, known ? it.value() : QByteArray());
    if (!parsed) {
        Refuse(c, "sent a malformed registration", QString());
        return;
    }
    if (!known) {
        Refuse(c, "registered a terminal id that is not allowed", id);
        return;
    }
    if (!secretOk) {
        Refuse(c, "presented a secret that is not the terminal's", id);
        return;
    }
    if (m_byId.contains(id)) {
        Refuse(c, "registered a terminal that is online on another connection", id);
        return;
    }
    // Written before TerminalOnline is emitted, so data that a slot sends at once follows the
    // registration result on the wire.
    c->socket->write(CLedRelayFrame::BuildResult(CLedRelayFrame::RegisterResult, true));
    if (c->ticket)
        c->ticket->Admitted();
    c->id = id;
    m_byId.insert(id, c);
    UpdateOnline();
    c->timer->start(m_settings.idleTimeoutMs);
    // Comes last, when the id, the map and the online list are all set and SendData already works
    // for this terminal.
    emit TerminalOnline(id);
}

void CLedTerminalHub::Refuse(Conn* c, const char* why, const QString& id)
{
    // Set first, so that OnReadyRead takes no further frames from this modem during the delay.
    c->refused = true;
    // Otherwise the registration timeout could drop the connection before the delay is over and
    // the refusal is sent.
    c->timer->stop();
    const int delay = c->ticket ? m_guard->Refuse(c->ticket) : 0;
    const QString peer = c->ticket ? c->ticket->PeerText() : QStringLiteral("?");
    if (id.isEmpty())
        qWarning("GPRS: a modem from %s %s; refused after %d ms", qPrintable(peer), why, delay);
    else
        qWarning("GPRS: a modem from %s %s (terminal %s); refused after %d ms", qPrintable(peer), why,
                 qPrintable(id), delay);
    // The record is the context object, so the call is cancelled if the record is deleted first,
    // as Stop does. The dropping test inside covers a modem that hung up during the delay.
    QTimer::singleShot(delay, c, [this, c] {
        if (c->dropping)
            return;
        c->socket->write(CLedRelayFrame::BuildResult(CLedRelayFrame::RegisterResult, false));
        c->socket->flush();
        Drop(c, nullptr);
    });
}

void CLedTerminalHub::Drop(Conn* c, const char* why)
{
    // Timeout, disconnect and frame errors can all lead here; only the first call for a record has
    // an effect.
    if (c->dropping)
        return;
    c->dropping = true;
    if (why)
        qInfo("GPRS: a modem connection from %s %s; it is closed",
              qPrintable(c->ticket ? c->ticket->PeerText() : QStringLiteral("?")), why);
    m_conns.remove(c->socket);
    const QString id = c->id;
    // The entry is removed only if it belongs to this record.
    if (!id.isEmpty() && m_byId.value(id) == c) {
        m_byId.remove(id);
        UpdateOnline();
    }
    c->timer->stop();
    // Cuts the handlers before the socket is closed, so its disconnected signal does not come back
    // into the hub.
    c->socket->disconnect(this);
    c->socket->disconnectFromHost();
    // The record, its socket, ticket and timer go once pending events for them are delivered.
    c->deleteLater();
    if (!id.isEmpty())
        emit TerminalOffline(id);
}
