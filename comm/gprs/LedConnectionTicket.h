#pragma once

#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QString>

class CLedConnectionGuard;

// One admitted connection's place in its server's counts (comm/gprs/LedConnectionGuard.h):
// made a child of the connection's socket, it gives its place back when the socket goes.
// A connection is "pending" until it has authenticated or registered.
class CLedConnectionTicket : public QObject
{
    Q_OBJECT
public:
    CLedConnectionTicket(CLedConnectionGuard* guard, const QString& source, const QHostAddress& peer);
    ~CLedConnectionTicket() override;

    // The connection authenticated or registered: it no longer counts as pending.
    void Admitted();
    bool IsPending() const { return m_pending; }
    QHostAddress Peer() const { return m_peer; }
    // The peer address as text for the log ("127.0.0.2").
    QString PeerText() const;
    QString Source() const { return m_source; }
    // The ticket of a socket (a direct child), or null.
    static CLedConnectionTicket* Of(const QObject* socket);

private:
    friend class CLedConnectionGuard;
    QPointer<CLedConnectionGuard> m_guard;
    QString m_source;
    QHostAddress m_peer;
    bool m_pending = true;
};
