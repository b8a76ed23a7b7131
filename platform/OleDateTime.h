#pragma once

#include <QDateTime>

// A date-time as days since 1899-12-30 (the fraction is the time of day), with a status.
class COleDateTime
{
public:
    enum DateTimeStatus
    {
        valid = 0,
        invalid = 1,
        null = 2
    };

    COleDateTime() = default; // zero: 1899-12-30 00:00:00, valid
    explicit COleDateTime(double value, int status = valid) : m_dt(value), m_status(status) {}
    COleDateTime(int year, int month, int day, int hour, int minute, int second);

    static COleDateTime GetCurrentTime(); // local time
    static COleDateTime FromQDateTime(const QDateTime& dt);
    QDateTime ToQDateTime() const; // local time; invalid when the status is not valid

    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const; // 1 Sunday .. 7 Saturday
    // strftime-like: %Y %m %d %H %M %S %y %b %a and %%.
    QString Format(const QString& format) const;

    bool operator==(const COleDateTime& o) const { return m_dt == o.m_dt && m_status == o.m_status; }

    double m_dt = 0.0;
    int m_status = valid;
};
