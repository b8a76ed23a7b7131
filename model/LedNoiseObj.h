#pragma once

#include "model/LedSensorAreaObj.h"

// A noise-level area ("dB"). What it keeps and sends is the sensor area's.
class CLedNoiseObj : public CLedSensorAreaObj
{
    KORV_DECLARE_RUNTIME(CLedNoiseObj)
public:
    CLedNoiseObj(); // for loading
    explicit CLedNoiseObj(const QString& name);
    ~CLedNoiseObj() override;
};
