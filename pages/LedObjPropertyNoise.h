#pragma once

#include "pages/LedObjPropertySensor.h"

// The page of a noise area.
class CLedObjPropertyNoise : public CLedObjPropertySensor
{
    Q_OBJECT
public:
    explicit CLedObjPropertyNoise(QWidget* parent = nullptr);
};
