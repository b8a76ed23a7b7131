#include "comm/protocol/XorChecksum.h"

uint8_t XorChecksum(const uint8_t* data, int length)
{
    uint8_t x = 0;
    for (int i = 0; i < length; ++i)
        x ^= data[i];
    return x;
}
