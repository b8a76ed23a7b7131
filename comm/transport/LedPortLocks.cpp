/*
 * Hands out one lock per serial device in order of request. Acquire queues a ticket and waits
 * until it is at the front and the port is free; TryAcquire never queues. An entry exists in the
 * map only while its port is held or awaited, and one mutex guards the map and the ticket counter.
 */
#include "comm/transport/LedPortLocks.h"

#include "comm/transport/LedCancelToken.h"

#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace {

struct PortState
{
    bool held = false;
    std::deque<uint64_t> queue; // waiting tickets, first come first served
};

std::mutex g_mutex;
std::condition_variable g_changed;
QHash<QString, PortState> g_ports;
uint64_t g_nextTicket = 1;

// Links and relative paths name the same device as its canonical path.
QString Key(const QString& device)
{
    // The canonical path is empty when the file does not exist; the name as given then serves as
    // key.
    QString canonical = QFileInfo(device).canonicalFilePath();
    return canonical.isEmpty() ? device : canonical;
}

} // namespace

bool CLedPortLocks::Acquire(const QString& device, const CLedCancelToken* token)
{
    const QString key = Key(device);
    std::unique_lock<std::mutex> lock(g_mutex);
    const uint64_t ticket = g_nextTicket++;
    g_ports[key].queue.push_back(ticket);
    for (;;) {
        // Looked up anew each round, because the wait releases the mutex and other threads may
        // then insert or remove entries, which can move this one.
        PortState& s = g_ports[key];
        if (token && token->IsCancelled()) {
            // The ticket is still queued, since only its own waiter takes it out.
            s.queue.erase(std::find(s.queue.begin(), s.queue.end(), ticket));
            if (!s.held && s.queue.empty())
                g_ports.remove(key);
            g_changed.notify_all();
            return false;
        }
        if (!s.held && s.queue.front() == ticket) {
            s.queue.pop_front();
            s.held = true;
            return true;
        }
        // The token has no way to signal this condition, so look at it now and then.
        g_changed.wait_for(lock, std::chrono::milliseconds(10));
    }
}

bool CLedPortLocks::TryAcquire(const QString& device)
{
    const QString key = Key(device);
    std::lock_guard<std::mutex> lock(g_mutex);
    PortState& s = g_ports[key];
    // A held or awaited port already had its entry, so returning here leaves no new one behind.
    if (s.held || !s.queue.empty())
        return false;
    s.held = true;
    return true;
}

void CLedPortLocks::Release(const QString& device)
{
    const QString key = Key(device);
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = g_ports.find(key);
    if (it == g_ports.end())
        return;
    it->held = false;
    // With waiters the entry must stay, as it holds their tickets.
    if (it->queue.empty())
        g_ports.erase(it);
    g_changed.notify_all();
}

bool CLedPortLocks::IsHeld(const QString& device)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = g_ports.find(Key(device));
    return it != g_ports.end() && it->held;
}
