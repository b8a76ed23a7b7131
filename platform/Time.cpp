#include "platform/Time.h"

#include <QDate>
#include <QTime>

CTime::CTime(int year, int month, int day, int hour, int minute, int second)
{
    const QDateTime dt(QDate(year, month, day), QTime(hour, minute, second));
    // An impossible date or time gives 0 rather than an arbitrary value.
    m_time = dt.isValid() ? dt.toSecsSinceEpoch() : 0;
}

CTime CTime::GetCurrentTime()
{
    return CTime(QDateTime::currentSecsSinceEpoch());
}
