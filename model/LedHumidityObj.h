#pragma once

#include "model/LedSensorAreaObj.h"

// A humidity area (sensor model I or II, "%RH"). What it keeps and sends is the sensor area's.
class CLedHumidityObj : public CLedSensorAreaObj
{
    KORV_DECLARE_RUNTIME(CLedHumidityObj)
public:
    CLedHumidityObj(); // for loading
    explicit CLedHumidityObj(const QString& name);
    ~CLedHumidityObj() override;
};
