/*
 * A sensor page whose constructor hands the Noise kind to CLedObjPropertySensor.
 */
#include "pages/LedObjPropertyNoise.h"

CLedObjPropertyNoise::CLedObjPropertyNoise(QWidget* parent) : CLedObjPropertySensor(parent, Noise)
{}
