#pragma once

#include "model/LedSensorAreaObj.h"

// The writer's parameters of a sensor area, for the preview and the tests that read them.
namespace SensorArea {

inline CLedSensorCardWriter::Params CardParams(const CLedSensorAreaObj& a, CLedSensorCardWriter::Kind kind,
                                               int align)
{
    return a.CardParams(kind, align);
}

} // namespace SensorArea
