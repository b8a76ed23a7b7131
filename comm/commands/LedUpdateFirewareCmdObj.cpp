#include "comm/commands/LedUpdateFirewareCmdObj.h"

#include "comm/protocol/LedCommandCodes.h"

#include <QFile>

int CLedUpdateFirewareCmdObj::BuildPayload()
{
    CLedCmdObj::BuildPayload();
    if (m_nCode != CMD_UPDATE_FIRMWARE) {
        // The boot-loader command carries no file.
        AppendChecksum();
        return 1;
    }
    QFile file(m_strFirmwarePath);
    if (m_strFirmwarePath.isEmpty() || !file.open(QIODevice::ReadOnly))
        return 0;
    const qint64 skip = Link().cardSeries != 0 ? kPacketHeaderLen : 0;
    const qint64 length = file.size() - skip;
    // Address, code, length and checksum take 7 bytes of the buffer.
    if (length <= 0 || length > CLedCardBuffer::kPayloadSize - 7 || !file.seek(skip))
        return 0;
    m_pData1.PutU32(uint32_t(length));
    uint8_t* dst = m_pData1.Grow(length);
    if (!dst || file.read(reinterpret_cast<char*>(dst), length) != length)
        return 0;
    AppendChecksum();
    return m_pData1.Failed() ? 0 : 1;
}
