/*
 * Compresses palette indices into GIF image data. Encode extends the current string while the
 * table knows it, then hands its code to a BitPacker, which fills bytes and length-prefixed
 * sub-blocks. The table is kept between calls, so each Encode ends by emptying it through
 * ResetTable.
 */
#include "KNLzwEncoder.h"

namespace {

constexpr int kMaxBits = 12;
constexpr uint32_t kMaxCodes = 1u << kMaxBits;

// Packs codes into bytes and the bytes into sub-blocks.
class BitPacker
{
public:
    explicit BitPacker(std::vector<uint8_t>& out) : m_out(out) {}

    // Fewer than 8 bits stay in m_acc between calls, so a code of up to 12 bits always fits. Codes
    // 4 and 1 at width 3 give 4 | 1 << 3 = 12, with 6 bits waiting.
    void Put(uint32_t code, int width)
    {
        m_acc |= uint64_t(code) << m_bits;
        m_bits += width;
        while (m_bits >= 8) {
            m_block[m_fill++] = uint8_t(m_acc);
            m_acc >>= 8;
            m_bits -= 8;
            if (m_fill == 255)
                FlushBlock();
        }
    }

    // Writes the last partial byte and block, then the block terminator.
    void Finish()
    {
        if (m_bits > 0) {
            m_block[m_fill++] = uint8_t(m_acc);
            m_acc = 0;
            m_bits = 0;
            if (m_fill == 255)
                FlushBlock();
        }
        if (m_fill > 0)
            FlushBlock();
        m_out.push_back(0);
    }

private:
    void FlushBlock()
    {
        m_out.push_back(uint8_t(m_fill));
        m_out.insert(m_out.end(), m_block, m_block + m_fill);
        m_fill = 0;
    }

    std::vector<uint8_t>& m_out;
    uint64_t m_acc = 0;
    int m_bits = 0;
    int m_fill = 0;
    uint8_t m_block[255];
};

} // namespace

// Zeroes just the entries listed in m_used; clearing the whole table would touch 4096 << 8 =
// 1048576 entries at codeSize 8.
void CKNLzwEncoder::ResetTable()
{
    for (uint32_t key : m_used)
        m_table[key] = 0;
    m_used.clear();
}

void CKNLzwEncoder::Encode(const uint8_t* indices, size_t count, int codeSize, std::vector<uint8_t>& out)
{
    const uint32_t clearCode = 1u << codeSize;
    const uint32_t endCode = clearCode + 1;
    const uint32_t mask = clearCode - 1;
    const size_t tableSize = size_t(kMaxCodes) << codeSize;
    if (m_table.size() < tableSize)
        m_table.resize(tableSize, 0);
    m_used.reserve(kMaxCodes);

    BitPacker packer(out);
    int width = codeSize + 1;
    uint32_t next = clearCode + 2;
    uint32_t limit = 1u << width;

    // Writes a code, then widens the codes once the next code to assign no longer fits.
    const auto put = [&](uint32_t code) {
        packer.Put(code, width);
        // This runs before the caller assigns the new string's code, which keeps the widening in
        // step with a decoder. With codeSize 2 the first two strings lead to codes 6 and 7; the
        // third still goes out in 3 bits, then width becomes 4.
        if (next >= limit && width < kMaxBits) {
            ++width;
            limit <<= 1;
        }
    };

    put(clearCode);
    if (count > 0) {
        uint32_t prefix = indices[0] & mask;
        uint16_t* table = m_table.data();
        for (size_t i = 1; i < count; ++i) {
            const uint32_t k = indices[i] & mask;
            const uint32_t key = (prefix << codeSize) | k;
            if (const uint16_t code = table[key]) {
                prefix = code;
                continue;
            }
            put(prefix);
            if (next < kMaxCodes) {
                table[key] = uint16_t(next++);
                m_used.push_back(key);
            } else {
                // The clear code still goes out at the old width; the width and the table start
                // over only after it.
                put(clearCode);
                ResetTable();
                width = codeSize + 1;
                limit = 1u << width;
                next = clearCode + 2;
            }
            // The index that broke the match starts the next string, also after a clear.
            prefix = k;
        }
        put(prefix);
    }
    put(endCode);
    packer.Finish();
    ResetTable();
}
