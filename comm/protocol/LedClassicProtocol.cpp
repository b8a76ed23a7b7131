/*
 * Fills the 12-byte classic header and picks the colour byte and the serial parities by card
 * model. The dynamic area protocol builds its own header on BuildHeader.
 */
#include "comm/protocol/LedClassicProtocol.h"

#include "comm/transport/SerialLine.h"

QByteArray CLedClassicProtocol::BuildHeader(int address, int code, int colourByte, int width, int height,
                                            int cardTypeCode)
{
    // Zero-filled, so bytes 9 to 11 stay zero unless a caller sets them afterwards.
    QByteArray h(kHeaderLen, '\0');
    h[0] = char(address);
    h[1] = char(address);
    h[2] = char(code);
    h[3] = char(colourByte);
    // A width of 320 is 0x0140 and becomes 40 01.
    h[4] = char(width & 0xFF);
    h[5] = char((width >> 8) & 0xFF);
    h[6] = char(height & 0xFF);
    h[7] = char((height >> 8) & 0xFF);
    h[8] = char(cardTypeCode);
    return h;
}

int CLedClassicProtocol::ColourByte(int cardModel, int colorType)
{
    return cardModel == 4 ? 2 : colorType + 1;
}

int CLedClassicProtocol::AddressParity(int cardModel)
{
    return cardModel == 12 || cardModel == 13 ? ISerialLine::ParityNone : ISerialLine::ParityMark;
}

int CLedClassicProtocol::DataParity(int cardModel)
{
    return cardModel == 12 || cardModel == 13 ? ISerialLine::ParityNone : ISerialLine::ParitySpace;
}
