#include "model/LedClockObj.h"

#include "model/ArchiveFields.h"
#include "model/ModelGlobals.h"
#include "platform/Archive.h"
#include "platform/StringTable.h"

KORV_IMPLEMENT_SERIAL(CLedClockObj, CLedAreaObj, 0)

CLedClockObj::CLedClockObj()
{
    m_nTypeCode = AREA_CLOCK;
}

CLedClockObj::CLedClockObj(const QString& name)
    : CLedAreaObj(name, 32, 32), m_strBackText(LoadStr(4512)), m_fontBackText(DefaultTextFont()),
      m_fontPoints(DefaultTextFont()), m_fontDate(DefaultTextFont()), m_fontLunar(DefaultTextFont()),
      m_fontWeek(DefaultTextFont())
{
    m_crDesign = 0x7AEA91;
    m_nTypeCode = AREA_CLOCK;
}

CLedClockObj::~CLedClockObj() = default;

void CLedClockObj::Serialize(CArchive& ar)
{
    CLedAreaObj::Serialize(ar);
    SerializeInts(ar,
                  {&m_bHidePoints,        &m_nDialRadius,        &m_nHourPointRadius,  &m_nQuarterPointRadius,
                   &m_nMinutePointRadius, &m_nHourHandWidth,     &m_nMinuteHandWidth,  &m_nSecondHandWidth,
                   &m_nHourPointColor,    &m_nQuarterPointColor, &m_nMinutePointColor, &m_nHourHandColor,
                   &m_nMinuteHandColor,   &m_nSecondHandColor,   &m_nHourHandFill,     &m_nMinuteHandFill,
                   &m_nHourPointShape,    &m_nQuarterPointShape, &m_nMinutePointShape, &m_nHourHandShape,
                   &m_nMinuteHandShape,   &m_nReservedShape,     &m_nDateFormat,       &m_nWeekFormat,
                   &m_nLunarFormat,       &m_bShowBackText,      &m_bShowDate,         &m_bShowLunar,
                   &m_bShowWeek,          &m_nDateColor,         &m_nWeekColor,        &m_nLunarColor,
                   &m_nReservedColor,     &m_nBackTextColor});
    SerializeString(ar, m_strBackText);
    for (LogFontRecord* font : {&m_fontBackText, &m_fontPoints, &m_fontDate, &m_fontLunar, &m_fontWeek})
        SerializeLogFont(ar, *font);
    SerializeInts(ar,
                  {&m_nTextX,       &m_nTextY,        &m_nBackTextWidth, &m_nBackTextHeight, &m_nDateX,
                   &m_nDateY,       &m_nDateWidth,    &m_nDateHeight,    &m_nLunarX,         &m_nLunarY,
                   &m_nLunarWidth,  &m_nLunarHeight,  &m_nWeekX,         &m_nWeekY,          &m_nWeekWidth,
                   &m_nWeekHeight,  &m_nPointWidth,   &m_nPointHeight,   &m_bTimeOffset,     &m_nOffsetSign,
                   &m_nOffsetHours, &m_nOffsetMinutes});
    if (ar.IsLoading())
        m_nTypeCode = AREA_CLOCK;
}
