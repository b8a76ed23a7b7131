#pragma once

#include "comm/gprs/LedLogLimiter.h"

#include <QObject>

class CLedConnectionGuard;
class QHostAddress;
class QSocketNotifier;
class QTcpSocket;
class QTimer;

// The listener of a GPRS server. Every connection is first put to the server's caps
// (comm/gprs/LedConnectionGuard.h) and closed at once when one refuses it; an admitted one
// becomes a socket carrying its ticket, with a bounded read buffer (a connection that is not
// read is then held back by TCP instead of by memory), and is handed out by Connected.
//
// It accepts on its own descriptor rather than through QTcpServer, whose accept loop, once
// it has seen "try again", takes every later failure for one and spins on a listening
// socket that stays readable while the process is out of descriptors. Here a failure to
// accept for want of descriptors or memory (EMFILE, ENFILE, ENOBUFS, ENOMEM) pauses the
// listener for a wait that doubles from 10 ms up to 1 s, reset by the next accepted
// connection; such failures are logged at most once a second, with a count.
class CLedGuardedServer : public QObject
{
    Q_OBJECT
public:
    enum
    {
        kDefaultReadBufferBytes = 64 * 1024,
        kBacklog = 1024 // many modems reconnect at once after an outage
    };
    CLedGuardedServer(CLedConnectionGuard* guard, const char* logName, QObject* parent = nullptr);
    ~CLedGuardedServer() override;

    // Binds the address (only it) and the port (0: the system chooses) and listens; false
    // when it cannot.
    bool Listen(const QHostAddress& address, int port);
    void Close();
    bool IsListening() const { return m_fd >= 0; }
    // What a socket may hold of unread bytes (64 KiB unless set), for sockets made from now on.
    void SetReadBufferBytes(int bytes) { m_readBufferBytes = bytes; }
    int Port() const { return m_port; }

signals:
    // An admitted connection; the receiver takes the socket (a child of this listener until
    // it is given another parent).
    void Connected(QTcpSocket* socket);

protected:
    // The socket for an admitted descriptor, or null when it cannot be made (the descriptor
    // is then closed); the default is a plain QTcpSocket.
    virtual QTcpSocket* MakeSocket(qintptr descriptor);

private:
    void OnReadable();
    void Admit(int descriptor);
    void Pause(const char* why);

    CLedConnectionGuard* m_guard;
    const char* m_logName;
    int m_fd = -1;
    int m_port = 0;
    QSocketNotifier* m_notifier = nullptr;
    QTimer* m_resume;
    int m_backoffMs;
    int m_readBufferBytes = kDefaultReadBufferBytes;
    CLedLogLimiter m_errorLog;
};
