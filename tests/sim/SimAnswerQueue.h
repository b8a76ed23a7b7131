#pragma once

#include "SimEngine.h"

#include <QByteArray>
#include <chrono>
#include <functional>
#include <vector>

// The card's answers that wait for their time (late answers), for one link thread.
class SimAnswerQueue
{
public:
    // Queues an answer to go out `out.delayMs` from now.
    void Add(const SimOutput& out);
    void Clear() { m_pending.clear(); }
    // Records every answer that is due in the card's transcript and hands its bytes to `send`.
    void SendDue(SimCard& card, const std::function<void(const QByteArray&)>& send);
    // Milliseconds until the next answer is due (0 at the earliest), -1 when none waits.
    int MsToNext() const;

private:
    using Clock = std::chrono::steady_clock;
    struct Pending
    {
        Clock::time_point due;
        SimOutput out;
    };
    std::vector<Pending> m_pending;
};
