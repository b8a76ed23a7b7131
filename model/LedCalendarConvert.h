#pragma once

#include <QString>

// A calendar date: the Gregorian date given to the converter, or the lunar date it returns.
// Only the year, month and day are used; every other member of a result is 0.
struct SYSTEMTIME
{
    int wYear = 0;
    int wMonth = 0;
    int wDayOfWeek = 0;
    int wDay = 0;
    int wHour = 0;
    int wMinute = 0;
    int wSecond = 0;
    int wMilliseconds = 0;
};

// Converts Gregorian dates into Chinese lunar dates and writes lunar dates as Chinese text
// (zodiac year, month with the leap mark, day). It holds no data: make one for each use.
class CLedCalendarConvert
{
public:
    virtual ~CLedCalendarConvert() = default;

    // First and last lunar year of the built-in table.
    static constexpr int kFirstYear = 1921;
    static constexpr int kLastYear = 2100;

    // 1 with the lunar year, month and day in lunar and leap set to 1 for a leap month (else
    // 0); 0, with lunar and leap untouched, for a null pointer or a date outside the table
    // (before 8 February 1921 or after the last day of lunar year 2100, 28 January 2101).
    int SolarToLunar(const SYSTEMTIME* solar, SYSTEMTIME* lunar, int* leap) const;

    // The lunar date as text, with the zodiac year in front when withYear is not 0. A year
    // below 4, a month outside 1-12 or a day outside 1-30 gives an error text instead.
    QString& FormatLunarDate(QString& text, const SYSTEMTIME& lunar, int leap, int withYear) const;

    // The lunar table entry of a year (0 outside the table): the leap month number from
    // bit 16, and the month lengths (a set bit 30 days), the first month in the highest bit
    // used: 12 months in bits 11-0, or 13 in bits 12-0 when the year has a leap month.
    static unsigned LunarYearInfo(int year);
};
