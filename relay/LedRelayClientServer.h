#pragma once

#include "comm/gprs/LedGuardedServer.h"

#include <QSslConfiguration>

// The relay's client listener: the connection caps of CLedGuardedServer, and with a TLS
// configuration every admitted connection becomes a QSslSocket whose handshake starts at
// once; without one, a plain QTcpSocket.
class CLedRelayClientServer : public CLedGuardedServer
{
    Q_OBJECT
public:
    using CLedGuardedServer::CLedGuardedServer;
    void SetTls(const QSslConfiguration& config)
    {
        m_tls = config;
        m_bTls = true;
    }

protected:
    QTcpSocket* MakeSocket(qintptr descriptor) override;

private:
    QSslConfiguration m_tls;
    bool m_bTls = false;
};
