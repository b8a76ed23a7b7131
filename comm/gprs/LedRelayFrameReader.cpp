/*
 * Cuts one frame from the buffer per call, with m_pos marking where the unread bytes begin.
 * Callers repeat Next until it stops returning 1, as one Append may bring several frames.
 */
#include "comm/gprs/LedRelayFrameReader.h"

#include "comm/gprs/LedRelayFrame.h"

int CLedRelayFrameReader::Next(uint8_t& type, QByteArray& body)
{
    if (m_broken)
        return -1;
    const qsizetype left = m_buffer.size() - m_pos;
    if (left < CLedRelayFrame::kHeadSize) {
        if (m_pos > 0 && left == 0) {
            m_buffer.clear();
            m_pos = 0;
        }
        return 0;
    }
    const auto* p = reinterpret_cast<const uint8_t*>(m_buffer.constData() + m_pos);
    const int length = p[2] | (p[3] << 8);
    // The head is judged before its body arrives, so an impossible length is never waited for.
    if (p[1] != 0 || !CLedRelayFrame::BodyFits(p[0], length)) {
        m_broken = true;
        m_buffer.clear();
        m_pos = 0;
        return -1;
    }
    // m_pos has not moved, so the next call reads the same head again.
    if (left < CLedRelayFrame::kHeadSize + length)
        return 0;
    type = p[0];
    body = m_buffer.mid(m_pos + CLedRelayFrame::kHeadSize, length);
    m_pos += CLedRelayFrame::kHeadSize + length;
    // Keep the buffer from growing: drop what was read once it is a good share of it.
    if (m_pos == m_buffer.size()) {
        m_buffer.clear();
        m_pos = 0;
    } else if (m_pos > 65536) {
        m_buffer.remove(0, m_pos);
        m_pos = 0;
    }
    return 1;
}
