#pragma once

#include "comm/transport/LedDymanicMedia.h"
#include "comm/transport/SerialLine.h"

#include <QString>
#include <memory>

// The partial update on the screen's serial port: takes the port's lock (waiting ends on
// a stop request), opens the port without parity (models 12 and 13 use none), sends
// 505-byte blocks and takes the card's address as the acknowledgement, within the
// classic answer time. Closes the port and releases the lock when it goes.
class CLedDymanicCom : public CLedDymanicMedia
{
public:
    CLedDymanicCom(const CLedLink& link, const CLedCancelToken* token);
    ~CLedDymanicCom() override;

protected:
    bool IsOpen() const override { return m_line && m_line->IsOpen(); }
    bool Write(const uint8_t* data, int length) override;
    int ReadAnswer(uint8_t* answer) override;
    bool IsAck(uint8_t answer) const override;
    void DrainInput() override;

private:
    QString m_device;
    bool m_bLocked = false;
    std::unique_ptr<ISerialLine> m_line;
};
