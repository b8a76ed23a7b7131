/*
 * Frames are filled in at fixed byte offsets and closed with an XOR over all bytes before the
 * last, and a card's answer is reduced to a single int. The handshake counts as packet 0; the
 * packets after it carry the code PassCode gives for their pass, and an end packet is simply a
 * data packet without data. JudgeAnswer sorts a reply, and RefusalStatusCode translates a refused
 * handshake. Nothing is remembered between calls, so the caller keeps the pass and the sequence
 * number.
 */
#include "comm/protocol/LedPacketProtocol.h"

#include "comm/protocol/LedCommandCodes.h"
#include "comm/protocol/LedStatusCodes.h"
#include "comm/protocol/XorChecksum.h"

QByteArray CLedPacketProtocol::BuildHandshake(int address, int code, int colorType, int width, int height,
                                              int cardTypeCode)
{
    QByteArray p(kHandshakeLen, '\0');
    p[0] = char(address);
    p[1] = 0;
    p[2] = char(kHandshakeLen);
    p[3] = 0;
    p[4] = char(kHandshakeCode);
    p[5] = 0;
    p[6] = char(address);
    p[7] = char(kHandshakeCode);
    p[8] = char(code);
    p[9] = char(colorType + 1);
    // Sizes go low byte first: a width of 320 (0x140) gives 0x40, then 0x01.
    p[10] = char(width & 0xFF);
    p[11] = char((width >> 8) & 0xFF);
    p[12] = char(height & 0xFF);
    p[13] = char((height >> 8) & 0xFF);
    p[14] = char(cardTypeCode);
    p[15] = char(XorChecksum(reinterpret_cast<const uint8_t*>(p.constData()), 15));
    return p;
}

QByteArray CLedPacketProtocol::BuildDataPacket(int addressByte, int seq, int passCode, const uint8_t* data,
                                               int length)
{
    // 505 data bytes give a total of 512, so bytes 2 and 3 become 0x00 and 0x02; no data gives 7,
    // with the checksum in byte 6.
    const int total = length + kPacketOverhead;
    QByteArray p(total, '\0');
    p[0] = char(addressByte);
    p[1] = char(seq & 0xFF);
    p[2] = char(total & 0xFF);
    p[3] = char((total >> 8) & 0xFF);
    p[4] = char(passCode);
    p[5] = 0;
    if (length > 0)
        std::copy(data, data + length, reinterpret_cast<uint8_t*>(p.data()) + 6);
    p[total - 1] = char(XorChecksum(reinterpret_cast<const uint8_t*>(p.constData()), total - 1));
    return p;
}

QByteArray CLedPacketProtocol::BuildEndPacket(int addressByte, int seq, int passCode)
{
    return BuildDataPacket(addressByte, seq, passCode, nullptr, 0);
}

int CLedPacketProtocol::PassCode(int pass, int code)
{
    if (pass == 0)
        return code;
    return code == CMD_DATA ? CMD_DATA_PASS2 : CMD_DATA;
}

bool CLedPacketProtocol::AnswersLastPacket(int pass, int code)
{
    return pass != 0 || code == CMD_DATA || code == CMD_UPDATE_FIRMWARE || code == CMD_FONT_LIBRARY;
}

int CLedPacketProtocol::JudgeAnswer(const uint8_t* answer, int address, int seq)
{
    // No length is passed in, so the caller must have read at least seven bytes.
    const int status = answer[6];
    if (status == kAccepted)
        return 1;
    if (status == 0)
        return answer[0] == uint8_t(address) && answer[1] == uint8_t(seq) ? 1 : 0;
    return status;
}

int CLedPacketProtocol::RefusalStatusCode(int status, bool recognisesSize)
{
    switch (status) {
    case kRefusedModel: return LEDMSG_WRONG_MODEL;
    case kRefusedParam: return LEDMSG_PARA_MISMATCH;
    case kRefusedSize: return recognisesSize ? LEDMSG_SCREEN_TOO_LARGE : -1;
    default: return -1;
    }
}
