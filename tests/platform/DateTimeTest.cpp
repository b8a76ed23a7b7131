/*
 * Checks dates held as a number of days since 1899-12-30, their formatting, and local times. Each
 * table date is built from its parts, compared as a number, then split up again and passed through
 * QDateTime, so both directions must agree.
 */
#include "platform/OleDateTime.h"
#include "platform/Time.h"

#include <gtest/gtest.h>

TEST(DateTime, OleDateValues)
{
    // The fraction is the time of day and counts forward even below zero: 06:00 on day -1 is
    // -1.25, not -0.75.
    const struct
    {
        int y, mo, d, h, mi, s;
        double value;
    } table[] = {
        {1899, 12, 30, 0, 0, 0, 0.0},   {1900, 1, 1, 0, 0, 0, 2.0},         {2013, 5, 6, 12, 0, 0, 41400.5},
        {1899, 12, 29, 6, 0, 0, -1.25}, {9999, 12, 31, 0, 0, 0, 2958465.0},
    };
    for (const auto& r : table) {
        SCOPED_TRACE(r.value);
        const COleDateTime dt(r.y, r.mo, r.d, r.h, r.mi, r.s);
        EXPECT_EQ(dt.m_status, COleDateTime::valid);
        EXPECT_DOUBLE_EQ(dt.m_dt, r.value);
        const COleDateTime back(r.value);
        EXPECT_EQ(back.GetYear(), r.y);
        EXPECT_EQ(back.GetMonth(), r.mo);
        EXPECT_EQ(back.GetDay(), r.d);
        EXPECT_EQ(back.GetHour(), r.h);
        EXPECT_EQ(COleDateTime::FromQDateTime(back.ToQDateTime()).m_dt, r.value);
    }
    EXPECT_EQ(COleDateTime(2013, 2, 30, 0, 0, 0).m_status, COleDateTime::invalid);
    EXPECT_EQ(COleDateTime(2.9999999).GetDay(), 2); // rounds up to midnight of 1900-01-02
    EXPECT_EQ(COleDateTime(2.9999999).GetHour(), 0);
}

TEST(DateTime, FormatAndDamagedValues)
{
    const COleDateTime dt(2013, 5, 6, 9, 8, 7);
    EXPECT_EQ(dt.GetDayOfWeek(), 2); // Monday
    // An unknown code such as %q comes through unchanged, while %% gives one percent sign.
    EXPECT_EQ(dt.Format("%Y-%m-%d %H:%M:%S %y %a %b %% %q"),
              QStringLiteral("2013-05-06 09:08:07 13 Mon May % %q"));
    // Values from a damaged file: no crash, no undefined conversion, plainly invalid.
    for (double v : {1e300, -1e300, std::numeric_limits<double>::quiet_NaN(), 3e6}) {
        // 3e6 is an ordinary number but lies past 2958465, the last day of 9999.
        const COleDateTime bad(v);
        EXPECT_EQ(bad.GetYear(), -1);
        EXPECT_FALSE(bad.ToQDateTime().isValid());
        EXPECT_EQ(bad.Format("%Y"), QString());
    }
    EXPECT_EQ(COleDateTime(2.0, COleDateTime::null).GetYear(), -1);
}

TEST(DateTime, TimeIsLocal)
{
    const CTime t(2013, 5, 6, 9, 8, 7);
    const QDateTime dt = t.ToQDateTime().toLocalTime();
    EXPECT_EQ(dt.date(), QDate(2013, 5, 6));
    EXPECT_EQ(dt.time(), QTime(9, 8, 7));
    // A day that does not exist gives 0.
    EXPECT_EQ(CTime(2013, 2, 30, 0, 0, 0).GetTime(), 0);
}
