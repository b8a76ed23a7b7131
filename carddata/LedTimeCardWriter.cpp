/*
 * Builds the body of a count-down area in a fixed order: two part records, six bytes of target
 * time, the glyph count and the glyph set. WriteBody drives this and checks the target's year
 * first, so a refused target fails the buffer before the body appends a byte. The layout measures
 * the count as it stands at the time in now.
 */
#include "carddata/LedTimeCardWriter.h"

#include "carddata/LedCardBuffer.h"
#include "platform/StringTable.h"

#include <cmath>

bool CLedTimeCardWriter::IsTargetSendable(const COleDateTime& target, int series)
{
    if (target.m_status != COleDateTime::valid)
        return true; // sent as 0xFF bytes
    const int year = target.GetYear();
    return year >= FirstYear(series) && year <= LastYear(series);
}

void CLedTimeCardWriter::RefuseTarget(CLedCardBuffer& buf, const QString& areaName)
{
    QString text = LoadStr(kTextTargetOutOfRange);
    const qsizetype at = text.indexOf(QLatin1String("%s"));
    if (at >= 0)
        text.replace(at, 2, areaName);
    buf.Fail(kStatusTargetOutOfRange, text);
}

int CLedTimeCardWriter::UnitByte(const Params& p)
{
    int unit =
        (p.showDays ? 8 : 0) | (p.showHours ? 4 : 0) | (p.showMinutes ? 2 : 0) | (p.showSeconds ? 1 : 0);
    // With all four units shown, a future target gives 0x0F | 0x80 = 0x8F and a passed one 0x0F.
    const bool passed = p.target.m_status == COleDateTime::valid && p.target.m_dt <= p.now.m_dt;
    if (!passed)
        unit |= 0x80;
    return unit;
}

QString CLedTimeCardWriter::ValueText(const Params& p)
{
    long long seconds = 0;
    // Dates are doubles counted in days, so the difference is rounded to whole seconds before it
    // is split; truncation could lose a second. A passed target shows the time since it, and an
    // invalid date leaves zero.
    if (p.target.m_status == COleDateTime::valid && p.now.m_status == COleDateTime::valid)
        seconds = std::llround(std::fabs(p.target.m_dt - p.now.m_dt) * 86400.0);
    QString text;
    // Every shown unit counts what the shown larger units leave, in at least two digits:
    // 01天02小时03分04秒, or 1563分04秒 with minutes and seconds alone.
    auto take = [&](bool shown, long long unitSeconds, const QString& word) {
        // A hidden unit leaves seconds alone, so its share passes to the next smaller shown one:
        // 90061 seconds without days give 25 hours, 1 minute, 1 second. The calls must therefore
        // run from largest to smallest.
        if (!shown)
            return;
        const long long v = seconds / unitSeconds;
        seconds %= unitSeconds;
        text += QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
        text += word;
    };
    take(p.showDays, 86400, p.dayUnit);
    take(p.showHours, 3600, p.hourUnit);
    take(p.showMinutes, 60, p.minuteUnit);
    take(p.showSeconds, 1, p.secondUnit);
    return text;
}

QList<CLedPartCardWriter::PartText> CLedTimeCardWriter::Parts(const Params& p, const Metrics& m)
{
    return {
        {p.fixedTextStr, m.fixedText, p.fixedText},
        {CLedPartCardWriter::WidestDigits(ValueText(p), m.value), m.value, true},
    };
}

QList<tagPartRect> CLedTimeCardWriter::Layout(const Params& p, const Metrics& m)
{
    return CLedPartCardWriter::Layout(Parts(p, m), p.multiLine, p.width, p.height, p.border);
}

QList<CLedPartCardWriter::Glyph> CLedTimeCardWriter::Glyphs(const Params& p, const Metrics& m)
{
    QList<CLedPartCardWriter::Glyph> glyphs;
    for (char c = '0'; c <= '9'; ++c)
        glyphs.append({QString(QLatin1Char(c)), m.value});
    glyphs.append({QStringLiteral("-"), m.value});
    // The words of hidden units go in too, so the set has 15 glyphs, or 16 with the fixed text at
    // the end.
    for (const QString* word : {&p.dayUnit, &p.hourUnit, &p.minuteUnit, &p.secondUnit})
        glyphs.append({*word, m.value});
    if (p.fixedText)
        glyphs.append({p.fixedTextStr, m.fixedText});
    return glyphs;
}

bool CLedTimeCardWriter::WriteBody(CLedCardBuffer& buf, const Params& p, const Metrics& m)
{
    if (!IsTargetSendable(p.target, p.series)) {
        RefuseTarget(buf, p.name);
        return false;
    }
    const QList<tagPartRect> rects = Layout(p, m);
    CLedPartCardWriter::WritePartRecord(buf, p.fixedText ? 1 : 0xFF, p.fixedTextColor, rects[0], p.cardX, p.y,
                                        0, 0, p.align);
    CLedPartCardWriter::WritePartRecord(buf, UnitByte(p), p.valueColor, rects[1], p.cardX, p.y, 0, 0,
                                        p.align);
    const COleDateTime& t = p.target;
    if (t.m_status == COleDateTime::valid) {
        // The range check above keeps this offset within 0 to 99, two BCD digits: 2024 goes out as
        // 0x24 on series 0 and 0x54 on series 1.
        const int year = t.GetYear() - FirstYear(p.series);
        for (const int v : {t.GetSecond(), t.GetMinute(), t.GetHour(), t.GetDay(), t.GetMonth(), year})
            buf.PutU8(Bcd(v));
    } else {
        for (int i = 0; i < 6; ++i)
            buf.PutU8(0xFF);
    }
    const QList<CLedPartCardWriter::Glyph> glyphs = Glyphs(p, m);
    buf.PutU8(int(glyphs.size()));
    if (p.series == 1 || p.series == 2)
        buf.PutU8(0);
    if (buf.Failed())
        return false;
    return CLedPartCardWriter::WriteGlyphSet(buf, glyphs, p.align, p.series);
}
