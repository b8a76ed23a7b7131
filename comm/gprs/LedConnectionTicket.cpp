/*
 * Represents one connection's place in the guard's counts. Destroying the ticket returns the
 * place, while Admitted returns just the pending part and leaves the connection counted.
 */
#include "comm/gprs/LedConnectionTicket.h"

#include "comm/gprs/LedConnectionGuard.h"

CLedConnectionTicket::CLedConnectionTicket(CLedConnectionGuard* guard, const QString& source,
                                           const QHostAddress& peer)
    : m_guard(guard), m_source(source), m_peer(peer)
{}

CLedConnectionTicket::~CLedConnectionTicket()
{
    if (m_guard)
        m_guard->Release(this);
}

void CLedConnectionTicket::Admitted()
{
    // Makes a repeated call harmless, and also a call after Refuse, whose timer then owns the
    // pending place.
    if (!m_pending)
        return;
    m_pending = false;
    if (m_guard)
        m_guard->ReleasePending(m_source);
}

QString CLedConnectionTicket::PeerText() const
{
    QHostAddress a = m_peer;
    bool v4 = false;
    const quint32 ip4 = a.toIPv4Address(&v4);
    // An IPv4 address mapped into IPv6 is shown in its plain IPv4 form.
    return v4 ? QHostAddress(ip4).toString() : a.toString();
}

CLedConnectionTicket* CLedConnectionTicket::Of(const QObject* socket)
{
    // Finds the ticket only if it is a direct child of the socket.
    return socket ? socket->findChild<CLedConnectionTicket*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}
