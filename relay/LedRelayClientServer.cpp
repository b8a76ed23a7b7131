#include "relay/LedRelayClientServer.h"

#include <QSslSocket>

void CLedRelayClientServer::incomingConnection(qintptr descriptor)
{
    if (m_cert.isNull()) {
        auto* socket = new QTcpSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        emit ClientConnected(socket);
        return;
    }
    auto* socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    socket->setLocalCertificate(m_cert);
    socket->setPrivateKey(m_key);
    socket->setPeerVerifyMode(QSslSocket::VerifyNone);
    socket->startServerEncryption();
    emit ClientConnected(socket);
}
