#pragma once

#include "comm/gprs/LedLogLimiter.h"

#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <cstdint>

class CLedConnectionTicket;

// The connection caps of a GPRS server (the relay's two ports, or the program's GPRS
// server): how many connections it holds in all and from one source address, how many of
// them may still be pending (not yet authenticated or registered), in all and per source,
// and how long a refusal waits. A source is an IPv4 address, or an IPv6 /64 network.
//
// Refusals (wrong credentials or secret, an id online elsewhere, a failed TLS handshake)
// wait before they are told: the first waits failDelayMs, each further failure from the same
// source doubles it, up to failDelayMaxMs; a source's failures are forgotten after ten
// minutes without one. A refusal keeps a pending place of its source for the whole wait,
// even when its connection closes earlier, so a source can try at most
// maxPendingPerSource guesses per wait. Lives on its server's thread.
class CLedConnectionGuard : public QObject
{
    Q_OBJECT
public:
    struct Limits
    {
        int maxConnections = 1024;
        int maxPerSource = 256;
        int maxPending = 128;
        int maxPendingPerSource = 8;
        int failDelayMs = 2000;
        int failDelayMaxMs = 60000;
    };

    // `logName` begins every log line ("relay", "GPRS").
    CLedConnectionGuard(const char* logName, const Limits& limits, QObject* parent = nullptr);
    ~CLedConnectionGuard() override;

    void SetLimits(const Limits& limits) { m_limits = limits; }
    const Limits& GetLimits() const { return m_limits; }

    // A new connection from `peer`: its ticket, or null when a cap refuses it (the caller
    // closes it at once; refusals are logged at most once a second, with a count).
    CLedConnectionTicket* Admit(const QHostAddress& peer);
    // Records a failure of the ticket's source and returns the wait before the refusal is
    // told. The ticket's pending place is held for that wait.
    int Refuse(CLedConnectionTicket* ticket);

    int Connections() const { return m_connections; }
    int Pending() const { return m_pending; }

    static QString SourceOf(const QHostAddress& peer);

private:
    friend class CLedConnectionTicket;
    struct Source
    {
        int connections = 0;
        int pending = 0;
        int failures = 0;
        int64_t lastFailureMs = -1;
    };
    void Release(CLedConnectionTicket* ticket);
    void ReleasePending(const QString& source);
    void Forget(const QString& source);
    int64_t Now() const { return m_clock.elapsed(); }

    const char* m_logName;
    Limits m_limits;
    QElapsedTimer m_clock;
    QHash<QString, Source> m_sources;
    int m_connections = 0;
    int m_pending = 0;
    CLedLogLimiter m_refusedLog;
};
