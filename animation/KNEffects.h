#pragma once

#include "KNMaker.h"
#include <memory>

// One row of the effect table: the driver's range and step, and how to build the driver.
struct KNEffect
{
    int min;
    int max;
    int start;
    int step;
    std::unique_ptr<IKNMaker> (*create)(const KNAnimParam& param);
};

// The row of an effect id (1 to kKNEffectCount), or NULL.
const KNEffect* FindEffect(int id);
