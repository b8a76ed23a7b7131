#pragma once

#include <cstdint>

// The only checksum of both card protocols: the XOR of all bytes, 0 for none.
uint8_t XorChecksum(const uint8_t* data, int length);
