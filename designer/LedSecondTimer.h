// The one timer of the clock-like previews (clock, date, count-down, sensors): it fires at every whole
// second of the wall clock and lets each subscribed window redraw. It is armed anew at each second
// for the time left to the next one, so it neither drifts nor skips a second as a free-running
// 1000 ms timer does.
#pragma once

#include <QList>
#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>

class CLedSecondTimer : public QObject
{
    Q_OBJECT
public:
    explicit CLedSecondTimer(QObject* parent = nullptr);

    // The callback runs at every whole second while subscribed; the key names the subscriber.
    void Subscribe(const void* key, std::function<void()> callback);
    void Unsubscribe(const void* key);
    bool IsSubscribed(const void* key) const;
    int Count() const { return int(m_subscribers.size()); }
    bool IsActive() const { return m_timer.isActive(); }

    // Milliseconds from a wall-clock time (ms since 1970) to the next whole second (1 to 1000).
    static int DelayToNextSecond(std::int64_t msSinceEpoch);

private:
    void Arm();
    void Fire();

    struct Subscriber
    {
        const void* key;
        std::function<void()> callback;
    };
    QList<Subscriber> m_subscribers;
    QTimer m_timer;
};
