#include "comm/protocol/XorChecksum.h"

#include <cstring>

uint8_t XorChecksum(const uint8_t* data, int length)
{
    // Eight bytes at a time, then the word folded to one byte; the tail byte by byte.
    uint64_t word = 0;
    int i = 0;
    for (; i + 8 <= length; i += 8) {
        uint64_t v;
        std::memcpy(&v, data + i, sizeof v);
        word ^= v;
    }
    word ^= word >> 32;
    word ^= word >> 16;
    word ^= word >> 8;
    uint8_t x = uint8_t(word);
    for (; i < length; ++i)
        x ^= data[i];
    return x;
}
