/*
 * Turns Gregorian dates into Chinese lunar ones by counting days, and writes lunar dates as
 * Chinese text. SolarToLunar gets a day count from DayNumber, then walks the years of kLunarInfo,
 * taking off one month length at a time until the rest falls inside a month. FormatLunarDate does
 * not use that table: it takes a lunar date and leap flag, such as SolarToLunar returns, and picks
 * the words by index. The only shared data are constant tables.
 */
#include "model/LedCalendarConvert.h"

#include <array>

namespace {

// One entry per lunar year from 1921, from the published Chinese calendar.
constexpr std::array<unsigned, 180> kLunarInfo = {
    2635,   333387, 1701,   1748,   267701, 694,    2391,   133423, 1175,   396438, 3402,   3749,   331113,
    1453,   694,    201326, 2350,   465197, 3221,   3402,   400202, 2901,   1386,   267611, 605,    2349,
    137515, 2709,   464533, 1738,   2901,   330421, 1242,   2653,   199255, 1325,   529706, 3733,   1706,
    398762, 2741,   1206,   267438, 2647,   1318,   204070, 3477,   461653, 1386,   2413,   330077, 1197,
    2637,   268877, 3365,   531109, 2900,   2906,   398042, 2395,   1179,   267415, 2635,   661067, 1701,
    1748,   398772, 2742,   2391,   330031, 1175,   1611,   200010, 3749,   527717, 1452,   2742,   332397,
    2350,   3222,   268949, 3402,   3493,   133973, 1386,   464219, 605,    2349,   334123, 2709,   2890,
    267946, 2773,   592565, 1210,   2651,   395863, 1323,   2707,   265877, 1706,   2773,   133557, 1206,
    398510, 2638,   3366,   335142, 3411,   1450,   200042, 2413,   723293, 1197,   2637,   399947, 3365,
    3410,   334676, 2906,   1389,   133467, 1179,   464023, 2635,   2725,   333477, 1746,   2778,   199350,
    2359,   526639, 1175,   1611,   396618, 3749,   1706,   267628, 2734,   2350,   203054, 3222,   465557,
    3402,   3493,   330581, 1386,   2669,   264797, 1325,   529707, 2709,   2890,   399018, 2773,   1370,
    267450, 2651,   1323,   202023, 1683,   462419, 1706,   2773,   330165, 1206,   2647,   264782, 3350,
    531750, 3410,   3498,   396650, 1389,   1198,   267421, 2605,   3349,   138021, 3410,
};
// Compares the declared size, 180, with 2100 - 1921 + 1. Entries left out of the list would be
// filled with 0 and still pass, so count them when extending the table.
static_assert(kLunarInfo.size() == CLedCalendarConvert::kLastYear - CLedCalendarConvert::kFirstYear + 1);

// Days from 1 March of year 0 of the proleptic Gregorian calendar (century rule included).
long DayNumber(int year, int month, int day)
{
    // January and February count as months 13 and 14 of the year before, which puts the leap day
    // at the end of the counted year.
    if (month <= 2) {
        --year;
        month += 12;
    }
    // The month term is the number of days before a month, counted from March: 0 for March, (153 +
    // 2) / 5 = 31 for April, (306 + 2) / 5 = 61 for May.
    return 365L * year + year / 4 - year / 100 + year / 400 + (153 * (month - 3) + 2) / 5 + day;
}

// Entry 0 is a filler here and in kDayNames, so that month and day numbers index the arrays
// directly.
const char16_t* const kMonthNames[13] = {u"*",  u"正", u"二", u"三", u"四",   u"五", u"六",
                                         u"七", u"八", u"九", u"十", u"十一", u"腊"};
const char16_t* const kDayNames[31] = {u"*",    u"初一", u"初二", u"初三", u"初四", u"初五", u"初六", u"初七",
                                       u"初八", u"初九", u"初十", u"十一", u"十二", u"十三", u"十四", u"十五",
                                       u"十六", u"十七", u"十八", u"十九", u"廿十", u"廿一", u"廿二", u"廿三",
                                       u"廿四", u"廿五", u"廿六", u"廿七", u"廿八", u"廿九", u"三十"};
const char16_t* const kZodiac[12] = {u"鼠", u"牛", u"虎", u"兔", u"龙", u"蛇",
                                     u"马", u"羊", u"猴", u"鸡", u"狗", u"猪"};

} // namespace

unsigned CLedCalendarConvert::LunarYearInfo(int year)
{
    if (year < kFirstYear || year > kLastYear)
        return 0;
    return kLunarInfo[size_t(year - kFirstYear)];
}

int CLedCalendarConvert::SolarToLunar(const SYSTEMTIME* solar, SYSTEMTIME* lunar, int* leap) const
{
    if (!solar || !lunar || !leap)
        return 0;
    if (solar->wMonth < 1 || solar->wMonth > 12 || solar->wDay < 1 || solar->wDay > 31)
        return 0;
    // D = 1 on 8 February 1921, the first day of lunar year 1921.
    long d = DayNumber(solar->wYear, solar->wMonth, solar->wDay) - DayNumber(1921, 2, 8) + 1;
    if (d < 1)
        return 0;
    for (int year = kFirstYear; year <= kLastYear; ++year) {
        const unsigned v = LunarYearInfo(year);
        const int leapMonth = int(v >> 16);
        const int count = leapMonth ? 13 : 12;
        // Positions count the months in calendar order, a leap month included. For 10 March 1921 d
        // starts at 31; entry 2635 has bit 11 set, so month 1 takes 30 days and leaves 1, which is
        // day 1 of month 2.
        for (int pos = 1; pos <= count; ++pos) {
            const int days = (v >> (count - pos)) & 1u ? 30 : 29;
            if (d <= days) {
                int month = pos;
                int isLeap = 0;
                // The leap month follows the month it repeats. 1922 has leap month 5, so position
                // 5 is month 5, position 6 is leap month 5 and position 7 is month 6.
                if (leapMonth && pos == leapMonth + 1) {
                    month = leapMonth;
                    isLeap = 1;
                } else if (leapMonth && pos > leapMonth + 1) {
                    month = pos - 1;
                }
                *lunar = SYSTEMTIME{};
                lunar->wYear = year;
                lunar->wMonth = month;
                lunar->wDay = int(d);
                *leap = isLeap;
                return 1;
            }
            d -= days;
        }
    }
    return 0;
}

QString& CLedCalendarConvert::FormatLunarDate(QString& text, const SYSTEMTIME& lunar, int leap,
                                              int withYear) const
{
    // 1921 gives 1917 % 60 = 57 and 57 % 12 = 9, the rooster. The year is checked even when
    // withYear is 0, so callers have to fill it in.
    const int z = ((lunar.wYear - 4) % 60) % 12;
    if (z < 0) {
        text = QStringLiteral("Error Year");
        return text;
    }
    if (lunar.wMonth < 1 || lunar.wMonth > 12) {
        text = QStringLiteral("Error Month");
        return text;
    }
    if (lunar.wDay < 1 || lunar.wDay > 30) {
        text = QStringLiteral("Error Day");
        return text;
    }
    QString month = QString::fromUtf16(kMonthNames[lunar.wMonth]);
    if (leap)
        month = QStringLiteral("闰") + month;
    QString result = month + QStringLiteral("月") + QString::fromUtf16(kDayNames[lunar.wDay]);
    if (withYear)
        result = QString::fromUtf16(kZodiac[z]) + QStringLiteral("年") + result;
    text = result;
    return text;
}
