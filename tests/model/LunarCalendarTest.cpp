// Gregorian to lunar dates and their Chinese text.
#include "model/LedCalendarConvert.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Nothing is checked here, so the format test can also use it to build lunar dates and impossible
// ones, such as month 13 or day 0.
SYSTEMTIME Date(int y, int m, int d)
{
    SYSTEMTIME t;
    t.wYear = y;
    t.wMonth = m;
    t.wDay = d;
    return t;
}

} // namespace

TEST(LunarCalendar, SolarToLunarTable)
{
    struct Case
    {
        SYSTEMTIME solar;
        // ok is the expected return value; when it is 0 the other members are not compared. A leap
        // month keeps the number of the month it repeats and is told apart only by leap:
        // 2020-05-23 expects month 4 with leap 1, while the ordinary month 4 has leap 0.
        int ok, year, month, day, leap;
    };
    // 1921-02-07 and 2101-01-29 each lie one day outside the supported range and must be refused.
    // The row 2100-03-01 can be counted by hand: 9 February is day 1, so 28 February is day 20 and
    // 1 March is day 21. A 29 February wrongly counted in would make it 22.
    const Case cases[] = {
        {Date(1921, 2, 8), 1, 1921, 1, 1, 0}, // first day of the table
        {Date(1921, 2, 7), 0, 0, 0, 0, 0},
        {Date(1922, 6, 25), 1, 1922, 5, 1, 1}, // leap fifth month of 1922
        {Date(2020, 1, 25), 1, 2020, 1, 1, 0},
        {Date(2020, 5, 23), 1, 2020, 4, 1, 1}, // leap fourth month
        {Date(2020, 6, 21), 1, 2020, 5, 1, 0},
        {Date(2021, 2, 11), 1, 2020, 12, 30, 0}, // the old table's last day
        {Date(2021, 2, 12), 1, 2021, 1, 1, 0},   // lunar new years beyond it
        {Date(2022, 2, 1), 1, 2022, 1, 1, 0},
        {Date(2023, 1, 22), 1, 2023, 1, 1, 0},
        {Date(2023, 3, 22), 1, 2023, 2, 1, 1}, // leap second month of 2023
        {Date(2024, 2, 10), 1, 2024, 1, 1, 0},
        {Date(2025, 1, 29), 1, 2025, 1, 1, 0},
        {Date(2025, 7, 25), 1, 2025, 6, 1, 1}, // leap sixth month of 2025
        {Date(2026, 2, 17), 1, 2026, 1, 1, 0},
        {Date(2030, 2, 3), 1, 2030, 1, 1, 0},
        {Date(2100, 2, 9), 1, 2100, 1, 1, 0},
        {Date(2100, 3, 1), 1, 2100, 1, 21, 0}, // 2100 is no leap year: no 29 February
        {Date(2101, 1, 28), 1, 2100, 12, 29, 0},
        {Date(2101, 1, 29), 0, 0, 0, 0, 0},
    };
    CLedCalendarConvert convert;
    for (const Case& c : cases) {
        SYSTEMTIME lunar;
        lunar.wHour = 7; // every other member of a result is 0
        // An accepted date must give 0 or 1, so -1 can only survive if the conversion did not
        // write to leap.
        int leap = -1;
        ASSERT_EQ(convert.SolarToLunar(&c.solar, &lunar, &leap), c.ok)
            << c.solar.wYear << "-" << c.solar.wMonth << "-" << c.solar.wDay;
        if (!c.ok) {
            EXPECT_EQ(leap, -1); // untouched
            continue;
        }
        EXPECT_EQ(lunar.wYear, c.year) << c.solar.wYear << "-" << c.solar.wMonth << "-" << c.solar.wDay;
        EXPECT_EQ(lunar.wMonth, c.month) << c.solar.wYear << "-" << c.solar.wMonth << "-" << c.solar.wDay;
        EXPECT_EQ(lunar.wDay, c.day) << c.solar.wYear << "-" << c.solar.wMonth << "-" << c.solar.wDay;
        EXPECT_EQ(leap, c.leap) << c.solar.wYear << "-" << c.solar.wMonth << "-" << c.solar.wDay;
        EXPECT_EQ(lunar.wHour, 0);
    }
    SYSTEMTIME lunar;
    int leap = 0;
    const SYSTEMTIME solar = Date(2020, 1, 25);
    // Each pointer is null once while the other two are valid, so a missing check for one of them
    // can't hide behind another.
    EXPECT_EQ(convert.SolarToLunar(nullptr, &lunar, &leap), 0);
    EXPECT_EQ(convert.SolarToLunar(&solar, nullptr, &leap), 0);
    EXPECT_EQ(convert.SolarToLunar(&solar, &lunar, nullptr), 0);
}

