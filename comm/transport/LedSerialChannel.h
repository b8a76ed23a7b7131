#pragma once

#include "comm/transport/SerialLine.h"

#include <QString>
#include <memory>

class CLedCancelToken;
class ILedSendSink;
struct CLedLink;

// The serial port of a command's link, as the serial transports hold it: the port's
// lock is taken before the port opens and released after it closes (also when it did
// not open). The link's port index picks the device from CLedSerialPortList.
class CLedSerialChannel
{
public:
    CLedSerialChannel() = default;
    ~CLedSerialChannel();
    CLedSerialChannel(const CLedSerialChannel&) = delete;
    CLedSerialChannel& operator=(const CLedSerialChannel&) = delete;

    // Shows the waiting text, waits for the port's lock, then opens the port with 8 data
    // bits, one stop bit, no flow control and the parity given. A port that does not
    // open (no such index, missing, busy) reports LEDMSG_PORT_OPEN_FAILED. False when not
    // open, including when the command was stopped while it waited.
    bool Open(const CLedLink& link, const CLedCancelToken* token, ILedSendSink& sink, int parity);
    void Close();
    bool IsOpen() const { return m_line && m_line->IsOpen(); }
    ISerialLine* Line() const { return m_line.get(); }
    int Baud() const { return m_nBaud; }

private:
    QString m_device;
    bool m_bLocked = false;
    int m_nBaud = 9600;
    std::unique_ptr<ISerialLine> m_line;
};
