#pragma once

#include "carddata/CardAreaFrame.h"
#include "carddata/LedPartCardWriter.h"
#include "carddata/PartRect.h"
#include "platform/OleDateTime.h"

#include <QList>
#include <QString>

class CLedCardBuffer;
class CLedTextMetric;

// The card-data body of a date and time area: four part records (fixed text, date,
// weekday, time), the time difference and the glyph set the card composes the running
// date and time from. The card draws every part with the date font's glyphs.
class CLedDateCardWriter
{
public:
    struct Params : CardAreaFrame
    {
        bool multiLine = false;
        bool fixedText = false;
        QString fixedTextStr;
        int fixedTextColor = 0;
        bool showDate = true;
        int dateColor = 0;
        int dateFormat = 0; // 0 to 6
        bool showWeek = false;
        int weekColor = 0;
        int weekFormat = 0; // 0 to 2
        bool showTime = true;
        int timeColor = 0;
        int timeFormat = 0; // 0 to 3
        bool timeDiff = false;
        int timeDiffSign = 0; // 0 "+", 1 "-"
        int timeDiffHours = 0;
        int timeDiffMinutes = 0;
        COleDateTime sample; // the date the layout measures (its digits as the widest digit)
    };

    // The fonts of the four parts; the date font also draws every glyph but the fixed text.
    struct Metrics
    {
        const CLedTextMetric* fixedText = nullptr;
        const CLedTextMetric* date = nullptr;
        const CLedTextMetric* week = nullptr;
        const CLedTextMetric* time = nullptr;
    };

    // The texts of the parts at a date and time (the time difference applied), as the
    // card shows them; the weekday and unit words in the string table's current language.
    static QString DateText(int format, const COleDateTime& t);
    static QString WeekText(int format, const COleDateTime& t);
    static QString TimeText(int format, const COleDateTime& t);

    // The date and time the parts show: the sample shifted by the time difference (0-24 hours,
    // 0-60 minutes, as the card receives it).
    static COleDateTime ShownTime(const Params& p);
    // The rectangles of the fixed text, date, weekday and time, in this order.
    static QList<tagPartRect> Layout(const Params& p, const Metrics& m);
    // The glyphs in card order: digits, separators, words, weekday names, fixed text.
    static QList<CLedPartCardWriter::Glyph> Glyphs(const Params& p, const Metrics& m);
    // Appends the body (without the border block, which the area writes first on series 2).
    static bool WriteBody(CLedCardBuffer& buf, const Params& p, const Metrics& m);
};
