#pragma once

#include "pages/LedObjPropertySensor.h"

// The page of a humidity area.
class CLedObjPropertyDamp : public CLedObjPropertySensor
{
    Q_OBJECT
public:
    explicit CLedObjPropertyDamp(QWidget* parent = nullptr);
};
