#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class CLedCancelToken;

// A serial line as the transports use it. CLedSerialPort is the real one; tests put
// in their own (for example one that records the parity of every byte written).
class ISerialLine
{
public:
    // Parity as the serial arguments number it.
    enum Parity
    {
        ParityNone = 0,
        ParityOdd = 1,
        ParityEven = 2,
        ParityMark = 3,
        ParitySpace = 4
    };

    virtual ~ISerialLine() = default;

    // Opens the device for this process alone: raw 8-bit bytes, the given rate,
    // parity, data bits (5-8), stop bits (0 one, 1 one and a half, 2 two) and flow
    // control (0 none, 1-4 hardware handshake, 5 XON/XOFF). False when the device
    // does not exist, is busy or refuses the settings.
    virtual bool Open(const QString& device, int baud, int parity, int dataBits, int stopBits, int flow) = 0;
    // Why the last Open failed: an errno value (EACCES: no permission, EBUSY: in use), 0 when
    // it did not fail or the line cannot tell.
    virtual int OpenError() const { return 0; }
    virtual bool IsOpen() const = 0;
    // Discards what is still queued and closes the device.
    virtual void Close() = 0;
    // Waits until every byte written so far has left the line, then switches the parity.
    virtual bool SetParity(int parity) = 0;
    // Writes all bytes; returns how many were written (fewer on an error or a stop request).
    virtual int Write(const uint8_t* data, int count) = 0;
    // Reads until `count` bytes came or `timeoutMs` passed; returns how many came.
    virtual int Read(uint8_t* buffer, int count, int timeoutMs) = 0;
    // Throws away bytes that arrived and were not read yet.
    virtual void DiscardInput() = 0;
    // Blocked writes and reads end early once this token is cancelled (null: never).
    virtual void SetCancelToken(const CLedCancelToken* token) = 0;

    // A new line of the kind in use: CLedSerialPort unless a factory was set.
    static std::unique_ptr<ISerialLine> Create();
    // Replaces the kind of line that Create makes; an empty function restores CLedSerialPort.
    static void SetFactory(std::function<std::unique_ptr<ISerialLine>()> factory);
};
