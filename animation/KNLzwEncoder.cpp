#include "KNLzwEncoder.h"

#include <cstring>

namespace {

constexpr int kMaxBits = 12;
constexpr int kMaxCodes = 1 << kMaxBits;
constexpr int kHashBits = 13;
constexpr uint32_t kHashSize = 1u << kHashBits;
constexpr uint32_t kEmpty = 0xFFFFFFFFu;

// Packs codes into bytes and the bytes into sub-blocks.
class BitPacker
{
public:
    explicit BitPacker(std::vector<uint8_t>& out) : m_out(out) {}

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

inline uint32_t Slot(uint32_t key)
{
    return (key * 2654435761u) >> (32 - kHashBits);
}

} // namespace

void CKNLzwEncoder::Encode(const uint8_t* indices, size_t count, int codeSize, std::vector<uint8_t>& out)
{
    const uint32_t clearCode = 1u << codeSize;
    const uint32_t endCode = clearCode + 1;
    const uint8_t mask = uint8_t(clearCode - 1);
    BitPacker packer(out);
    int width = codeSize + 1;
    uint32_t next = clearCode + 2;

    // Each slot holds (prefix << 8 | byte) << 12 | code; (4095, byte) is never stored, so no entry
    // equals kEmpty.
    uint32_t table[kHashSize];
    std::memset(table, 0xFF, sizeof(table));

    // Writes a code, then widens the codes once the next code to assign no longer fits.
    const auto put = [&](uint32_t code) {
        packer.Put(code, width);
        if (next >= (1u << width) && width < kMaxBits)
            ++width;
    };

    put(clearCode);
    if (count > 0) {
        uint32_t prefix = indices[0] & mask;
        for (size_t i = 1; i < count; ++i) {
            const uint32_t k = indices[i] & mask;
            const uint32_t key = (prefix << 8) | k;
            uint32_t s = Slot(key);
            bool found = false;
            while (table[s] != kEmpty) {
                if ((table[s] >> 12) == key) {
                    prefix = table[s] & 0xFFF;
                    found = true;
                    break;
                }
                s = (s + 1) & (kHashSize - 1);
            }
            if (found)
                continue;
            put(prefix);
            if (next < uint32_t(kMaxCodes)) {
                table[s] = (key << 12) | next;
                ++next;
            } else {
                put(clearCode);
                std::memset(table, 0xFF, sizeof(table));
                width = codeSize + 1;
                next = clearCode + 2;
            }
            prefix = k;
        }
        put(prefix);
    }
    put(endCode);
    packer.Finish();
}
