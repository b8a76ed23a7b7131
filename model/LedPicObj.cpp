#include "model/LedPicObj.h"

#include "platform/Archive.h"

KORV_IMPLEMENT_SERIAL(CLedPicObj, CLedAreaObj, 0)

CLedPicObj::CLedPicObj()
{
    m_nTypeCode = AREA_PICTURE;
}

CLedPicObj::CLedPicObj(const QString& name) : CLedAreaObj(name, 64, 64)
{
    m_crDesign = 0x0C64C8;
    m_nTypeCode = AREA_PICTURE;
}

CLedPicObj::~CLedPicObj() = default;

void CLedPicObj::Serialize(CArchive& ar)
{
    CLedAreaObj::Serialize(ar);
    if (ar.IsLoading())
        m_nTypeCode = AREA_PICTURE;
    m_fileList.Serialize(ar);
}

void CLedPicObj::SetPreviewWindow(IAreaPreviewWindow* window)
{
    CLedAreaObj::SetPreviewWindow(window);
    m_fileList.SetPreviewWindow(window);
}
