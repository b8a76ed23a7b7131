/*
 * Sets up the common sensor property page for the Humidity kind.
 */
#include "editors/LedObjPropertyDamp.h"

CLedObjPropertyDamp::CLedObjPropertyDamp(QWidget* parent) : CLedObjPropertySensor(parent, Humidity)
{}
