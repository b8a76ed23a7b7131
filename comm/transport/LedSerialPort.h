#pragma once

#include "comm/transport/SerialLine.h"

// A serial port on a termios device (/dev/ttyS*, /dev/ttyUSB*, a pseudo-terminal...).
// Opened exclusively, raw, with every parity including mark and space and any rate;
// reads and writes poll with deadlines and wake on the command's stop request.
class CLedSerialPort : public ISerialLine
{
public:
    CLedSerialPort() = default;
    ~CLedSerialPort() override;
    CLedSerialPort(const CLedSerialPort&) = delete;
    CLedSerialPort& operator=(const CLedSerialPort&) = delete;

    bool Open(const QString& device, int baud, int parity, int dataBits, int stopBits, int flow) override;
    int OpenError() const override { return m_nOpenError; }
    bool IsOpen() const override { return m_fd >= 0; }
    void Close() override;
    bool SetParity(int parity) override;
    int Write(const uint8_t* data, int count) override;
    int Read(uint8_t* buffer, int count, int timeoutMs) override;
    void DiscardInput() override;
    void SetCancelToken(const CLedCancelToken* token) override { m_token = token; }

    // Reads with the time-outs of SetTimeouts: up to `ms` per byte and once more.
    int Read(uint8_t* buffer, int count);
    // The read time-out, in milliseconds (the timing table's default when opened).
    void SetTimeouts(int ms);
    // Queue sizes are the kernel's on Linux; kept so that callers read as they do elsewhere.
    void SetupBuffers(int inputSize, int outputSize);

private:
    int m_fd = -1;
    int m_nOpenError = 0;
    int m_baud = 9600;
    int m_timeoutMs = 5000;
    const CLedCancelToken* m_token = nullptr;
};
