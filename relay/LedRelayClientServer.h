#pragma once

#include <QSslCertificate>
#include <QSslKey>
#include <QTcpServer>

class QSslSocket;

// The relay's client listener: every connection becomes a QSslSocket, encrypted when a
// certificate is set (the handshake starts at once), plain otherwise.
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
    void ClientConnected(QSslSocket* socket);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    QSslCertificate m_cert;
    QSslKey m_key;
};
