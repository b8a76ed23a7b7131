#pragma once

#include "comm/commands/LedCmdObj.h"

// Locks (m_bLock set) or unlocks the program at a 0-based position of the screen's list.
class CLedLockProgramCmdObj : public CLedCmdObj
{
public:
    CLedLockProgramCmdObj(CLedScreenObj* screen, int programIndex, int lock, int code, int sendingTextId,
                          int okTextId, int failTextId)
        : CLedCmdObj(screen, code, sendingTextId, okTextId, failTextId), m_bLock(lock),
          m_nProgramIndex(uint8_t(programIndex))
    {}
    ~CLedLockProgramCmdObj() override { StopThread(); }

    int BuildPayload() override;

    int m_bLock;
    uint8_t m_nProgramIndex;
};
