/*
 * Gives a synchronous query a serial port together with that port's lock. Open takes the lock
 * before it touches the device, and Close undoes both in reverse, also from the destructor and
 * after a failed open.
 */
#include "comm/transport/LedQueryPort.h"

#include "comm/transport/LedDeadline.h"
#include "comm/transport/LedPortLocks.h"

#include <QByteArray>
#include <cerrno>

CLedQueryPort::~CLedQueryPort()
{
    Close();
}

bool CLedQueryPort::Open(const QString& device, int baud, int parity, const CLedCancelToken* token)
{
    Close();
    m_nOpenError = 0;
    if (device.isEmpty()) {
        m_nOpenError = ENOENT;
        return false;
    }
    if (!CLedPortLocks::TryAcquire(device)) {
        m_nOpenError = EBUSY;
        return false;
    }
    m_device = device;
    // Set before the line opens, so that Close releases the lock if opening fails.
    m_bLocked = true;
    m_line = ISerialLine::Create();
    m_line->SetCancelToken(token);
    if (!m_line->Open(device, baud, parity, 8, 0, 0)) {
        m_nOpenError = m_line->OpenError() ? m_line->OpenError() : EIO;
        Close();
        return false;
    }
    m_line->DiscardInput();
    return true;
}

void CLedQueryPort::Close()
{
    if (m_line) {
        // The line closes before the lock is released, so the next holder does not find the device
        // still open.
        if (m_line->IsOpen())
            m_line->Close();
        m_line.reset();
    }
    if (m_bLocked) {
        CLedPortLocks::Release(m_device);
        m_bLocked = false;
    }
}

bool CLedQueryPort::Write(const QByteArray& bytes)
{
    if (!IsOpen())
        return false;
    return m_line->Write(reinterpret_cast<const uint8_t*>(bytes.constData()), int(bytes.size())) ==
           int(bytes.size());
}

int CLedQueryPort::ReadAnswer(uint8_t* buffer, int size, int firstMs, int quietMs)
{
    if (!IsOpen() || size <= 0)
        return 0;
    const CLedDeadline deadline(firstMs);
    int got = m_line->Read(buffer, 1, deadline.RemainingMs());
    if (got <= 0)
        return 0;
    while (got < size && !deadline.Expired()) {
        // The deadline covers the whole answer. With firstMs 500 and quietMs 50, a first byte
        // after 480 ms leaves at most 20 ms for the next.
        const int slice = std::min(quietMs, deadline.RemainingMs());
        const int n = m_line->Read(buffer + got, 1, slice);
        if (n <= 0)
            break;
        got += n;
    }
    return got;
}
