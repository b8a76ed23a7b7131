#include "model/LedDateObj.h"

#include "model/ArchiveFields.h"
#include "model/ModelGlobals.h"

KORV_IMPLEMENT_SERIAL(CLedDateObj, CLedAreaObj, 0)

CLedDateObj::CLedDateObj()
{
    m_nTypeCode = AREA_DATE;
}

CLedDateObj::CLedDateObj(const QString& name)
    : CLedAreaObj(name, 148, 16), m_lfFixedText(DefaultTextFont()), m_lfDate(DefaultTextFont()),
      m_lfWeek(DefaultTextFont()), m_lfTime(DefaultTextFont())
{
    m_crDesign = 0x0000FF;
    m_nTypeCode = AREA_DATE;
}

CLedDateObj::~CLedDateObj() = default;

void CLedDateObj::Serialize(CArchive& ar)
{
    CLedAreaObj::Serialize(ar);
    SerializeInts(ar, {&m_bMultiLine, &m_bFixedText, &m_nFixedTextColor});
    SerializeLogFont(ar, m_lfFixedText);
    SerializeString(ar, m_strFixedText);
    SerializeInts(ar, {&m_bShowDate, &m_nDateColor});
    SerializeLogFont(ar, m_lfDate);
    SerializeInts(ar, {&m_nDateFormat, &m_bShowWeek, &m_nWeekColor});
    SerializeLogFont(ar, m_lfWeek);
    SerializeInts(ar, {&m_nWeekFormat, &m_bShowTime, &m_nTimeColor});
    SerializeLogFont(ar, m_lfTime);
    SerializeInts(ar,
                  {&m_nTimeFormat, &m_bTimeDiff, &m_nTimeDiffSign, &m_nTimeDiffHours, &m_nTimeDiffMinutes});
    m_rcFixedText.Serialize(ar);
    m_rcDate.Serialize(ar);
    m_rcWeek.Serialize(ar);
    m_rcTime.Serialize(ar);
    if (ar.IsLoading())
        m_nTypeCode = AREA_DATE;
}
