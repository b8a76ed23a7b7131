/*
 * Adopts an accepted descriptor before TLS begins and yields null when that fails; the handshake
 * is still running when the socket is returned.
 */
#include "relay/LedRelayClientServer.h"

#include <QSslSocket>

QTcpSocket* CLedRelayClientServer::MakeSocket(qintptr descriptor)
{
    if (!m_bTls)
        return CLedGuardedServer::MakeSocket(descriptor);
    auto* socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return nullptr;
    }
    socket->setSslConfiguration(m_tls);
    socket->startServerEncryption();
    return socket;
}
