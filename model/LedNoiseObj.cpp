#include "model/LedNoiseObj.h"

#include "model/ArchiveFields.h"
#include "model/ModelGlobals.h"
#include "model/PropertyGrid.h"
#include "model/SensorAreaSupport.h"

KORV_IMPLEMENT_SERIAL(CLedNoiseObj, CLedAreaObj, 0)

CLedNoiseObj::CLedNoiseObj()
{
    m_nTypeCode = AREA_NOISE;
}

CLedNoiseObj::CLedNoiseObj(const QString& name)
    : CLedAreaObj(name, 64, 16), m_lfValue(DefaultTextFont()), m_lfFixedText(DefaultTextFont())
{
    m_crDesign = 0x0000FF;
    m_nTypeCode = AREA_NOISE;
}

CLedNoiseObj::~CLedNoiseObj() = default;

void CLedNoiseObj::Serialize(CArchive& ar)
{
    CLedAreaObj::Serialize(ar);
    SerializeInts(ar, {&m_bMultiLine, &m_nUnit});
    SerializeLogFont(ar, m_lfValue);
    SerializeInts(ar, {&m_nValueColor, &m_bFixedText});
    SerializeString(ar, m_strFixedText);
    SerializeInts(ar, {&m_nFixedTextColor});
    SerializeLogFont(ar, m_lfFixedText);
    m_rcFixedText.Serialize(ar);
    m_rcValue.Serialize(ar);
    if (ar.IsLoading())
        m_nTypeCode = AREA_NOISE;
}

void CLedNoiseObj::BuildCardData(CLedCardBuffer& buffer, int colorMode, int colorSwap, int align)
{
    SensorArea::BuildCardData(*this, CLedSensorCardWriter::Noise, buffer, colorMode, colorSwap, align);
}

void CLedNoiseObj::UpdatePartRects()
{
    SensorArea::UpdatePartRects(*this, CLedSensorCardWriter::Noise);
}

void CLedNoiseObj::FillPropertyGrid(CPropertyGrid* grid)
{
    SensorArea::FillPropertyGrid(*this, CLedSensorCardWriter::Noise, grid);
}

int CLedNoiseObj::OnPropertyValueChanged(CPropertyGridItem* item)
{
    return SensorArea::OnPropertyValueChanged(*this, CLedSensorCardWriter::Noise, item);
}
