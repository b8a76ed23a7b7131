#pragma once

#include <QElapsedTimer>
#include <cstdint>

// Keeps a kind of log line from flooding the log: events are counted, and a line may be
// written at most once an interval (one second by default), saying how many events and how
// much they carried since the last line. Events after the last line wait for the next one.
class CLedLogLimiter
{
public:
    explicit CLedLogLimiter(int intervalMs = 1000) : m_intervalMs(intervalMs) {}

    // Counts one event carrying `amount` (bytes, say). True when a line is due now; `events`
    // and `total` then hold what happened since the last line, this event included.
    bool Count(int64_t amount, int64_t& events, int64_t& total);

private:
    int m_intervalMs;
    QElapsedTimer m_last; // invalid until the first line
    int64_t m_events = 0;
    int64_t m_total = 0;
};
