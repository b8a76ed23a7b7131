#pragma once

#include "comm/commands/LedCmdObj.h"

// Sets the card's MAC address (code 0x25 on packet cards, 0xF2 on classic cards).
class CLedSetMACCmdObj : public CLedCmdObj
{
public:
    CLedSetMACCmdObj(CLedScreenObj* screen, int code, int sendingTextId, int okTextId, int failTextId,
                     const uint8_t mac[6]);
    ~CLedSetMACCmdObj() override { StopThread(); }

    int BuildPayload() override;

    uint8_t m_abMac[6];
    int m_nSeries; // the screen's card series when the command was made
};
