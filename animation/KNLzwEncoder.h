#pragma once

#include "KNExport.h"
#include <cstddef>
#include <cstdint>
#include <vector>

// The variable-length-code LZW of GIF89a. Codes start one bit wider than the minimum code size and
// widen (up to 12 bits) once the next code to assign no longer fits; the stream starts with a clear
// code, and a clear code follows as soon as all 4096 codes are assigned. Codes are packed least
// significant bit first into data sub-blocks of at most 255 bytes, ended by the block terminator.
// One encoder may compress many frames in turn; it keeps its code table between them.
class KN_INTERNAL CKNLzwEncoder
{
public:
    // Appends the image data for indices (each below 2^codeSize, codeSize 2 to 8) to out: the
    // sub-blocks and the terminator, not the minimum code size byte.
    void Encode(const uint8_t* indices, size_t count, int codeSize, std::vector<uint8_t>& out);

private:
    void ResetTable();

    // The code of (prefix << codeSize | index), 0 when there is none (no string gets code 0).
    std::vector<uint16_t> m_table;
    // The table entries set since the last reset.
    std::vector<uint32_t> m_used;
};
