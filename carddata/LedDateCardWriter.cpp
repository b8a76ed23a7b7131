/*
 * Builds the card data of a date and time area and the texts it is measured with. WriteBody takes
 * the part rectangles from Layout, writes one record per part, then the time difference, the glyph
 * count and the glyphs. Layout measures the shifted sample with its widest digits and weekday, so
 * the rectangles need not change as the date runs. The four parts keep one order throughout: fixed
 * text, date, weekday, time.
 */
#include "carddata/LedDateCardWriter.h"

#include "carddata/LedCardBuffer.h"
#include "carddata/LedTextMetric.h"
#include "platform/StringTable.h"

#include "platform/TextIds.h"
#include <algorithm>

namespace {

QString Two(int v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

// The weekday word of a day of week (1 Sunday .. 7 Saturday): "一" to "六", "日" on Sunday.
QString DayWord(int dayOfWeek)
{
    // Relies on the Monday to Saturday ids being consecutive: day 2 adds 0 and day 7 adds 5.
    // Sunday shares its word with the day unit of the date.
    return dayOfWeek <= 1 ? LoadStr(TextId::kDayChar) : LoadStr(TextId::kWeekdayMonday + dayOfWeek - 2);
}

const char* const kEnglishDays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

} // namespace

COleDateTime CLedDateCardWriter::ShownTime(const Params& p)
{
    if (!p.timeDiff)
        return p.sample;
    // A day is 1.0 in the date value, so 1 hour 30 minutes is 90 / 1440 = 0.0625. The limits allow
    // at most 1500 minutes.
    const int minutes = std::clamp(p.timeDiffHours, 0, 24) * 60 + std::clamp(p.timeDiffMinutes, 0, 60);
    const double days = minutes / 1440.0;
    return COleDateTime(p.sample.m_dt + (p.timeDiffSign == 1 ? -days : days), p.sample.m_status);
}

QString CLedDateCardWriter::DateText(int format, const COleDateTime& t)
{
    const QString yyyy = QString::number(t.GetYear());
    const QString yy = Two(t.GetYear() % 100);
    const QString mm = Two(t.GetMonth());
    const QString dd = Two(t.GetDay());
    const QString y = LoadStr(TextId::kYearChar), m = LoadStr(TextId::kMonthChar),
                  d = LoadStr(TextId::kDayChar);
    switch (format) {
    case 1: return yy + y + mm + m + dd + d;
    case 2: return mm + u'/' + dd + u'/' + yyyy;
    case 3: return yyyy + u'/' + mm + u'/' + dd;
    case 4: return yyyy + u'-' + mm + u'-' + dd;
    case 5: return yy + u'.' + mm + u'.' + dd;
    case 6: return mm + m + dd + d;
    default: return yyyy + y + mm + m + dd + d;
    }
}

QString CLedDateCardWriter::WeekText(int format, const COleDateTime& t)
{
    // The clamp keeps the index into kEnglishDays within 0 to 6 whatever day number the date
    // reports.
    const int dow = std::clamp(t.GetDayOfWeek(), 1, 7);
    switch (format) {
    case 1: return QString::fromLatin1(kEnglishDays[dow - 1]);
    case 2: return LoadStr(TextId::kWeekZhou) + DayWord(dow);
    default: return LoadStr(TextId::kWeekXing) + LoadStr(TextId::kWeekQi) + DayWord(dow);
    }
}

QString CLedDateCardWriter::TimeText(int format, const COleDateTime& t)
{
    const QString hh = Two(t.GetHour()), mi = Two(t.GetMinute()), ss = Two(t.GetSecond());
    switch (format) {
    case 1: return hh + LoadStr(TextId::kHourChar) + mi + LoadStr(TextId::kMinuteChar);
    case 2: return hh + u':' + mi + u':' + ss;
    case 3: return hh + u':' + mi;
    default:
        return hh + LoadStr(TextId::kHourChar) + mi + LoadStr(TextId::kMinuteChar) + ss +
               LoadStr(TextId::kSecondChar);
    }
}

QList<tagPartRect> CLedDateCardWriter::Layout(const Params& p, const Metrics& m)
{
    // Digits as the widest digit and the widest weekday name: the parts hold every date.
    const COleDateTime t = ShownTime(p);
    QString week = WeekText(p.weekFormat, t);
    if (m.week) {
        // Seven days in a row cover each weekday once, whatever the starting day; the shown
        // weekday stays unless a wider name turns up.
        for (int day = 0; day < 7; ++day) {
            const QString name = WeekText(p.weekFormat, COleDateTime(36526.0 + day)); // from 1 January 2000
            if (m.week->TextWidth(name) > m.week->TextWidth(week))
                week = name;
        }
    }
    QString date = CLedPartCardWriter::WidestDigits(DateText(p.dateFormat, t), m.date);
    // On one line a blank parts the date from what follows it, and the weekday from the time.
    if (!p.multiLine) {
        // The blanks are part of the measured width. They are left out on several lines, where
        // they would only widen a part, and the time needs none because it comes last.
        if (p.showWeek || p.showTime)
            date += u' ';
        if (p.showTime)
            week += u' ';
    }
    // WriteBody pairs these rectangles with its codes and colours by index, so the order here must
    // match the arrays there.
    const QList<CLedPartCardWriter::PartText> parts = {
        {p.fixedTextStr, m.fixedText, p.fixedText},
        {date, m.date, p.showDate},
        {week, m.week, p.showWeek},
        {CLedPartCardWriter::WidestDigits(TimeText(p.timeFormat, t), m.time), m.time, p.showTime},
    };
    // The date line is centred; the parts are measured with their widest digits and weekday.
    return CLedPartCardWriter::Layout(parts, p.multiLine, p.width, p.height, p.border, true);
}

QList<CLedPartCardWriter::Glyph> CLedDateCardWriter::Glyphs(const Params& p, const Metrics& m)
{
    // The order is part of the card format: digits at 0-9, separators at 10-13, date units at
    // 14-16, the two-part week word as one glyph at 17, further words at 18-28 and English names
    // at 29-35. The day word appears twice, at 16 and again as Sunday at 28, and dropping either
    // would shift what follows.
    QList<CLedPartCardWriter::Glyph> glyphs;
    for (char c = '0'; c <= '9'; ++c)
        glyphs.append({QString(QLatin1Char(c)), m.date});
    for (const char* s : {"/", "-", ":", "."})
        glyphs.append({QString::fromLatin1(s), m.date});
    for (const int id : {TextId::kYearChar, TextId::kMonthChar, TextId::kDayChar})
        glyphs.append({LoadStr(id), m.date});
    glyphs.append({LoadStr(TextId::kWeekXing) + LoadStr(TextId::kWeekQi), m.date});
    for (const int id :
         {TextId::kWeekZhou, TextId::kHourChar, TextId::kMinuteChar, TextId::kSecondChar,
          TextId::kWeekdayMonday, TextId::kWeekdayTuesday, TextId::kWeekdayWednesday,
          TextId::kWeekdayThursday, TextId::kWeekdayFriday, TextId::kWeekdaySaturday, TextId::kDayChar})
        glyphs.append({LoadStr(id), m.date});
    for (const char* day : {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"})
        glyphs.append({QString::fromLatin1(day), m.date});
    // The optional glyph comes last, at 36, so that leaving it out moves no other glyph.
    if (p.fixedText)
        glyphs.append({p.fixedTextStr, m.fixedText});
    return glyphs;
}

bool CLedDateCardWriter::WriteBody(CLedCardBuffer& buf, const Params& p, const Metrics& m)
{
    const QList<tagPartRect> rects = Layout(p, m);
    // Formats go out counted from 1, and 0xFF marks a hidden part. A hidden part still gets its
    // record, so there are four records in any case.
    const int codes[4] = {p.fixedText ? 1 : 0xFF, p.showDate ? p.dateFormat + 1 : 0xFF,
                          p.showWeek ? p.weekFormat + 1 : 0xFF, p.showTime ? p.timeFormat + 1 : 0xFF};
    const int colors[4] = {p.fixedTextColor, p.dateColor, p.weekColor, p.timeColor};
    for (int i = 0; i < 4; ++i) {
        if (!CLedPartCardWriter::WritePartRecord(buf, codes[i], colors[i], rects[i], p.cardX, p.y, p.width,
                                                 p.height, p.align))
            return false;
    }
    // The difference as the property items allow it: 0-24 hours, 0-60 minutes.
    buf.PutU8(p.timeDiff ? p.timeDiffSign : 0xFF);
    // The same limits as in ShownTime, so the difference sent is the one the layout was measured
    // with.
    buf.PutU8(std::clamp(p.timeDiffHours, 0, 24));
    buf.PutU8(std::clamp(p.timeDiffMinutes, 0, 60));
    const QList<CLedPartCardWriter::Glyph> glyphs = Glyphs(p, m);
    if (!buf.PutU8(int(glyphs.size())))
        return false;
    return CLedPartCardWriter::WriteGlyphSet(buf, glyphs, p.align, p.series);
}
