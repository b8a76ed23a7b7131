#pragma once

#include "comm/transport/LedDymanicMedia.h"
#include "comm/transport/WSocket.h"

// The partial update over TCP to the screen's address and port: connects when made,
// sends 505-byte blocks (each followed by the socket's pause) and takes the byte 1 within
// the network answer time as the acknowledgement. Closes the connection when it goes.
class CLedDymanicNet : public CLedDymanicMedia
{
public:
    CLedDymanicNet(const CLedLink& link, const CLedCancelToken* token);
    ~CLedDymanicNet() override;

protected:
    bool IsOpen() const override { return m_socket.IsConnected(); }
    bool Reopen() override;
    bool Write(const uint8_t* data, int length) override;
    int ReadAnswer(uint8_t* answer) override;
    bool IsAck(uint8_t answer) const override;

private:
    CWSocket m_socket;
};
