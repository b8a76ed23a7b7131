#pragma once

#include "Kinora.h"

// What KNToBitmaps asks of an effect driver.
class IKNMaker
{
public:
    virtual ~IKNMaker() = default;
    // Renders every frame; returns the frame count.
    virtual int Make(int min, int max, int start, int step) = 0;
    // Hands the frames out as an array the caller frees with KN_FreePtr; returns the frame count.
    virtual int GetFrames(tagKNFrame** frames) = 0;
};
