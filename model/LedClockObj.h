#pragma once

#include "carddata/LedClockCardWriter.h"
#include "model/LedAreaObj.h"

// An analogue clock area. The card draws the hands from its own clock; the area
// sends the dial's centre, radius, hand colours and widths, an optional time
// difference and the dial face. Colours are colour indexes.
class CLedClockObj : public CLedAreaObj
{
    KORV_DECLARE_RUNTIME(CLedClockObj)
public:
    CLedClockObj(); // for loading
    explicit CLedClockObj(const QString& name);
    ~CLedClockObj() override;

    void Serialize(CArchive& ar) override;

    // Card data: the dial's centre, radius, hands and time difference, then the dial face.
    void BuildCardData(CLedCardBuffer& buffer, int colorMode, int colorSwap, int align) override;
    // Draws the dial face and appends its packed pixels (the end of BuildCardData); keeps the
    // dial radius and the measures of the background text and the last point drawn.
    void RenderDial(CLedCardBuffer& buffer, int colorMode, int colorSwap, int align);
    // What the card-data writer needs of this area.
    CLedClockCardWriter::Params GetCardParams(int colorMode, int colorSwap, int align) const;
    // Moves the background text 2 pixels up (or down), kept inside the area; only with a
    // preview window, which is then refreshed.
    void MoveText(bool up);

    void FillPropertyGrid(CPropertyGrid* grid) override;
    int OnPropertyValueChanged(CPropertyGridItem* item) override;
    int OnPropertyInplaceButton(CPropertyGridItem* item, int buttonId) override;

    QString m_strBackText;
    LogFontRecord m_fontBackText;
    LogFontRecord m_fontPoints;
    LogFontRecord m_fontDate;
    LogFontRecord m_fontLunar;
    LogFontRecord m_fontWeek;
    int m_bHidePoints = 0;
    int m_nDialRadius = 0;
    int m_nHourPointRadius = 1;
    int m_nQuarterPointRadius = 2;
    int m_nMinutePointRadius = 0;
    int m_nHourHandWidth = 3;
    int m_nMinuteHandWidth = 2;
    int m_nSecondHandWidth = 1;
    int m_nHourPointColor = 0;
    int m_nQuarterPointColor = 0;
    int m_nMinutePointColor = 0;
    int m_nHourHandColor = 0;
    int m_nMinuteHandColor = 0;
    int m_nSecondHandColor = 0;
    int m_nMinuteHandFill = 3;
    int m_nHourHandFill = 3;
    int m_nHourPointShape = 0; // 0 round, 1 square, 2 numeral
    int m_nQuarterPointShape = 0;
    int m_nMinutePointShape = 0; // 1 square, other round
    int m_nHourHandShape = 0;    // 1 line, other polygon
    int m_nMinuteHandShape = 0;
    int m_nReservedShape = 0;
    int m_nDateFormat = 6;
    int m_nWeekFormat = 0;
    int m_nLunarFormat = 0;
    int m_bShowDate = 0;
    int m_bShowLunar = 0;
    int m_bShowWeek = 0;
    int m_bShowBackText = 1;
    int m_nDateColor = 0;
    int m_nWeekColor = 0;
    int m_nLunarColor = 0;
    int m_nReservedColor = 0;
    int m_nBackTextColor = 0;
    int m_nPageColor = 0; // read by the clock page; not saved
    int m_nTextX = 0;
    int m_nTextY = 0;
    // Measures of the preview and the dial drawing.
    int m_nBackTextWidth = 0;
    int m_nBackTextHeight = 0;
    int m_nDateX = 0;
    int m_nDateY = 0;
    int m_nDateWidth = 0;
    int m_nDateHeight = 0;
    int m_nLunarX = 0;
    int m_nLunarY = 0;
    int m_nLunarWidth = 0;
    int m_nLunarHeight = 0;
    int m_nWeekX = 0;
    int m_nWeekY = 0;
    int m_nWeekWidth = 0;
    int m_nWeekHeight = 0;
    int m_nPointWidth = 0;
    int m_nPointHeight = 0;
    int m_bTimeOffset = 0;
    int m_nOffsetSign = 0; // 0 "+", 1 "-"
    int m_nOffsetHours = 0;
    int m_nOffsetMinutes = 0;
};
