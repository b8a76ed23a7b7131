/*
 * A sensor page fixed to the temperature kind, adding nothing else.
 */
#include "pages/LedObjPropertyTemper.h"

CLedObjPropertyTemper::CLedObjPropertyTemper(QWidget* parent) : CLedObjPropertySensor(parent, Temperature)
{}
