#pragma once

#include "comm/commands/LedCmdObj.h"

// Firmware update (0xAB) with the firmware file, or the boot-loader command (0xAE,
// no file). A firmware file that is missing, unreadable, too short for its header or
// larger than the payload buffer is refused before anything is sent.
class CLedUpdateFirewareCmdObj : public CLedCmdObj
{
public:
    CLedUpdateFirewareCmdObj(CLedScreenObj* screen, int code, int sendingTextId, int okTextId, int failTextId,
                             const QString& firmwarePath)
        : CLedCmdObj(screen, code, sendingTextId, okTextId, failTextId), m_strFirmwarePath(firmwarePath)
    {}
    ~CLedUpdateFirewareCmdObj() override { StopThread(); }

    int BuildPayload() override;

    // Bytes at the start of a packet card's firmware file that are not sent.
    static constexpr int kPacketHeaderLen = 7;

    QString m_strFirmwarePath;
};
