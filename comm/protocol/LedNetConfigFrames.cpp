/*
 * Assembles the configuration packets for packet cards and classic cards and judges the packet
 * card's answer. Each builder appends its fields in wire order through the small Put helpers and
 * then the checksum, so the order of the calls is the frame layout.
 */
#include "comm/protocol/LedNetConfigFrames.h"

#include "comm/protocol/LedCommandCodes.h"
#include "comm/protocol/XorChecksum.h"

namespace {

void PutAddress(QByteArray& f, const LedIpv4& a)
{
    for (uint8_t b : a)
        f.append(char(b));
}

void PutU16(QByteArray& f, int v)
{
    f.append(char(v & 0xFF));
    f.append(char((v >> 8) & 0xFF));
}

void PutChecksum(QByteArray& f)
{
    // Covers everything appended so far, so it must follow the last covered field; the classic
    // frames add their AA after it.
    f.append(char(XorChecksum(reinterpret_cast<const uint8_t*>(f.constData()), int(f.size()))));
}

QByteArray ClassicPrefix(int mode)
{
    const char prefix[8] = {1, 1, 2, 2, 3, 3, char(0xF1), char(mode)};
    return QByteArray(prefix, 8);
}

} // namespace

QByteArray CLedNetConfigFrames::PacketCardIp(const LedIpv4& ip, int port, const LedIpv4& mask,
                                             const LedIpv4& gateway)
{
    QByteArray f;
    f.append(char(0x01));
    f.append(char(0x00));
    // The length counts the whole packet, checksum included: 23 goes out as 17 00.
    PutU16(f, kPacketLength);
    f.append(char(CMD_MODIFY_IP));
    f.append(char(0x00));
    PutAddress(f, ip);
    PutU16(f, port);
    PutU16(f, 0);
    PutAddress(f, mask);
    PutAddress(f, gateway);
    PutChecksum(f);
    return f;
}

QByteArray CLedNetConfigFrames::ClassicStatic(const LedIpv4& ip, const LedIpv4& mask, const LedIpv4& gateway,
                                              int port)
{
    QByteArray f = ClassicPrefix(0);
    PutAddress(f, ip);
    PutAddress(f, mask);
    PutAddress(f, gateway);
    PutU16(f, port);
    PutChecksum(f);
    f.append(char(0xAA));
    return f;
}

QByteArray CLedNetConfigFrames::ClassicServer(const LedIpv4& serverIp, int serverPort,
                                              const QByteArray& terminalName)
{
    // A name that is too long is rejected, not shortened, so callers must test for an empty
    // result.
    if (terminalName.size() > kTerminalNameBytes)
        return QByteArray();
    QByteArray f = ClassicPrefix(1);
    PutAddress(f, serverIp);
    PutU16(f, serverPort);
    f.append(char(terminalName.size()));
    f.append(terminalName);
    PutChecksum(f);
    f.append(char(0xAA));
    return f;
}

CLedNetConfigFrames::Answer CLedNetConfigFrames::ReadAnswer(const uint8_t* data, int length)
{
    // The length is tested before the bytes are indexed. The XOR of the first seven bytes must
    // equal the eighth.
    if (!data || length != kAnswerLength || data[2] != kAnswerLength || data[3] != 0 ||
        data[4] != CMD_MODIFY_IP || XorChecksum(data, kAnswerLength - 1) != data[kAnswerLength - 1])
        return NotAnAnswer;
    // A status other than 1 counts as refused.
    return data[6] == 1 ? Accepted : Refused;
}
