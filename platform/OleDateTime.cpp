/*
 * Converts between calendar date-times and a signed count of days whose fraction is the time of
 * day. The constructor and FromQDateTime build that value, and split takes it apart again for the
 * getters, ToQDateTime and Format. The two directions must agree on dates before the epoch, where
 * the time is subtracted from the negative day number. When split refuses a value, the getters
 * give -1, ToQDateTime an invalid date-time and Format an empty string.
 */
#include "platform/OleDateTime.h"

#include <QDate>
#include <QTime>
#include <cmath>

namespace {
// Dates from year 100 to 9999, as the value range of the original date type.
constexpr double kMinDate = -657434.0;
// Exclusive bound: 2958465 is 9999-12-31, and its times of day lie below 2958466.
constexpr double kMaxDate = 2958466.0;
QDate epoch()
{
    return QDate(1899, 12, 30);
}

struct Parts
{
    QDate date;
    int secondOfDay = 0; // 0 .. 86399
};

// The date and the time of day of a value, rounded to the second. False when out of range.
bool split(double value, int status, Parts& out)
{
    if (status != COleDateTime::valid || !std::isfinite(value) || value < kMinDate || value >= kMaxDate)
        return false;
    // The integer part counts days; the fraction is the time of day, also for dates before the epoch.
    double days = std::trunc(value);
    // The sign belongs to the day alone: 1.75 is 1899-12-31 18:00, and -1.75 is 1899-12-29 18:00.
    double fraction = std::fabs(value - days);
    // Rounding absorbs the binary error of the fraction; truncating could show the second before
    // the one stored.
    long long seconds = std::llround(fraction * 86400.0);
    long long dayNumber = (long long)days;
    if (seconds >= 86400) {
        seconds -= 86400;
        dayNumber += 1; // rounding up to midnight moves to the next calendar day
    }
    out.date = epoch().addDays(dayNumber);
    out.secondOfDay = int(seconds);
    return out.date.isValid();
}

const char* const kMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// Sunday comes first because Format indexes with dayOfWeek() % 7, which turns Qt's Sunday, 7, into
// 0.
const char* const kDayNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
} // namespace

COleDateTime::COleDateTime(int year, int month, int day, int hour, int minute, int second)
{
    const QDate date(year, month, day);
    // QDate refuses days a month lacks, such as 30 February. A refused argument leaves the value 0
    // with status invalid, so the status tells it from a real 1899-12-30.
    if (year < 100 || year > 9999 || !date.isValid() || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59) {
        m_dt = 0.0;
        m_status = invalid;
        return;
    }
    const double days = double(epoch().daysTo(date));
    const double time = (hour * 3600 + minute * 60 + second) / 86400.0;
    // 1899-12-29 06:00 becomes -1 - 0.25 = -1.25. Adding the time would give -0.75, which split
    // reads as 1899-12-30 18:00.
    m_dt = days >= 0 ? days + time : days - time;
    m_status = valid;
}

COleDateTime COleDateTime::GetCurrentTime()
{
    return FromQDateTime(QDateTime::currentDateTime());
}

COleDateTime COleDateTime::FromQDateTime(const QDateTime& dt)
{
    if (!dt.isValid())
        return COleDateTime(0.0, invalid);
    const QDateTime local = dt.toLocalTime();
    const QDate d = local.date();
    const QTime t = local.time();
    // Tested after the change to local time, which can move the date into another year.
    if (d.year() < 100 || d.year() > 9999)
        return COleDateTime(0.0, invalid);
    const double days = double(epoch().daysTo(d));
    // Milliseconds stay in the value, so operator== tells apart two times within one second; the
    // getters round, and 12:00:00.600 reads as 12:00:01.
    const double time = t.msecsSinceStartOfDay() / 86400000.0;
    return COleDateTime(days >= 0 ? days + time : days - time, valid);
}

QDateTime COleDateTime::ToQDateTime() const
{
    Parts p;
    if (!split(m_dt, m_status, p))
        return QDateTime();
    return QDateTime(p.date, QTime(0, 0).addSecs(p.secondOfDay));
}

int COleDateTime::GetYear() const
{
    Parts p;
    return split(m_dt, m_status, p) ? p.date.year() : -1;
}

int COleDateTime::GetMonth() const
{
    Parts p;
    return split(m_dt, m_status, p) ? p.date.month() : -1;
}

int COleDateTime::GetDay() const
{
    Parts p;
    return split(m_dt, m_status, p) ? p.date.day() : -1;
}

int COleDateTime::GetHour() const
{
    Parts p;
    return split(m_dt, m_status, p) ? p.secondOfDay / 3600 : -1;
}

int COleDateTime::GetMinute() const
{
    Parts p;
    // For 12:34:56 secondOfDay is 45296; 45296 / 60 is 754, and 754 % 60 is 34.
    return split(m_dt, m_status, p) ? p.secondOfDay / 60 % 60 : -1;
}

int COleDateTime::GetSecond() const
{
    Parts p;
    return split(m_dt, m_status, p) ? p.secondOfDay % 60 : -1;
}

int COleDateTime::GetDayOfWeek() const
{
    Parts p;
    // Qt counts Monday 1 to Sunday 7; the remainder plus one makes Sunday 1 and Saturday 7.
    return split(m_dt, m_status, p) ? p.date.dayOfWeek() % 7 + 1 : -1;
}

QString COleDateTime::Format(const QString& format) const
{
    Parts p;
    if (!split(m_dt, m_status, p))
        return QString();
    const int hour = p.secondOfDay / 3600, minute = p.secondOfDay / 60 % 60, second = p.secondOfDay % 60;
    auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    QString out;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        // A percent sign that ends the format has no code after it and is copied as it stands.
        if (c != QLatin1Char('%') || i + 1 >= format.size()) {
            out += c;
            continue;
        }
        const QChar code = format[++i];
        switch (code.unicode()) {
        case 'Y': out += QStringLiteral("%1").arg(p.date.year(), 4, 10, QLatin1Char('0')); break;
        case 'y': out += two(p.date.year() % 100); break;
        case 'm': out += two(p.date.month()); break;
        case 'd': out += two(p.date.day()); break;
        case 'H': out += two(hour); break;
        case 'M': out += two(minute); break;
        case 'S': out += two(second); break;
        case 'b': out += QLatin1String(kMonthNames[p.date.month() - 1]); break;
        case 'a': out += QLatin1String(kDayNames[p.date.dayOfWeek() % 7]); break;
        case '%': out += QLatin1Char('%'); break;
        default:
            // Unknown codes stay as written.
            out += c;
            out += code;
            break;
        }
    }
    return out;
}
