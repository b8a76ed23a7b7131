#pragma once

#include "comm/transport/SerialLine.h"

#include <QString>
#include <memory>

class CLedCancelToken;

// A serial port as the synchronous queries hold it: the port's lock is taken without
// waiting (a port busy with a transfer is skipped, never opened under it), then the port
// opens with 8 data bits, one stop bit and no flow control. Closing releases the lock.
class CLedQueryPort
{
public:
    CLedQueryPort() = default;
    ~CLedQueryPort();
    CLedQueryPort(const CLedQueryPort&) = delete;
    CLedQueryPort& operator=(const CLedQueryPort&) = delete;

    // False when the device is empty, its lock is held or it does not open.
    bool Open(const QString& device, int baud, int parity, const CLedCancelToken* token = nullptr);
    // Why the last Open failed: EBUSY (its lock is held or another program has it), EACCES
    // (no permission: the user is not in the port's group), another errno value, or 0.
    int OpenError() const { return m_nOpenError; }
    void Close();
    bool IsOpen() const { return m_line && m_line->IsOpen(); }

    bool Write(const QByteArray& bytes);
    // Reads an answer of up to `size` bytes: waits up to `firstMs` for its first byte, then
    // takes bytes until `size` came, `quietMs` pass without one, or `firstMs` is over in all.
    // Returns how many came.
    int ReadAnswer(uint8_t* buffer, int size, int firstMs, int quietMs);
    ISerialLine* Line() const { return m_line.get(); }

private:
    QString m_device;
    bool m_bLocked = false;
    int m_nOpenError = 0;
    std::unique_ptr<ISerialLine> m_line;
};
