#include "comm/gprs/LedGuardedServer.h"

#include "comm/gprs/LedConnectionGuard.h"
#include "comm/gprs/LedConnectionTicket.h"

#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <sys/socket.h>
#include <unistd.h>

namespace {
constexpr int kFirstBackoffMs = 10;
constexpr int kMaxBackoffMs = 1000;
} // namespace

CLedGuardedServer::CLedGuardedServer(CLedConnectionGuard* guard, const char* logName, QObject* parent)
    : QTcpServer(parent), m_guard(guard), m_logName(logName)
{
    m_resume = new QTimer(this);
    m_resume->setSingleShot(true);
    connect(m_resume, &QTimer::timeout, this, [this] {
        if (isListening())
            resumeAccepting();
    });
    connect(this, &QTcpServer::acceptError, this, &CLedGuardedServer::OnAcceptError);
}

void CLedGuardedServer::incomingConnection(qintptr descriptor)
{
    m_backoffMs = kFirstBackoffMs;
    sockaddr_storage ss{};
    socklen_t len = sizeof ss;
    QHostAddress peer;
    if (getpeername(int(descriptor), reinterpret_cast<sockaddr*>(&ss), &len) == 0)
        peer.setAddress(reinterpret_cast<const sockaddr*>(&ss));
    CLedConnectionTicket* ticket = peer.isNull() ? nullptr : m_guard->Admit(peer);
    if (!ticket) {
        ::close(int(descriptor));
        return;
    }
    QTcpSocket* socket = MakeSocket(descriptor);
    if (!socket) {
        delete ticket;
        ::close(int(descriptor));
        return;
    }
    ticket->setParent(socket);
    socket->setReadBufferSize(kReadBufferBytes);
    addPendingConnection(socket);
}

QTcpSocket* CLedGuardedServer::MakeSocket(qintptr descriptor)
{
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return nullptr;
    }
    return socket;
}

void CLedGuardedServer::OnAcceptError(QAbstractSocket::SocketError error)
{
    // The listener has paused itself; it tries again after the wait.
    int64_t events = 0, total = 0;
    if (m_errorLog.Count(1, events, total))
        qWarning("%s: %lld connection(s) could not be accepted (%s); accepting again after a pause",
                 m_logName, qlonglong(events),
                 error == QAbstractSocket::SocketResourceError ? "out of descriptors" : "accept failed");
    m_resume->start(m_backoffMs);
    m_backoffMs = std::min(m_backoffMs * 2, kMaxBackoffMs);
}
