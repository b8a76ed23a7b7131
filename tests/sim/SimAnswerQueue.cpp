/*
 * Keeps late answers with the moment each falls due, so that one thread can Add them, wait for
 * MsToNext and call SendDue; there is no lock here.
 */
#include "SimAnswerQueue.h"

#include <algorithm>

void SimAnswerQueue::Add(const SimOutput& out)
{
    m_pending.push_back({Clock::now() + std::chrono::milliseconds(out.delayMs), out});
}

void SimAnswerQueue::SendDue(SimCard& card, const std::function<void(const QByteArray&)>& send)
{
    const auto now = Clock::now();
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        if (it->due <= now) {
            SimFrame f;
            f.fromCard = true;
            f.kind = SimFrameKind::Answer;
            f.bytes = it->out.bytes;
            f.seq = it->out.seq;
            f.code = it->out.code;
            // Recorded before sending, so whoever receives the bytes already finds the frame in
            // the transcript.
            card.Record(f);
            send(it->out.bytes);
            it = m_pending.erase(it);
        } else {
            ++it;
        }
    }
}

int SimAnswerQueue::MsToNext() const
{
    int timeout = -1;
    for (const Pending& p : m_pending) {
        // The cast cuts fractions: 4.7 ms left gives 4 + 1 = 5, so a wait does not end early.
        const int ms = std::max(
            int(std::chrono::duration_cast<std::chrono::milliseconds>(p.due - Clock::now()).count()) + 1, 0);
        timeout = timeout < 0 ? ms : std::min(timeout, ms);
    }
    return timeout;
}
