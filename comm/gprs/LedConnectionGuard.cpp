/*
 * Counts connections and pending places, in all and per source, and decides whether a new peer
 * gets a ticket. Admit raises the counts; the ticket's destructor lowers them through Release, and
 * its pending place goes back earlier if it is admitted. Refuse detaches the pending place from
 * the ticket and lets a timer return it. The totals must always change together with the source's
 * own counts, and a source's record goes once nothing needs it.
 */
#include "comm/gprs/LedConnectionGuard.h"

#include "comm/gprs/LedConnectionTicket.h"

#include <QTimer>
#include <algorithm>

namespace {
constexpr int64_t kFailureMemoryMs = 10 * 60 * 1000;
// Past this many source records, those without connections are forgotten.
constexpr int kMaxSources = 16384;
} // namespace

CLedConnectionGuard::CLedConnectionGuard(const char* logName, const Limits& limits, QObject* parent)
    : QObject(parent), m_logName(logName), m_limits(limits)
{
    m_clock.start();
}

CLedConnectionGuard::~CLedConnectionGuard() = default;

QString CLedConnectionGuard::SourceOf(const QHostAddress& peer)
{
    bool v4 = false;
    const quint32 ip4 = peer.toIPv4Address(&v4);
    if (v4)
        return QHostAddress(ip4).toString();
    // Clears the lower 64 bits, so all addresses of one /64 network share a record.
    Q_IPV6ADDR a = peer.toIPv6Address();
    for (int i = 8; i < 16; ++i)
        a[i] = 0;
    return QHostAddress(a).toString() + QStringLiteral("/64");
}

CLedConnectionTicket* CLedConnectionGuard::Admit(const QHostAddress& peer)
{
    const QString key = SourceOf(peer);
    // The sweep walks the whole table, so it runs only when a source without a record would make a
    // full table grow.
    if (m_sources.size() >= kMaxSources && !m_sources.contains(key)) {
        for (auto it = m_sources.begin(); it != m_sources.end();)
            it = it->connections == 0 && it->pending == 0 ? m_sources.erase(it) : std::next(it);
    }
    Source& s = m_sources[key];
    const char* why = nullptr;
    if (m_connections >= m_limits.maxConnections)
        why = "the most connections are open";
    else if (s.connections >= m_limits.maxPerSource)
        why = "its address has the most connections open";
    else if (m_pending >= m_limits.maxPending)
        why = "the most connections are waiting to authenticate";
    else if (s.pending >= m_limits.maxPendingPerSource)
        why = "its address has the most connections waiting to authenticate";
    if (why) {
        // Looking the source up has created a record even for a refused peer; Forget drops it if
        // it holds nothing. `s` may be invalid after this call.
        Forget(key);
        int64_t events = 0, total = 0;
        if (m_refusedLog.Count(1, events, total))
            qWarning("%s: %lld connection(s) refused at once; the last from %s: %s", m_logName,
                     qlonglong(events), qPrintable(key), why);
        return nullptr;
    }
    ++s.connections;
    ++s.pending;
    ++m_connections;
    ++m_pending;
    // The ticket starts without a parent, and its places stay taken until it is destroyed.
    return new CLedConnectionTicket(this, key, peer);
}

int CLedConnectionGuard::Refuse(CLedConnectionTicket* ticket)
{
    Source& s = m_sources[ticket->m_source];
    const int64_t now = Now();
    // A pause longer than the memory starts the count again, so this failure gets the shortest
    // wait.
    if (s.lastFailureMs >= 0 && now - s.lastFailureMs > kFailureMemoryMs)
        s.failures = 0;
    s.failures = std::min(s.failures + 1, 1000);
    s.lastFailureMs = now;
    // With the default limits the waits are 2000, 4000, 8000, 16000 and 32000 ms; the sixth would
    // be 64000 and is cut to 60000. The bound on the shift keeps the 64-bit value from overflowing
    // before the cut.
    const int shift = std::min(s.failures - 1, 20);
    const int64_t delay = std::min<int64_t>(int64_t(std::max(0, m_limits.failDelayMs)) << shift,
                                            std::max(m_limits.failDelayMs, m_limits.failDelayMaxMs));
    // The ticket's pending place becomes a held one, given back when the wait is over.
    if (!ticket->m_pending) {
        ++s.pending;
        ++m_pending;
    }
    // Stops Release and Admitted from giving the place back as well; from here only the timer
    // does.
    ticket->m_pending = false;
    const QString key = ticket->m_source;
    // The key is captured by value because the ticket may be gone when the timer fires. With the
    // guard as context object, the call is dropped if the guard is destroyed first.
    QTimer::singleShot(int(delay), this, [this, key] { ReleasePending(key); });
    return int(delay);
}

void CLedConnectionGuard::Release(CLedConnectionTicket* ticket)
{
    auto it = m_sources.find(ticket->m_source);
    if (it == m_sources.end())
        return;
    --it->connections;
    --m_connections;
    if (ticket->m_pending) {
        ticket->m_pending = false;
        --it->pending;
        --m_pending;
    }
    Forget(ticket->m_source);
}

void CLedConnectionGuard::ReleasePending(const QString& source)
{
    auto it = m_sources.find(source);
    if (it == m_sources.end())
        return;
    --it->pending;
    --m_pending;
    Forget(source);
}

void CLedConnectionGuard::Forget(const QString& source)
{
    auto it = m_sources.find(source);
    if (it == m_sources.end() || it->connections > 0 || it->pending > 0)
        return;
    // Recent failures keep an otherwise idle record, so reconnecting does not reset the growing
    // wait.
    if (it->failures > 0 && Now() - it->lastFailureMs <= kFailureMemoryMs)
        return;
    m_sources.erase(it);
}
