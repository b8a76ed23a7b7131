#pragma once

#include "comm/transport/LedQueryPort.h"

class CLedCancelToken;

// Reads a classic card's address over a serial port: the byte F4 out, one byte back.
// The port (and its lock) is held from construction to destruction.
class CLedGetScreenAddrCmdObj
{
public:
    CLedGetScreenAddrCmdObj(int portIndex, int baudIndex, int fallback,
                            const CLedCancelToken* token = nullptr);
    // The byte the card sent back (address + 1), or the fallback when none came; a byte
    // that came becomes the new fallback.
    int Execute();

private:
    CLedQueryPort m_port;
    int m_nFallback;
};
