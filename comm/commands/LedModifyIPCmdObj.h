#pragma once

#include "comm/commands/LedCmdObj.h"

// Sets the card's IP address and port.
class CLedModifyIPCmdObj : public CLedCmdObj
{
public:
    CLedModifyIPCmdObj(CLedScreenObj* screen, int code, int ip0, int ip1, int ip2, int ip3, int port,
                       int sendingTextId, int okTextId, int failTextId)
        : CLedCmdObj(screen, code, sendingTextId, okTextId, failTextId),
          m_nIpPort(port), m_abIp{uint8_t(ip0), uint8_t(ip1), uint8_t(ip2), uint8_t(ip3)}
    {}
    ~CLedModifyIPCmdObj() override { StopThread(); }

    // The eight bytes alone: address, port (little-endian), 0, 0.
    int BuildPayload() override;

    int m_nIpPort;
    uint8_t m_abIp[4];
};
