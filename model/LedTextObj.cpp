#include "model/LedTextObj.h"

#include "model/CardModel.h"
#include "platform/Archive.h"

KORV_IMPLEMENT_SERIAL(CLedTextObj, CLedAreaObj, 0)

CLedTextObj::CLedTextObj()
{
    m_nTypeCode = AREA_TEXT;
}

CLedTextObj::CLedTextObj(const QString& name, int cardSeries)
    : CLedAreaObj(name, 64, 16), m_strText(name), m_nEffect(cardSeries == CARD_SERIES_CLASSIC ? 3 : 2)
{
    m_crDesign = 0xFA7B64;
    m_nTypeCode = AREA_TEXT;
}

CLedTextObj::~CLedTextObj() = default;

void CLedTextObj::Serialize(CArchive& ar)
{
    CLedAreaObj::Serialize(ar);
    if (ar.IsStoring()) {
        ar << int32_t(m_bMultiLine) << m_strText << int32_t(m_nColorIndex) << int32_t(m_nEffect)
           << int32_t(m_nSpeed) << int32_t(m_nStayTime) << int32_t(m_bCardFont) << int32_t(m_nLastFrameWidth)
           << int32_t(m_nLineSpacing);
    } else {
        ar >> m_bMultiLine >> m_strText >> m_nColorIndex >> m_nEffect >> m_nSpeed >> m_nStayTime >>
            m_bCardFont >> m_nLastFrameWidth >> m_nLineSpacing;
        m_nTypeCode = AREA_TEXT;
    }
}
