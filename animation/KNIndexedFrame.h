#pragma once

#include <cstdint>
#include <vector>

// A frame reduced to palette indices: 2^bits palette entries of red, green, blue (zero past the used
// colours) and one index per pixel, rows top to bottom.
struct KNIndexedFrame
{
    int width = 0;
    int height = 0;
    int bits = 0;
    std::vector<uint8_t> palette;
    std::vector<uint8_t> indices;
};
