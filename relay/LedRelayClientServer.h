#pragma once

#include <QSslCertificate>
#include <QSslKey>
#include <QTcpServer>

// The relay's client listener: with a certificate every connection becomes a QSslSocket
// whose handshake starts at once; without one, a plain QTcpSocket.
class CLedRelayClientServer : public QTcpServer
{
    Q_OBJECT
public:
    using QTcpServer::QTcpServer;
    void SetCertificate(const QSslCertificate& cert, const QSslKey& key)
    {
        m_cert = cert;
        m_key = key;
    }

signals:
    void ClientConnected(QTcpSocket* socket);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    QSslCertificate m_cert;
    QSslKey m_key;
};
