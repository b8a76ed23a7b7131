#pragma once

#include "KNTypes.h"
#include <vector>

// What KNToBitmaps asks of an effect driver.
class IKNMaker
{
public:
    virtual ~IKNMaker() = default;
    // Renders every frame; returns the frame count.
    virtual int Make(int min, int max, int start, int step) = 0;
    // Hands the frames out; the caller owns their images. The last frame shows the first frame's
    // picture, with its delay, in an image of its own.
    virtual std::vector<KNFrame> GetFrames() = 0;
};
