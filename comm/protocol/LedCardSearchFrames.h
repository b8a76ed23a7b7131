#pragma once

#include "comm/protocol/LedScreenQuery.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

// One card's reply to the network card search, decoded (39 bytes on the wire): its parameter
// block (the colour type is the colour byte - 1; no line blanking or scan values), then the
// card's network settings.
struct tagSearchReply : tagScreenTypeAnswer
{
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
