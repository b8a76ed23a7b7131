#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

// One card's reply to the network card search, decoded (39 bytes on the wire).
struct tagSearchReply
{
    int nScreenNo = 0;
    int nCardCode = 0;
    int nModel = -1; // the model of the card code; -1 for a code the table does not list
    int nWidth = 0;
    int nHeight = 0;
    int nColorByte = 0;    // 1 single colour, 2 double colour
    int nCardVariant = -1; // only for models 8 to 13, 22 and 23
    int nRowOrder = 0;
    int nDotClock = 0;
    int nModuleType = 0;
    int nScanMode = 0;
    int nScanParam1 = 0;
    int nScanParam2 = 0;
    int nScanParam3 = 0;
    int bColorSwap = 0;
    int nDataType = 0;
    int nOePolarity = 0;
    int nDataPolarity = 0;
    int nDecoder138 = 0;
    uint8_t abIp[4] = {};
    uint8_t abGateway[4] = {};
    uint8_t abMask[4] = {};
    int nUdpPort = 0;
    uint8_t abMac[6] = {};
};

// The frames of the network card search: the request every card answers and the
// reply decoding. No I/O.
class CLedCardSearchFrames
{
public:
    static constexpr int kRequestLength = 19;
    static constexpr int kReplyLength = 39;

    // 01 01 02 02 03 03 F3 00 "ledcarder" XOR AA.
    static QByteArray Request();
    // False unless the reply is exactly 39 bytes with a colour byte of 1 or 2.
    static bool DecodeReply(const uint8_t* reply, int length, tagSearchReply* out);
    // The model name the search shows for a card code; "No-Type" for an unlisted code.
    static QString ModelName(int cardCode);
    // "a.b.c.d" of four address bytes.
    static QString AddressText(const uint8_t* bytes);
};