// The years whose months once differed from the published calendar (1996 months 5-8, 2057
// months 8-9, 2060 months 2-3): the first day of each month around them and the day before.
TEST(LunarCalendar, CorrectedMonthsAndTheirNeighbours)
{
    struct Case
    {
        SYSTEMTIME solar;
        int year, month, day;
    };
    // Most rows come in pairs, the last day of a lunar month and the first of the next, which pins
    // the month's length. Month 5 of 1996 starts on 16 June and has 30 days, so 15 July is still
    // 5/30; with 29 days it would already read 6/1.
    const Case cases[] = {
        {Date(1996, 5, 16), 1996, 3, 29},  {Date(1996, 5, 17), 1996, 4, 1},
        {Date(1996, 6, 15), 1996, 4, 30},  {Date(1996, 6, 16), 1996, 5, 1},
        {Date(1996, 7, 15), 1996, 5, 30},  {Date(1996, 7, 16), 1996, 6, 1},
        {Date(1996, 8, 13), 1996, 6, 29},  {Date(1996, 8, 14), 1996, 7, 1},
        {Date(1996, 9, 12), 1996, 7, 30},  {Date(1996, 9, 13), 1996, 8, 1},
        {Date(1996, 10, 11), 1996, 8, 29}, {Date(1996, 10, 12), 1996, 9, 1},
        {Date(2057, 8, 29), 2057, 7, 30},  {Date(2057, 8, 30), 2057, 8, 1},
        {Date(2057, 9, 27), 2057, 8, 29},  {Date(2057, 9, 28), 2057, 9, 1},
        {Date(2057, 10, 27), 2057, 9, 30}, {Date(2057, 10, 28), 2057, 10, 1},
        {Date(2060, 2, 1), 2059, 12, 29},  {Date(2060, 2, 2), 2060, 1, 1},
        {Date(2060, 3, 2), 2060, 1, 30},   {Date(2060, 3, 3), 2060, 2, 1},
        {Date(2060, 3, 31), 2060, 2, 29},  {Date(2060, 4, 1), 2060, 3, 1},
        {Date(2060, 4, 29), 2060, 3, 29},  {Date(2060, 4, 30), 2060, 4, 1},
        {Date(2060, 5, 29), 2060, 4, 30},  {Date(2060, 5, 30), 2060, 5, 1},
    };
    CLedCalendarConvert convert;
    for (const Case& c : cases) {
        SYSTEMTIME lunar;
        int leap = -1;
        const std::string date = std::to_string(c.solar.wYear) + "-" + std::to_string(c.solar.wMonth) + "-" +
                                 std::to_string(c.solar.wDay);
        ASSERT_EQ(convert.SolarToLunar(&c.solar, &lunar, &leap), 1) << date;
        EXPECT_EQ(lunar.wYear, c.year) << date;
        EXPECT_EQ(lunar.wMonth, c.month) << date;
        EXPECT_EQ(lunar.wDay, c.day) << date;
        // None of these dates falls in a leap month, so the -1 set above has to be overwritten
        // with 0.
        EXPECT_EQ(leap, 0) << date;
    }
    // The rows are compared as whole encoded numbers, so a change to the encoding has to change
    // these values too, even if the converted dates stay the same.
    EXPECT_EQ(CLedCalendarConvert::LunarYearInfo(1996), 1452u);
    EXPECT_EQ(CLedCalendarConvert::LunarYearInfo(2057), 1706u);
    EXPECT_EQ(CLedCalendarConvert::LunarYearInfo(2060), 2350u);
}

TEST(LunarCalendar, TableRowsOfThePublishedCalendar)
{
    EXPECT_EQ(CLedCalendarConvert::LunarYearInfo(1921), 2635u);
    EXPECT_EQ(CLedCalendarConvert::LunarYearInfo(1922), 333387u);
    EXPECT_EQ(CLedCalendarConvert::LunarYearInfo(1923), 1701u);
    EXPECT_EQ(CLedCalendarConvert::LunarYearInfo(1930), 396438u);
    EXPECT_EQ(CLedCalendarConvert::LunarYearInfo(2019), 2707u);
    EXPECT_EQ(CLedCalendarConvert::LunarYearInfo(2020), 265877u);
    // The year after the last row yields 0 instead of reading past the table, in line with
    // 2101-01-29 being refused above.
    EXPECT_EQ(CLedCalendarConvert::LunarYearInfo(2101), 0u);
}

TEST(LunarCalendar, FormatTable)
{
    struct Case
    {
        int year, month, day, leap, withYear;
        const char* want;
    };
    // leap puts 闰 before the month and withYear puts the animal year before everything. An invalid
    // member replaces the whole text with its error, with no partial date. Both ends are tried for
    // month (0 and 13) and day (0 and 31), as a lunar month has at most 30 days.
    const Case cases[] = {
        {2020, 4, 1, 1, 1, "鼠年闰四月初一"}, {2020, 4, 1, 1, 0, "闰四月初一"},
        {2020, 12, 20, 0, 0, "腊月廿十"},     {2020, 12, 30, 0, 0, "腊月三十"},
        {2021, 1, 15, 0, 1, "牛年正月十五"},  {2020, 11, 11, 0, 0, "十一月十一"},
        {3, 1, 1, 0, 1, "Error Year"},        {2020, 13, 1, 0, 1, "Error Month"},
        {2020, 0, 1, 0, 0, "Error Month"},    {2020, 1, 31, 0, 0, "Error Day"},
        {2020, 1, 0, 0, 0, "Error Day"},
    };
    CLedCalendarConvert convert;
    for (const Case& c : cases) {
        SYSTEMTIME lunar = Date(c.year, c.month, c.day);
        QString text;
        EXPECT_EQ(convert.FormatLunarDate(text, lunar, c.leap, c.withYear), QString::fromUtf8(c.want))
            << c.year << " " << c.month << " " << c.day;
    }
}
