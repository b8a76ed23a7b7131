/*
 * Takes a firmware image into memory in the constructor and later copies it into the payload,
 * after a four-byte length and before the checksum. Loading reports no error itself: a failed load
 * leaves the image empty, and BuildPayload turns that into a 0. For any code other than the update
 * command the payload carries no image.
 */
#include "comm/commands/LedUpdateFirewareCmdObj.h"

#include "comm/commands/LedFirmwareFile.h"
#include "comm/protocol/LedCommandCodes.h"

#include <cstring>

CLedUpdateFirewareCmdObj::CLedUpdateFirewareCmdObj(CLedScreenObj* screen, int code, int sendingTextId,
                                                   int okTextId, int failTextId, const QString& firmwarePath)
    : CLedCmdObj(screen, code, sendingTextId, okTextId, failTextId), m_strFirmwarePath(firmwarePath)
{
    // The path is kept but not read for the boot-loader command, which has no image to load.
    if (m_nCode != CMD_UPDATE_FIRMWARE)
        return;
    CLedFirmwareFile file;
    if (file.Load(firmwarePath, Link().cardSeries) == CLedFirmwareFile::Ok)
        m_image = file.Image(Link().cardSeries);
}

CLedUpdateFirewareCmdObj::CLedUpdateFirewareCmdObj(CLedScreenObj* screen, int code, int sendingTextId,
                                                   int okTextId, int failTextId,
                                                   const CLedFirmwareFile& firmware)
    : CLedCmdObj(screen, code, sendingTextId, okTextId, failTextId),
      m_image(firmware.Image(Link().cardSeries))
{}

int CLedUpdateFirewareCmdObj::BuildPayload()
{
    CLedCmdObj::BuildPayload();
    if (m_nCode != CMD_UPDATE_FIRMWARE) {
        // The boot-loader command carries no file.
        AppendChecksum();
        return 1;
    }
    const qint64 length = m_image.size();
    // Checked before the cast to 32 bits and before the buffer grows, so neither sees an empty or
    // oversized image.
    if (length <= 0 || length > CLedFirmwareFile::MaxImageBytes())
        return 0;
    m_pData1.PutU32(uint32_t(length));
    uint8_t* dst = m_pData1.Grow(length);
    if (!dst)
        return 0;
    std::memcpy(dst, m_image.constData(), size_t(length));
    AppendChecksum();
    // Also catches a failed write of the length or the checksum, whose results are not tested one
    // by one.
    return m_pData1.Failed() ? 0 : 1;
}
