/*
 * Counts the event before testing the interval, so held-back events are included in the next line.
 */
#include "comm/gprs/LedLogLimiter.h"

bool CLedLogLimiter::Count(int64_t amount, int64_t& events, int64_t& total)
{
    ++m_events;
    m_total += amount;
    if (m_last.isValid() && m_last.elapsed() < m_intervalMs)
        return false;
    m_last.start();
    events = m_events;
    total = m_total;
    m_events = 0;
    m_total = 0;
    return true;
}
