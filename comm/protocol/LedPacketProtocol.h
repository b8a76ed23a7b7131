#pragma once

#include <QByteArray>
#include <cstdint>

// The frames of the packet card protocol (series-1 and series-2 cards): a 16-byte
// handshake, numbered data packets of at most 505 data bytes, a 7-byte end packet, and
// the card's 8-byte answers. Builds and judges bytes only; the transports move them.
class CLedPacketProtocol
{
public:
    static constexpr int kHandshakeLen = 16;
    static constexpr int kAnswerLen = 8;
    static constexpr int kEndPacketLen = 7;
    static constexpr int kPacketOverhead = 7; // 6 header bytes and the checksum
    static constexpr int kDataLen = 505;      // data bytes of a whole packet (512 in all)
    static constexpr uint8_t kHandshakeCode = 0xD7;

    // Answer status bytes.
    static constexpr int kAccepted = 1;
    static constexpr int kRefusedModel = 0xE3;
    static constexpr int kRefusedParam = 0xED;
    static constexpr int kRefusedSize = 0xEE;

    static QByteArray BuildHandshake(int address, int code, int colorType, int width, int height,
                                     int cardTypeCode);
    // A data packet: address byte, sequence number, length (data + 7, little-endian), pass
    // code, 0, the data and the checksum of everything before it.
    static QByteArray BuildDataPacket(int addressByte, int seq, int passCode, const uint8_t* data,
                                      int length);
    static QByteArray BuildEndPacket(int addressByte, int seq, int passCode);

    // The code packets of a pass carry: pass 0 the command's own code; pass 1 0xB8 after
    // the data command (0xA8), and 0xA8 after any other.
    static int PassCode(int pass, int code);
    // Whether the last, partial packet of a pass is answered before the end packet: always
    // in pass 1, and in pass 0 for program data, firmware and the font library.
    static bool AnswersLastPacket(int pass, int code);
    static int NextSeq(int seq) { return (seq + 1) & 0xFF; }

    // Judges an 8-byte answer to the packet numbered `seq` (the handshake is 0): 1 when
    // accepted (status 1 whatever its address and sequence number, or status 0 from this
    // address for this packet); otherwise the status byte (0 for status 0 from another
    // address or for another packet).
    static int JudgeAnswer(const uint8_t* answer, int address, int seq);
    // The status code that a refusing handshake answer gives (18 wrong model, 19 parameters
    // do not match, 25 screen too large), or -1 when the status is not such a refusal or,
    // for 0xEE, the transport does not recognise it.
    static int RefusalStatusCode(int status, bool recognisesSize);
};
