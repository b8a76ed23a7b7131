#pragma once

#include "carddata/CardAreaFrame.h"
#include "carddata/LedPartCardWriter.h"
#include "carddata/PartRect.h"
#include "platform/OleDateTime.h"

#include "platform/TextIds.h"
#include <QList>
#include <QString>

class CLedCardBuffer;
class CLedTextMetric;

// The card-data body of a count-down area: the fixed-text and count part records, the
// target time in BCD and the glyph set (digits, "-", the four unit words, the fixed text).
// The card counts with its own clock.
class CLedTimeCardWriter
{
public:
    struct Params : CardAreaFrame
    {
        QString name; // the area's name, for refusals
        bool multiLine = false;
        bool fixedText = false;
        QString fixedTextStr;
        int fixedTextColor = 0;
        int valueColor = 0;
        bool showDays = true;
        bool showHours = true;
        bool showMinutes = true;
        bool showSeconds = true;
        COleDateTime target;
        COleDateTime now; // the PC's local time when the body is built
        QString dayUnit;
        QString hourUnit;
        QString minuteUnit;
        QString secondUnit;
    };

    struct Metrics
    {
        const CLedTextMetric* fixedText = nullptr;
        const CLedTextMetric* value = nullptr;
    };

    // Refused compiles: the target's year does not fit the card's BCD year field.
    static constexpr int kStatusTargetOutOfRange = 28;
    static constexpr int kTextTargetOutOfRange = TextId::kTargetTimeOutOfRange;

    // The years whose target the series can carry: 2000-2099 on series 0, 1970-2069 on 1 and 2.
    static int FirstYear(int series) { return series == 0 ? 2000 : 1970; }
    static int LastYear(int series) { return FirstYear(series) + 99; }
    static bool IsTargetSendable(const COleDateTime& target, int series);
    // Fails the buffer with the refusal that names the area.
    static void RefuseTarget(CLedCardBuffer& buf, const QString& areaName);

    // v in BCD (v + 6 x (v div 10), low 8 bits).
    static int Bcd(int v) { return (v < 10 ? v : v + 6 * (v / 10)) & 0xFF; }
    // Bit 3 days, 2 hours, 1 minutes, 0 seconds; bit 7 unless the target is valid and not
    // later than now.
    static int UnitByte(const Params& p);
    // The count as the preview shows it: each shown unit with its word.
    static QString ValueText(const Params& p);

    // The fixed text and the count (its digits as the widest digit) as the layout measures them.
    static QList<CLedPartCardWriter::PartText> Parts(const Params& p, const Metrics& m);
    // The rectangles of the fixed text and the count.
    static QList<tagPartRect> Layout(const Params& p, const Metrics& m);
    static QList<CLedPartCardWriter::Glyph> Glyphs(const Params& p, const Metrics& m);
    // Appends the body (without the border block); fails the buffer, naming the area, for a
    // valid target whose year the series cannot carry.
    static bool WriteBody(CLedCardBuffer& buf, const Params& p, const Metrics& m);
};
