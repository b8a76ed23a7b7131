/*
 * Binds the sensor area to the humidity type code and writer kind, for loading and for new areas.
 */
#include "model/LedHumidityObj.h"

KORV_IMPLEMENT_SERIAL(CLedHumidityObj, CLedSensorAreaObj, 0)

CLedHumidityObj::CLedHumidityObj() : CLedSensorAreaObj(AREA_HUMIDITY, CLedSensorCardWriter::Humidity)
{}

CLedHumidityObj::CLedHumidityObj(const QString& name)
    : CLedSensorAreaObj(name, AREA_HUMIDITY, CLedSensorCardWriter::Humidity)
{}

CLedHumidityObj::~CLedHumidityObj() = default;
