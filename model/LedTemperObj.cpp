/*
 * Passes the temperature area type and writer kind to the sensor base in both constructors;
 * everything else is inherited.
 */
#include "model/LedTemperObj.h"

KORV_IMPLEMENT_SERIAL(CLedTemperObj, CLedSensorAreaObj, 0)

CLedTemperObj::CLedTemperObj() : CLedSensorAreaObj(AREA_TEMPERATURE, CLedSensorCardWriter::Temperature)
{}

CLedTemperObj::CLedTemperObj(const QString& name)
    : CLedSensorAreaObj(name, AREA_TEMPERATURE, CLedSensorCardWriter::Temperature)
{}

CLedTemperObj::~CLedTemperObj() = default;
