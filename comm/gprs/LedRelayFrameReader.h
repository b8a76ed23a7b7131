#pragma once

#include <QByteArray>
#include <cstdint>

// Cuts a byte stream into frames of our GPRS links (comm/gprs/LedRelayFrame.h). Bytes are
// appended as they arrive; Next gives whole frames in order. A head that does not fit its
// type marks the stream broken for good: the connection is to be dropped.
class CLedRelayFrameReader
{
public:
    void Append(const char* data, qsizetype length) { m_buffer.append(data, length); }
    void Append(const QByteArray& bytes) { m_buffer.append(bytes); }
    // 1 a frame was taken, 0 more bytes needed, -1 the stream is broken.
    int Next(uint8_t& type, QByteArray& body);
    bool Broken() const { return m_broken; }
    qsizetype Pending() const { return m_buffer.size() - m_pos; }

private:
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    bool m_broken = false;
};
