/*
 * Holds a moment as one signed 64-bit count of seconds, so equality compares whole seconds and a
 * default value is the epoch itself.
 */
#pragma once

#include <QDateTime>
#include <cstdint>

// Seconds since 1970-01-01 UTC.
class CTime
{
public:
    CTime() = default;
    explicit CTime(int64_t t) : m_time(t) {}
    CTime(int year, int month, int day, int hour, int minute, int second); // local time

    static CTime GetCurrentTime();
    int64_t GetTime() const { return m_time; }
    QDateTime ToQDateTime() const { return QDateTime::fromSecsSinceEpoch(m_time); }
    bool operator==(const CTime& o) const { return m_time == o.m_time; }

    int64_t m_time = 0;
};
