/*
 * Collects card data by appending, and remembers the first reason the compile had to stop. Every
 * append goes through Grow, which checks the failed state, the limit and, for large writes, the
 * stop request; after a failure appends change nothing until Clear. The Patch methods overwrite
 * bytes appended earlier and do not look at the failed state.
 */
#include "carddata/LedCardBuffer.h"

#include <algorithm>
#include <cstring>

CLedCardBuffer::CLedCardBuffer(qsizetype limit) : m_limit(std::clamp<qsizetype>(limit, 0, kPayloadSize))
{}

void CLedCardBuffer::SetLimit(qsizetype limit)
{
    m_limit = std::clamp<qsizetype>(limit, 0, kPayloadSize);
}

void CLedCardBuffer::Clear()
{
    // The limit and the stop check survive, so they still hold for whatever is written next.
    m_data.clear();
    m_failed = false;
    m_status = 0;
    m_statusText.clear();
    m_warnings.clear();
}

bool CLedCardBuffer::CheckCancel()
{
    if (!m_failed && m_cancel && m_cancel())
        Fail(kStatusCancelled);
    return m_failed;
}

uint8_t* CLedCardBuffer::Grow(qsizetype size)
{
    constexpr qsizetype kLargeWrite = 4096;
    if (m_failed || size < 0 || (size >= kLargeWrite && CheckCancel()))
        return nullptr;
    // Compared by subtraction, so a huge size cannot overflow a sum: at limit 100 with 98 bytes
    // held, 2 fit and 3 fail.
    if (size > m_limit - m_data.size()) {
        Fail(kStatusDataTooLarge);
        return nullptr;
    }
    const qsizetype at = m_data.size();
    // Growing in big steps keeps small appends from copying the data each time: capacity 10000
    // becomes 24096 if the limit allows.
    if (m_data.capacity() < at + size)
        m_data.reserve(
            std::max<qsizetype>(at + size, std::min<qsizetype>(m_limit, 2 * m_data.capacity() + 4096)));
    m_data.resize(at + size, '\0');
    // Valid only until the next append, which may move the data.
    return reinterpret_cast<uint8_t*>(m_data.data()) + at;
}

bool CLedCardBuffer::PutU8(int v)
{
    uint8_t* p = Grow(1);
    if (!p)
        return false;
    p[0] = uint8_t(v);
    return true;
}

bool CLedCardBuffer::PutU16(int v)
{
    uint8_t* p = Grow(2);
    if (!p)
        return false;
    p[0] = uint8_t(v);
    p[1] = uint8_t(unsigned(v) >> 8);
    return true;
}

bool CLedCardBuffer::PutU32(uint32_t v)
{
    uint8_t* p = Grow(4);
    if (!p)
        return false;
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
    return true;
}

bool CLedCardBuffer::PutBytes(const void* data, qsizetype size)
{
    uint8_t* p = Grow(size);
    if (!p)
        return false;
    if (size > 0)
        std::memcpy(p, data, size_t(size));
    return true;
}

void CLedCardBuffer::PatchU8(qsizetype pos, int v)
{
    if (pos < 0 || pos + 1 > m_data.size())
        return;
    m_data[pos] = char(uint8_t(v));
}

void CLedCardBuffer::PatchU16(qsizetype pos, int v)
{
    if (pos < 0 || pos + 2 > m_data.size())
        return;
    m_data[pos] = char(uint8_t(v));
    m_data[pos + 1] = char(uint8_t(unsigned(v) >> 8));
}

void CLedCardBuffer::PatchU32(qsizetype pos, uint32_t v)
{
    // A value that would run past the end is dropped whole: with 10 bytes held, position 6 is the
    // last accepted.
    if (pos < 0 || pos + 4 > m_data.size())
        return;
    for (int i = 0; i < 4; ++i)
        m_data[pos + i] = char(uint8_t(v >> (8 * i)));
}

void CLedCardBuffer::Fail(int status, const QString& text)
{
    if (m_failed)
        return;
    m_failed = true;
    m_status = status;
    m_statusText = text;
}
