#pragma once

#include "comm/commands/LedCmdObj.h"

class CLedFirmwareFile;

// Firmware update (0xAB) with the firmware image, or the boot-loader command (0xAE, no
// image). The image is taken when the command is made, on the creator's thread: from a
// firmware file already read and checked, or read from the path then. The worker never
// reads the file, so what was checked is what is sent. A firmware file that is missing,
// unreadable, empty or larger than the payload buffer is refused before anything is sent.
class CLedUpdateFirewareCmdObj : public CLedCmdObj
{
public:
    CLedUpdateFirewareCmdObj(CLedScreenObj* screen, int code, int sendingTextId, int okTextId, int failTextId,
                             const QString& firmwarePath);
    CLedUpdateFirewareCmdObj(CLedScreenObj* screen, int code, int sendingTextId, int okTextId, int failTextId,
                             const CLedFirmwareFile& firmware);
    ~CLedUpdateFirewareCmdObj() override { StopThread(); }

    int BuildPayload() override;

    // Bytes at the start of a packet card's firmware file that are not sent.
    static constexpr int kPacketHeaderLen = 7;

    QString m_strFirmwarePath;

private:
    QByteArray m_image; // what the update sends; empty: refused
};
