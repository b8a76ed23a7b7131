#pragma once

#include "pages/LedObjPropertySensor.h"

// The page of a temperature area.
class CLedObjPropertyTemper : public CLedObjPropertySensor
{
    Q_OBJECT
public:
    explicit CLedObjPropertyTemper(QWidget* parent = nullptr);
};
