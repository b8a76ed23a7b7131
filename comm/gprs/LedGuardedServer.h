#pragma once

#include "comm/gprs/LedLogLimiter.h"

#include <QTcpServer>

class CLedConnectionGuard;
class QTimer;

// The listener of a GPRS server: every connection is first put to the server's caps
// (comm/gprs/LedConnectionGuard.h) and closed at once when one refuses it; an admitted one
// becomes a socket carrying its ticket, with a bounded read buffer (a connection that is not
// read is then held back by TCP instead of by memory), and is handed out as a pending
// connection (newConnection, nextPendingConnection).
//
// When accepting fails (out of descriptors, EMFILE or ENFILE, or another error), the
// listener pauses and tries again after a wait that doubles from 10 ms up to 1 s, instead
// of stopping for good or spinning on a readable listening socket; the failures are logged
// at most once a second.
class CLedGuardedServer : public QTcpServer
{
    Q_OBJECT
public:
    enum
    {
        kReadBufferBytes = 64 * 1024
    };
    CLedGuardedServer(CLedConnectionGuard* guard, const char* logName, QObject* parent = nullptr);

protected:
    void incomingConnection(qintptr descriptor) override;
    // The socket for an admitted descriptor, or null when it cannot be made (the
    // descriptor is then closed); the default is a plain QTcpSocket.
    virtual QTcpSocket* MakeSocket(qintptr descriptor);

private:
    void OnAcceptError(QAbstractSocket::SocketError error);

    CLedConnectionGuard* m_guard;
    const char* m_logName;
    QTimer* m_resume;
    int m_backoffMs = 10;
    CLedLogLimiter m_errorLog;
};
