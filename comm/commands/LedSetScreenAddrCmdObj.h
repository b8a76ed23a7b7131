#pragma once

#include "comm/transport/LedQueryPort.h"

#include <QByteArray>

class CLedCancelToken;

// Sets a classic card's address over a serial port: three bytes with mark parity. The
// port (and its lock) is held from construction to destruction.
class CLedSetScreenAddrCmdObj
{
public:
    CLedSetScreenAddrCmdObj(int portIndex, int baudIndex, int address,
                            const CLedCancelToken* token = nullptr);
    // 1 when the frame went out; 0 when the port is busy or did not open, or the write failed.
    int Execute();

private:
    CLedQueryPort m_port;
    QByteArray m_frame;
    const CLedCancelToken* m_pToken;
};
