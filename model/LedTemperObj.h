#pragma once

#include "model/LedSensorAreaObj.h"

// A temperature area (two channels, sensor model I or II, Celsius or Fahrenheit). What it keeps and sends is
// the sensor area's.
class CLedTemperObj : public CLedSensorAreaObj
{
    KORV_DECLARE_RUNTIME(CLedTemperObj)
public:
    CLedTemperObj(); // for loading
    explicit CLedTemperObj(const QString& name);
    ~CLedTemperObj() override;
};
