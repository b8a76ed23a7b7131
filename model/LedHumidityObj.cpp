#include "model/LedHumidityObj.h"

#include "model/ArchiveFields.h"
#include "model/ModelGlobals.h"
#include "model/PropertyGrid.h"
#include "model/SensorAreaSupport.h"

KORV_IMPLEMENT_SERIAL(CLedHumidityObj, CLedAreaObj, 0)

CLedHumidityObj::CLedHumidityObj()
{
    m_nTypeCode = AREA_HUMIDITY;
}

CLedHumidityObj::CLedHumidityObj(const QString& name)
    : CLedAreaObj(name, 64, 16), m_lfValue(DefaultTextFont()), m_lfFixedText(DefaultTextFont())
{
    m_crDesign = 0x0000FF;
    m_nTypeCode = AREA_HUMIDITY;
}

CLedHumidityObj::~CLedHumidityObj() = default;

void CLedHumidityObj::Serialize(CArchive& ar)
{
    CLedAreaObj::Serialize(ar);
    SerializeInts(ar, {&m_bMultiLine, &m_nSensorModel, &m_nUnit});
    SerializeLogFont(ar, m_lfValue);
    SerializeInts(ar, {&m_nValueColor, &m_bFixedText});
    SerializeString(ar, m_strFixedText);
    SerializeInts(ar, {&m_nFixedTextColor});
    SerializeLogFont(ar, m_lfFixedText);
    m_rcFixedText.Serialize(ar);
    m_rcValue.Serialize(ar);
    if (ar.IsLoading())
        m_nTypeCode = AREA_HUMIDITY;
}

void CLedHumidityObj::BuildCardData(CLedCardBuffer& buffer, int colorMode, int colorSwap, int align)
{
    SensorArea::BuildCardData(*this, CLedSensorCardWriter::Humidity, buffer, colorMode, colorSwap, align);
}

void CLedHumidityObj::UpdatePartRects()
{
    SensorArea::UpdatePartRects(*this, CLedSensorCardWriter::Humidity);
}

void CLedHumidityObj::FillPropertyGrid(CPropertyGrid* grid)
{
    SensorArea::FillPropertyGrid(*this, CLedSensorCardWriter::Humidity, grid);
}

int CLedHumidityObj::OnPropertyValueChanged(CPropertyGridItem* item)
{
    return SensorArea::OnPropertyValueChanged(*this, CLedSensorCardWriter::Humidity, item);
}
