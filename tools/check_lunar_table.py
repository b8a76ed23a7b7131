#!/usr/bin/python3
"""Development tool, not run by the build or CI.

Checks the lunar year table in model/LedCalendarConvert.cpp against the published calendar
as tabulated by python3-lunardate (lunar years up to 2099). Years past its end are checked
against the Chinese calendar of ICU (python3-icu), which computes new moons with a low
precision model and so misplaces a month now and then where a new moon falls near midnight;
with --icu its disagreements with lunardate are listed as notes. Prints each year whose
entry differs and, with --print-table, the corrected table. Exit status 1 when a year differs.

    apt-get install python3-lunardate python3-icu
    /usr/bin/python3 tools/check_lunar_table.py [--print-table] [--icu]
"""
import datetime
import pathlib
import re
import sys

import icu
import lunardate

SOURCE = pathlib.Path(__file__).resolve().parent.parent / "model" / "LedCalendarConvert.cpp"
FIRST_YEAR = 1921


def read_table():
    text = SOURCE.read_text(encoding="utf-8")
    body = re.search(r"kLunarInfo = \{(.*?)\};", text, re.S).group(1)
    return [int(v) for v in re.findall(r"\d+", body)]


def entry(months):
    """Table entry from a year's months [(month, leap, days)] in order."""
    leap = next((m for m, is_leap, _ in months if is_leap), 0)
    value = 0
    for _, _, days in months:
        value = (value << 1) | (1 if days == 30 else 0)
    return (leap << 16) | value


def years_from(day_to_lunar, first, last_day):
    """{lunar year: entry} built by walking every Gregorian day from 8 February 1921."""
    months = {}
    order = []
    day = datetime.date(1921, 2, 8)
    while day <= last_day:
        year, month, mday, leap = day_to_lunar(day)
        key = (year, month, leap)
        if key not in months:
            order.append(key)
        months[key] = max(months.get(key, 0), mday)
        day += datetime.timedelta(days=1)
    result = {}
    for year in range(first, last_day.year + 1):
        ms = [(m, l, months[(y, m, l)]) for (y, m, l) in order if y == year]
        if len(ms) in (12, 13) and ms[0][0] == 1 and ms[-1][0] == 12:
            result[year] = entry(ms)
    return result


def from_lunardate(day):
    d = lunardate.LunarDate.fromSolarDate(day.year, day.month, day.day)
    return d.year, d.month, d.day, bool(d.isLeapMonth)


UTC = icu.TimeZone.getGMT()
CHINESE = icu.Calendar.createInstance(UTC, icu.Locale("zh_CN@calendar=chinese"))
GREGORIAN = icu.GregorianCalendar(UTC)
F = icu.UCalendarDateFields
IS_LEAP_MONTH = F.MILLISECONDS_IN_DAY + 1  # not named by this ICU binding


def from_icu(day):
    GREGORIAN.clear()
    GREGORIAN.set(day.year, day.month - 1, day.day, 12, 0, 0)
    CHINESE.setTime(GREGORIAN.getTime())
    year = CHINESE.get(F.EXTENDED_YEAR) - 2637
    return (year, CHINESE.get(F.MONTH) + 1, CHINESE.get(F.DATE), bool(CHINESE.get(IS_LEAP_MONTH)))


def months_text(value):
    leap = value >> 16
    count = 13 if leap else 12
    return "leap %2d  %s" % (leap, "".join("L" if (value >> (count - 1 - i)) & 1 else "s" for i in range(count)))


def main():
    table = read_table()
    last = FIRST_YEAR + len(table) - 1
    by_lunardate = years_from(from_lunardate, FIRST_YEAR, datetime.date(2099, 12, 31))
    by_icu = years_from(from_icu, FIRST_YEAR, datetime.date(last + 1, 3, 1))
    fixed = list(table)
    bad = 0
    for i, value in enumerate(table):
        year = FIRST_YEAR + i
        a = by_lunardate.get(year)
        b = by_icu.get(year)
        if a is not None and b is not None and a != b and "--icu" in sys.argv:
            print("note %d: ICU gives %s, lunardate %s" % (year, months_text(b), months_text(a)))
        want = a if a is not None else b
        if want is None:
            print("%d: no source covers this year" % year)
            continue
        if value != want:
            bad += 1
            fixed[i] = want
            print("%d: table %6d %s" % (year, value, months_text(value)))
            print("%d: wants %6d %s" % (year, want, months_text(want)))
    print("%d of %d years differ" % (bad, len(table)))
    if "--print-table" in sys.argv:
        print(", ".join(str(v) for v in fixed))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
