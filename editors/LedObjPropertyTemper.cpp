/*
 * Sets up the common sensor property page for the Temperature kind.
 */
#include "editors/LedObjPropertyTemper.h"

CLedObjPropertyTemper::CLedObjPropertyTemper(QWidget* parent) : CLedObjPropertySensor(parent, Temperature)
{}
