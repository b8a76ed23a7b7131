#include "model/LedVideoObj.h"

#include "platform/Archive.h"

KORV_IMPLEMENT_SERIAL(CLedVideoObj, CLedAreaObj, 0)

CLedVideoObj::CLedVideoObj()
{
    m_nTypeCode = AREA_VIDEO;
}

CLedVideoObj::CLedVideoObj(const QString& name) : CLedAreaObj(name, 64, 64)
{
    m_crDesign = 0x96B496;
    m_nTypeCode = AREA_VIDEO;
}

CLedVideoObj::~CLedVideoObj() = default;

void CLedVideoObj::Serialize(CArchive& ar)
{
    CLedAreaObj::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_strAnimFile << int32_t(m_nAnimEffect) << int32_t(m_nAnimSpeed) << int32_t(m_nAnimStay);
    } else {
        ar >> m_strAnimFile >> m_nAnimEffect >> m_nAnimSpeed >> m_nAnimStay;
        m_nTotalFrames = 0;
        m_nValidFrames = 0;
        m_nTypeCode = AREA_VIDEO;
    }
    m_fileList.Serialize(ar);
}

void CLedVideoObj::SetPreviewWindow(IAreaPreviewWindow* window)
{
    CLedAreaObj::SetPreviewWindow(window);
    m_fileList.SetPreviewWindow(window);
}
