/*
 * Binds the sensor area to the noise type code and writer kind; all behaviour is inherited.
 */
#include "model/LedNoiseObj.h"

KORV_IMPLEMENT_SERIAL(CLedNoiseObj, CLedSensorAreaObj, 0)

CLedNoiseObj::CLedNoiseObj() : CLedSensorAreaObj(AREA_NOISE, CLedSensorCardWriter::Noise)
{}

CLedNoiseObj::CLedNoiseObj(const QString& name)
    : CLedSensorAreaObj(name, AREA_NOISE, CLedSensorCardWriter::Noise)
{}

CLedNoiseObj::~CLedNoiseObj() = default;
