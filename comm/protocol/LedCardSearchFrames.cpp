/*
 * Builds the broadcast request of the card search, decodes a card's 39-byte reply into
 * tagSearchReply, and turns card codes and address bytes into display text. The functions are
 * independent of each other and keep no state. The parameter block of a reply is left to
 * CLedScreenQuery; the network settings behind it are read here.
 */
#include "comm/protocol/LedCardSearchFrames.h"

#include "comm/protocol/LedScreenQuery.h"
#include "comm/protocol/XorChecksum.h"

QByteArray CLedCardSearchFrames::Request()
{
    // The length is given because the prefix ends in a zero byte, which a plain C string would
    // lose.
    QByteArray r("\x01\x01\x02\x02\x03\x03\xF3\x00", 8);
    r += "ledcarder";
    // Covers the 17 bytes so far, 8 of prefix and 9 of text; with the closing AA the request has
    // 19.
    r.append(char(XorChecksum(reinterpret_cast<const uint8_t*>(r.constData()), int(r.size()))));
    r.append(char(0xAA));
    return r;
}

bool CLedCardSearchFrames::DecodeReply(const uint8_t* a, int length, tagSearchReply* out)
{
    if (!a || !out || length != kReplyLength)
        return false;
    if (a[6] != 1 && a[6] != 2)
        return false;
    // Filled locally and copied at the end, so a rejected reply leaves *out unchanged.
    tagSearchReply r;
    // The parameter block; only the codes the search lists name a model.
    if (!CLedScreenQuery::Decode(a, length, CLedScreenQuery::Layout::SearchReply, false, -1, &r))
        return false;
    for (int i = 0; i < 4; ++i) {
        r.abIp[i] = a[19 + i];
        r.abGateway[i] = a[23 + i];
        r.abMask[i] = a[27 + i];
    }
    // Low byte first: 88 13 gives 0x1388, port 5000.
    r.nUdpPort = a[31] | (a[32] << 8);
    for (int i = 0; i < 6; ++i)
        r.abMac[i] = a[33 + i];
    *out = r;
    return true;
}

QString CLedCardSearchFrames::ModelName(int code)
{
    static const struct
    {
        int code;
        const char* name;
    } kNames[] = {{0, "QV_S"},     {2, "QV_S2"},    {3, "QV_N"},     {4, "QV_S3"},      {5, "QV_M"},
                  {6, "QV_L"},     {7, "QV_T"},     {8, "QV_U"},     {9, "QV_U2"},      {10, "QV_T2"},
                  {11, "QV_L2"},   {12, "QV_L1"},   {13, "QV_M2"},   {14, "QV_U3"},     {15, "QV_k5S"},
                  {16, "QV_k5S2"}, {17, "QV_k5S3"}, {18, "QV_k5T"},  {19, "QV_k5U"},    {20, "QV_k5U2"},
                  {21, "QV_k5U3"}, {22, "QV_k5M"},  {23, "QV_k5M2"}, {24, "QV_k5WIFI"}, {25, "QV_k5GPRS"},
                  {26, "QV_k5U4"}};
    for (const auto& n : kNames) {
        if (n.code == code)
            return QString::fromLatin1(n.name);
    }
    // Code 1, for example, has no entry and ends up here.
    return QStringLiteral("No-Type");
}

QString CLedCardSearchFrames::AddressText(const uint8_t* b)
{
    return QStringLiteral("%1.%2.%3.%4").arg(b[0]).arg(b[1]).arg(b[2]).arg(b[3]);
}
