/*
 * Runs a CLedTerminalHub on a thread of its own and hands it work through blocking queued calls.
 * Load has to find the server enabled before StartServer does anything. StartServer builds the
 * hub's settings, starts the thread and lets the hub listen there; Stop undoes this in reverse.
 * Between calls the thread and the hub are either both set or both null, and the queries rely on
 * that.
 */
#include "comm/gprs/LedGprsServer.h"

#include "comm/gprs/LedDescriptorLimit.h"
#include "comm/gprs/LedGprsSettings.h"
#include "comm/gprs/LedRelayFrame.h"
#include "comm/gprs/LedTerminalHub.h"

#include <QAbstractEventDispatcher>
#include <QThread>

CLedGprsServer::CLedGprsServer() = default;

CLedGprsServer::~CLedGprsServer()
{
    Stop();
}

int CLedGprsServer::Load()
{
    m_bLoaded = CLedGprsSettings::ServerEnabled();
    return m_bLoaded ? 1 : 0;
}

// Joins the configured and the project's ids and keeps those that have a secret. A malformed id is
// left out without a warning.
QHash<QString, QByteArray> CLedGprsServer::AllowList() const
{
    QStringList ids = CLedGprsSettings::ServerAllowedTerminals();
    for (const QString& id : m_projectIds)
        if (!ids.contains(id))
            ids << id;
    const QHash<QString, QByteArray> secrets = CLedGprsSettings::ServerTerminalSecrets();
    QHash<QString, QByteArray> out;
    for (const QString& id : ids) {
        const auto it = secrets.constFind(id);
        if (it != secrets.constEnd())
            out.insert(id, it.value());
        else if (CLedRelayFrame::IsValidTerminalId(id.toUtf8()))
            qWarning("GPRS: terminal %s has no secret in [GPRS_Terminals] and is not admitted",
                     qPrintable(id));
    }
    return out;
}

int CLedGprsServer::StartServer(const QString& address, int port)
{
    if (!m_bLoaded)
        return 0;
    Stop();
    CLedTerminalHub::Settings s;
    s.address = address;
    s.port = port;
    s.terminals = AllowList();
    s.registerTimeoutMs = CLedGprsSettings::ServerRegisterTimeoutMs();
    s.idleTimeoutMs = CLedGprsSettings::ServerIdleTimeoutMs();
    // Descriptors: the soft limit goes up to the hard one; the modems get at most half of it,
    // so that a flood of connections leaves the program its own files and links.
    const int64_t limit = CLedDescriptorLimit::RaiseToHard();
    // Half the limit at one descriptor per modem: 4096 allows 2048 connections. This is used only
    // when MaxConnections is 0.
    const int fits = CLedDescriptorLimit::Connections(limit / 2, 1, 0);
    const int configured = CLedGprsSettings::ServerMaxConnections();
    s.limits.maxConnections = configured > 0 ? configured : fits;
    s.limits.maxPerSource = CLedGprsSettings::ServerMaxPerSource();
    s.limits.maxPending = CLedGprsSettings::ServerMaxPending();
    s.limits.maxPendingPerSource = CLedGprsSettings::ServerMaxPendingPerSource();
    s.limits.failDelayMs = CLedGprsSettings::ServerRefuseDelayMs();

    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("GPRS server"));
    m_hub = new CLedTerminalHub;
    // Moved before the thread starts, from the thread that made it, as Qt lets an object be pushed
    // only from its current thread.
    m_hub->moveToThread(m_thread);
    m_thread->start();
    bool ok = false;
    CLedTerminalHub* hub = m_hub;
    // Blocking keeps the local ok alive while the other thread writes to it. Such a call deadlocks
    // when made from the receiver's own thread.
    QMetaObject::invokeMethod(
        hub, [hub, s, &ok] { ok = hub->Listen(s); }, Qt::BlockingQueuedConnection);
    // Stop also removes the thread and the hub that were made for the failed attempt, so the
    // result is then 0.
    if (!ok)
        Stop();
    return IsRunning();
}

void CLedGprsServer::StartFromConfig()
{
    if (!m_bLoaded || IsRunning())
        return;
    StartServer(CLedGprsSettings::ServerAddress(), CLedGprsSettings::ServerPort());
}

int CLedGprsServer::IsRunning() const
{
    return m_hub && m_hub->IsListening() ? 1 : 0;
}

int CLedGprsServer::GetOnlineCount() const
{
    return m_hub ? m_hub->OnlineCount() : 0;
}

QString CLedGprsServer::GetOnlineTerminalIds() const
{
    return m_hub ? m_hub->OnlineIds().join(QLatin1Char(',')) : QString();
}

QStringList CLedGprsServer::OnlineTerminalIdList() const
{
    return m_hub ? m_hub->OnlineIds() : QStringList();
}

void CLedGprsServer::Stop()
{
    if (!m_thread)
        return;
    // The hub is stopped and deleted on its own thread, from a call that is not its own
    // event (the thread's event dispatcher receives it).
    CLedTerminalHub* hub = m_hub;
    // Without a dispatcher the call has to go to the hub itself. The hub must not be deleted
    // inside its own event, hence deleteLater in that case.
    QObject* context = QAbstractEventDispatcher::instance(m_thread);
    QMetaObject::invokeMethod(
        context ? context : hub,
        [hub, context] {
            hub->Stop();
            if (context)
                delete hub;
            else
                hub->deleteLater();
        },
        Qt::BlockingQueuedConnection);
    m_hub = nullptr;
    // Quit only after the blocking call has returned: a loop that had already ended would not run
    // the call, and the caller would wait forever.
    m_thread->quit();
    m_thread->wait();
    // A QThread must have finished before it is deleted, which the wait ensures.
    delete m_thread;
    m_thread = nullptr;
}

void CLedGprsServer::SetAllowedTerminals(const QStringList& ids)
{
    // Kept even when no server runs, because the next StartServer reads it through AllowList.
    m_projectIds = ids;
    if (!m_hub)
        return;
    CLedTerminalHub* hub = m_hub;
    const QHash<QString, QByteArray> all = AllowList();
    // The list is captured by value and replaces the hub's list on the hub's thread.
    QMetaObject::invokeMethod(
        hub, [hub, all] { hub->SetAllowed(all); }, Qt::BlockingQueuedConnection);
}

int CLedGprsServer::Port() const
{
    return m_hub ? m_hub->Port() : 0;
}
