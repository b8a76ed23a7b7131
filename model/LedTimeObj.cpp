#include "model/LedTimeObj.h"

#include "model/ArchiveFields.h"
#include "model/ModelGlobals.h"
#include "platform/StringTable.h"

KORV_IMPLEMENT_SERIAL(CLedTimeObj, CLedAreaObj, 0)

CLedTimeObj::CLedTimeObj()
{
    m_nTypeCode = AREA_TIME;
}

CLedTimeObj::CLedTimeObj(const QString& name)
    : CLedAreaObj(name, 148, 16), m_dtTarget(COleDateTime::GetCurrentTime()),
      m_lfFixedText(DefaultTextFont()), m_lfValue(DefaultTextFont()), m_strDayUnit(LoadStr(4715)),
      m_strHourUnit(LoadStr(4716) + LoadStr(4717)), m_strMinuteUnit(LoadStr(4718)),
      m_strSecondUnit(LoadStr(4719))
{
    m_crDesign = 0x0000FF;
    m_nTypeCode = AREA_TIME;
}

CLedTimeObj::~CLedTimeObj() = default;

int CLedTimeObj::GetUnitMask() const
{
    return (m_bShowDays ? 8 : 0) | (m_bShowHours ? 4 : 0) | (m_bShowMinutes ? 2 : 0) |
           (m_bShowSeconds ? 1 : 0);
}

void CLedTimeObj::Serialize(CArchive& ar)
{
    CLedAreaObj::Serialize(ar);
    for (QString* unit : {&m_strDayUnit, &m_strHourUnit, &m_strMinuteUnit, &m_strSecondUnit})
        SerializeString(ar, *unit);
    SerializeInts(ar, {&m_bMultiLine});
    if (ar.IsStoring())
        ar << m_dtTarget;
    else
        ar >> m_dtTarget;
    SerializeLogFont(ar, m_lfValue);
    SerializeInts(
        ar, {&m_nValueColor, &m_bShowDays, &m_bShowHours, &m_bShowMinutes, &m_bShowSeconds, &m_bFixedText});
    SerializeString(ar, m_strFixedText);
    SerializeInts(ar, {&m_nFixedTextColor});
    SerializeLogFont(ar, m_lfFixedText);
    m_rcFixedText.Serialize(ar);
    m_rcValue.Serialize(ar);
    if (ar.IsLoading())
        m_nTypeCode = AREA_TIME;
}
