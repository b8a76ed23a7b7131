/*
 * Builds the header and the data buffer of a partial update, both carrying the same command code
 * and area index. The header reuses the classic layout; the data goes into the caller's
 * CLedCardBuffer, which also records a failure.
 */
#include "comm/protocol/LedDynamicAreaProtocol.h"

#include "carddata/LedCardBuffer.h"
#include "comm/protocol/LedClassicProtocol.h"
#include "comm/protocol/LedCommandCodes.h"
#include "comm/protocol/XorChecksum.h"

QByteArray CLedDynamicAreaProtocol::BuildHeader(int address, int colorType, int width, int height,
                                                int cardTypeCode, int areaIndex)
{
    QByteArray h = CLedClassicProtocol::BuildHeader(address, CMD_DYNAMIC_AREA, colorType + 1, width, height,
                                                    cardTypeCode);
    h[9] = char(areaIndex);
    return h;
}

bool CLedDynamicAreaProtocol::CheckAreaIndex(CLedCardBuffer& buffer, int areaIndex)
{
    // An index of 256 would be cut to 0 in its byte and name another area.
    if (areaIndex >= 0 && areaIndex <= 0xFF)
        return true;
    buffer.Fail(CLedCardBuffer::kStatusTooManyFrames);
    return false;
}

bool CLedDynamicAreaProtocol::BuildData(CLedCardBuffer& buffer, int address, int areaIndex,
                                        const QByteArray& area)
{
    if (!CheckAreaIndex(buffer, areaIndex))
        return false;
    buffer.PutU8(address);
    buffer.PutU8(CMD_DYNAMIC_AREA);
    buffer.PutU8(areaIndex);
    buffer.PutBytes(area.constData(), area.size());
    // One test covers all the appends above, whose own results are not looked at.
    if (buffer.Failed())
        return false;
    const QByteArray& d = buffer.Data();
    // The XOR runs from the buffer's first byte, so the buffer has to be empty when BuildData is
    // called.
    return buffer.PutU8(XorChecksum(reinterpret_cast<const uint8_t*>(d.constData()), int(d.size())));
}
