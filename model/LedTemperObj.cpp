#include "model/LedTemperObj.h"

#include "model/ArchiveFields.h"
#include "model/ModelGlobals.h"
#include "model/PropertyGrid.h"
#include "model/SensorAreaSupport.h"

KORV_IMPLEMENT_SERIAL(CLedTemperObj, CLedAreaObj, 0)

CLedTemperObj::CLedTemperObj()
{
    m_nTypeCode = AREA_TEMPERATURE;
}

CLedTemperObj::CLedTemperObj(const QString& name)
    : CLedAreaObj(name, 64, 16), m_lfValue(DefaultTextFont()), m_lfFixedText(DefaultTextFont())
{
    m_crDesign = 0x0000FF;
    m_nTypeCode = AREA_TEMPERATURE;
}

CLedTemperObj::~CLedTemperObj() = default;

void CLedTemperObj::Serialize(CArchive& ar)
{
    CLedAreaObj::Serialize(ar);
    SerializeInts(ar, {&m_nChannel, &m_bMultiLine, &m_nSensorModel, &m_nUnit});
    SerializeLogFont(ar, m_lfValue);
    SerializeInts(ar, {&m_nValueColor, &m_bFixedText});
    SerializeString(ar, m_strFixedText);
    SerializeInts(ar, {&m_nFixedTextColor});
    SerializeLogFont(ar, m_lfFixedText);
    m_rcFixedText.Serialize(ar);
    m_rcValue.Serialize(ar);
    if (ar.IsLoading())
        m_nTypeCode = AREA_TEMPERATURE;
}

void CLedTemperObj::BuildCardData(CLedCardBuffer& buffer, int colorMode, int colorSwap, int align)
{
    SensorArea::BuildCardData(*this, CLedSensorCardWriter::Temperature, buffer, colorMode, colorSwap, align);
}

void CLedTemperObj::UpdatePartRects()
{
    SensorArea::UpdatePartRects(*this, CLedSensorCardWriter::Temperature);
}

void CLedTemperObj::FillPropertyGrid(CPropertyGrid* grid)
{
    SensorArea::FillPropertyGrid(*this, CLedSensorCardWriter::Temperature, grid);
}

int CLedTemperObj::OnPropertyValueChanged(CPropertyGridItem* item)
{
    return SensorArea::OnPropertyValueChanged(*this, CLedSensorCardWriter::Temperature, item);
}
