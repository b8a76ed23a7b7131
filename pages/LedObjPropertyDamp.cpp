/*
 * Sets up the shared sensor page for humidity and adds nothing else.
 */
#include "pages/LedObjPropertyDamp.h"

CLedObjPropertyDamp::CLedObjPropertyDamp(QWidget* parent) : CLedObjPropertySensor(parent, Humidity)
{}
