#include "designer/LedSecondTimer.h"

#include <QDateTime>

namespace {

// Fired a little after the second turns, so the time read then is already the new second.
constexpr int kSlackMs = 2;

} // namespace

CLedSecondTimer::CLedSecondTimer(QObject* parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] { Fire(); });
}

int CLedSecondTimer::DelayToNextSecond(std::int64_t msSinceEpoch)
{
    const int into = int(((msSinceEpoch % 1000) + 1000) % 1000);
    return 1000 - into;
}

void CLedSecondTimer::Subscribe(const void* key, std::function<void()> callback)
{
    for (Subscriber& s : m_subscribers) {
        if (s.key == key) {
            s.callback = std::move(callback);
            return;
        }
    }
    m_subscribers.append({key, std::move(callback)});
    if (!m_timer.isActive())
        Arm();
}

void CLedSecondTimer::Unsubscribe(const void* key)
{
    m_subscribers.removeIf([key](const Subscriber& s) { return s.key == key; });
    if (m_subscribers.isEmpty())
        m_timer.stop();
}

bool CLedSecondTimer::IsSubscribed(const void* key) const
{
    for (const Subscriber& s : m_subscribers) {
        if (s.key == key)
            return true;
    }
    return false;
}

void CLedSecondTimer::Arm()
{
    m_timer.start(DelayToNextSecond(QDateTime::currentMSecsSinceEpoch()) + kSlackMs);
}

void CLedSecondTimer::Fire()
{
    // Armed again first, so a slow redraw does not delay the next second. A subscriber may
    // unsubscribe itself or another one from its callback: each is looked up before it runs.
    if (!m_subscribers.isEmpty())
        Arm();
    const QList<const void*> keys = [this] {
        QList<const void*> k;
        for (const Subscriber& s : m_subscribers)
            k.append(s.key);
        return k;
    }();
    for (const void* key : keys) {
        for (const Subscriber& s : m_subscribers) {
            if (s.key == key) {
                const std::function<void()> callback = s.callback; // a copy: the list may change
                callback();
                break;
            }
        }
    }
}
