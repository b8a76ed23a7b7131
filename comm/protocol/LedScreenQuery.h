#pragma once

#include <QByteArray>
#include <cstdint>

// A card's parameter block, decoded: its answer to the screen-type query (0xB2), or the
// first 19 bytes of its reply to the network card search. Classic answers and search replies
// start at byte 0, packet answers at byte 6 (after the packet header).
struct tagScreenTypeAnswer
{
    int nScreenNo = 0;
    int nCardCode = 0;
    int nModel = -1; // the card model of the code; -1 when the code names none
    int nWidth = 0;
    int nHeight = 0;
    int nColorType = 0;    // colour byte - 1
    int nCardVariant = -1; // models 8 to 13 carry it (search replies 22 and 23 too); -1 when absent
    int nOePolarity = -1;  // every parameter below: -1 when the answer does not carry it
    int nDataPolarity = -1;
    int nRowOrder = -1;
    int nDotClock = -1;
    int nLineBlanking = -1;
    int bColorSwap = -1;
    int nDataType = -1;
    int nDecoder138 = -1;
    int nScanParam1 = -1;
    int nScanParam2 = -1;
    int nScanParam3 = -1;
    int nModuleType = -1;
    int nScanMode = -1;
    int anScanValues[5] = {-1, -1, -1, -1, -1};
};

// Frames of the small synchronous queries (address, parameter read-back, card-type
// search) and the one decoding of the card's parameter block. No I/O.
class CLedScreenQuery
{
public:
    // Where a parameter block comes from. The layouts differ in where the block starts, in
    // the order of the parameters after the size and colour, in which models carry a variant
    // byte, and in how the classic L models (12, 13) send their scan bytes.
    enum class Layout
    {
        ClassicAnswer, // a classic card's answer to 0xB2
        PacketAnswer,  // a packet card's 29-byte answer to 0xB2
        SearchReply,   // a reply to the network card search
    };

    // The screen-type query: the classic byte B2, or the 9-byte packet frame.
    static QByteArray TypeQuery(bool packet);
    // Classic address set: F3 F3 (address + 1), sent with mark parity.
    static QByteArray SetAddressClassic(int address);
    // Classic address get: the byte F4.
    static QByteArray GetAddressClassic();
    // Packet address set: kind 1 address, 2 baud-rate index, 3 time-out index; `index` is
    // the 0-based list index of the new value. Null for another kind or an index that does
    // not fit a byte.
    static QByteArray SetAddressPacket(int kind, int index);
    static QByteArray GetAddressPacket();
    // Whether an answer to the packet address set confirms it (byte 4 0x20, byte 6 1).
    static bool IsSetAddressConfirmed(const uint8_t* answer, int length);
    // The address in an answer to the packet address get, -1 when the answer is short,
    // damaged or answers another command.
    static int AddressFromPacketAnswer(const uint8_t* answer, int length);

    // The card model of a card code; -1 for a code the table does not list. The codes of
    // the newest series (40 and above) count only in the card-type search (`withNewest`).
    static int ModelOfCardCode(int code, bool withNewest);

    // Decodes a parameter block of the layout; the model decides where the parameters lie.
    // An unlisted code is read with `fallbackModel` (the screen's own). False when the block
    // is too short for its layout.
    static bool Decode(const uint8_t* answer, int length, Layout layout, bool withNewest, int fallbackModel,
                       tagScreenTypeAnswer* out);
    // Whether the decoded size and colour are ones a screen can take.
    static bool IsUsable(const tagScreenTypeAnswer& answer);
};
