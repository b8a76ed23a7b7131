#include "comm/gprs/LedTerminalHub.h"

#include "comm/gprs/LedRelayFrame.h"
#include "comm/gprs/LedRelayFrameReader.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>

namespace {
constexpr qint64 kMaxQueuedBytes = 256 * 1024;
}

struct CLedTerminalHub::Conn : QObject
{
    QTcpSocket* socket = nullptr;
    QTimer* timer = nullptr;
    CLedRelayFrameReader reader;
    QString id; // empty until registered
    bool dropping = false;
};

CLedTerminalHub::CLedTerminalHub(QObject* parent) : QObject(parent)
{}

CLedTerminalHub::~CLedTerminalHub()
{
    Stop();
}

bool CLedTerminalHub::Listen(const Settings& settings)
{
    Stop();
    QHostAddress address;
    if (!address.setAddress(settings.address)) {
        qWarning("GPRS: the listening address is not an address");
        return false;
    }
    m_settings = settings;
    SetAllowed(settings.allowed);
    m_server = new QTcpServer(this);
    m_server->setListenBacklogSize(1024); // many modems reconnect at once after an outage
    if (!m_server->listen(address, quint16(settings.port))) {
        qWarning("GPRS: cannot listen on the configured address and port");
        delete m_server;
        m_server = nullptr;
        return false;
    }
    connect(m_server, &QTcpServer::newConnection, this, &CLedTerminalHub::OnNewConnection);
    m_listenPort = int(m_server->serverPort());
    return true;
}

void CLedTerminalHub::Stop()
{
    m_listenPort = 0;
    const auto conns = m_conns.values();
    m_conns.clear();
    m_byId.clear();
    UpdateOnline();
    for (Conn* c : conns) {
        c->socket->disconnect(this);
        c->socket->abort();
        if (!c->id.isEmpty())
            emit TerminalOffline(c->id);
        delete c; // with its socket and timer
    }
    if (m_server) {
        m_server->close();
        delete m_server;
        m_server = nullptr;
    }
}

void CLedTerminalHub::SetAllowed(const QStringList& ids)
{
    m_allowed = QSet<QString>(ids.begin(), ids.end());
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
        const int n = int(std::min<qsizetype>(CLedRelayFrame::kMaxData, data.size() - at));
        const char head[4] = {char(CLedRelayFrame::Data), 0, char(n & 0xFF), char(n >> 8)};
        c->socket->write(head, 4);
        c->socket->write(data.constData() + at, n);
    }
    // Written in batches on the event loop's turn; a large batch goes into the kernel now.
    if (c->socket->bytesToWrite() > 64 * 1024)
        c->socket->flush();
    return true;
}

void CLedTerminalHub::OnNewConnection()
{
    while (QTcpSocket* s = m_server->nextPendingConnection()) {
        auto* c = new Conn;
        c->setParent(this);
        c->socket = s;
        s->setParent(c);
        s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        c->timer = new QTimer(c);
        c->timer->setSingleShot(true);
        connect(c->timer, &QTimer::timeout, this,
                [this, c] { Drop(c, c->id.isEmpty() ? "did not register in time" : "fell silent"); });
        c->timer->start(m_settings.registerTimeoutMs);
        m_conns.insert(s, c);
        connect(s, &QTcpSocket::readyRead, this, [this, c] { OnReadyRead(c); });
        connect(s, &QTcpSocket::disconnected, this, [this, c] { Drop(c, nullptr); });
    }
}

void CLedTerminalHub::OnReadyRead(Conn* c)
{
    if (c->dropping)
        return;
    c->reader.Append(c->socket->readAll());
    uint8_t type = 0;
    QByteArray body;
    int r;
    while ((r = c->reader.Next(type, body)) == 1) {
        if (c->id.isEmpty()) {
            if (type != CLedRelayFrame::Register) {
                Drop(c, "sent data before registering");
                return;
            }
            const QString id = QString::fromLatin1(body);
            const bool ok = CLedRelayFrame::IsValidTerminalId(body) && m_allowed.contains(id);
            c->socket->write(CLedRelayFrame::BuildResult(CLedRelayFrame::RegisterResult, ok));
            if (!ok) {
                c->socket->flush();
                Drop(c, "registered a terminal id that is not allowed");
                return;
            }
            if (Conn* old = m_byId.value(id))
                Drop(old, "was replaced by a new registration");
            c->id = id;
            m_byId.insert(id, c);
            UpdateOnline();
            c->timer->start(m_settings.idleTimeoutMs);
            emit TerminalOnline(id);
            continue;
        }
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
    if (r < 0)
        Drop(c, "sent a malformed frame");
}

void CLedTerminalHub::Drop(Conn* c, const char* why)
{
    if (c->dropping)
        return;
    c->dropping = true;
    if (why)
        qInfo("GPRS: a modem connection %s; it is closed", why);
    m_conns.remove(c->socket);
    const QString id = c->id;
    if (!id.isEmpty() && m_byId.value(id) == c) {
        m_byId.remove(id);
        UpdateOnline();
    }
    c->timer->stop();
    c->socket->disconnect(this);
    c->socket->disconnectFromHost();
    // The record, its socket and timer go once pending events for them are delivered.
    c->deleteLater();
    if (!id.isEmpty())
        emit TerminalOffline(id);
}
