/*
 * Builds the query frames as byte arrays and reads the answers back by fixed offsets. Packet
 * frames carry their whole length in byte 2 and end in an XOR checksum, while classic ones are
 * bare command bytes. Decode walks a parameter block in order: size and colour first, then an
 * optional variant byte, then parameters whose order depends on the layout. ModelOfCardCode
 * supplies the model that settles whether the variant byte is there, so it has to run before
 * anything behind that byte is read.
 */
#include "comm/protocol/LedScreenQuery.h"

#include "carddata/CardModel.h"
#include "comm/protocol/LedCommandCodes.h"
#include "comm/protocol/XorChecksum.h"

namespace {

QByteArray FromBytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(uint8_t(v)));
    return out;
}

} // namespace

QByteArray CLedScreenQuery::TypeQuery(bool packet)
{
    if (!packet)
        return FromBytes({CMD_GET_SCREEN_TYPE});
    // The last byte is a checksum worked out by hand: the two command bytes cancel each other and
    // leave the length, 0x09.
    return FromBytes({0x00, 0x00, 0x09, 0x00, CMD_GET_SCREEN_TYPE, 0x00, 0x00, CMD_GET_SCREEN_TYPE, 0x09});
}

QByteArray CLedScreenQuery::SetAddressClassic(int address)
{
    return FromBytes({0xF3, 0xF3, (address + 1) & 0xFF});
}

QByteArray CLedScreenQuery::GetAddressClassic()
{
    return FromBytes({0xF4});
}

QByteArray CLedScreenQuery::SetAddressPacket(int kind, int index)
{
    // The limit of 0xFD keeps index + 1 at 0xFE or below, so a new value never equals the 0xFF
    // that fills the unused slots.
    if (kind < 1 || kind > 3 || index < 0 || index > 0xFD)
        return QByteArray();
    QByteArray f = FromBytes({0x00, 0x00, 0x0B, 0x00, CMD_SET_ADDRESS, 0x00, 0xFF, 0xFF, 0xFF, 0x00});
    // Kinds 1, 2 and 3 land in bytes 6, 7 and 8. This must come before the checksum is appended,
    // which covers the value.
    f[5 + kind] = char(uint8_t(index + 1));
    f.append(char(XorChecksum(reinterpret_cast<const uint8_t*>(f.constData()), int(f.size()))));
    return f;
}

QByteArray CLedScreenQuery::GetAddressPacket()
{
    QByteArray f = FromBytes({0x00, 0x00, 0x07, 0x00, CMD_GET_ADDRESS, 0x00});
    f.append(char(XorChecksum(reinterpret_cast<const uint8_t*>(f.constData()), int(f.size()))));
    return f;
}

bool CLedScreenQuery::IsSetAddressConfirmed(const uint8_t* a, int length)
{
    return a && length >= 7 && a[4] == CMD_SET_ADDRESS && a[6] == 1;
}

int CLedScreenQuery::AddressFromPacketAnswer(const uint8_t* a, int length)
{
    if (!a || length < 7)
        return -1;
    // The checksum is taken to be the last byte, so length must be that of the answer itself, not
    // of a larger buffer.
    if (XorChecksum(a, length - 1) != a[length - 1])
        return -1;
    if (a[4] != CMD_GET_ADDRESS)
        return -1; // an answer to something else
    return a[6];
}

int CLedScreenQuery::ModelOfCardCode(int code, bool withNewest)
{
    if (code >= 40 && !withNewest)
        return -1;
    int count = 0;
    const tagCardModel* models = CardModels(&count);
    for (int i = 0; i < count; ++i) {
        if (models[i].nWireCode == code)
            return models[i].nModel;
    }
    return -1;
}

bool CLedScreenQuery::Decode(const uint8_t* a, int length, Layout layout, bool withNewest, int fallbackModel,
                             tagScreenTypeAnswer* out)
{
    if (!a || !out)
        return false;
    const bool packet = layout == Layout::PacketAnswer;
    const int p = packet ? 6 : 0;
    if (length < p + 7)
        return false;
    // Filled locally and copied out at the end, so a block that proves too short leaves the
    // caller's struct untouched.
    tagScreenTypeAnswer r;
    r.nScreenNo = a[p];
    r.nCardCode = a[p + 1];
    r.nModel = ModelOfCardCode(r.nCardCode, withNewest);
    // The fallback only steers the reading; nModel stays -1, so the caller can still tell that the
    // code was not listed.
    const int model = r.nModel >= 0 ? r.nModel : fallbackModel;
    r.nWidth = a[p + 2] | (a[p + 3] << 8);
    r.nHeight = a[p + 4] | (a[p + 5] << 8);
    r.nColorType = int(a[p + 6]) - 1;
    int q = p + 7;
    // The variant byte moves everything after it by one. A wrong model here would therefore shift
    // every later parameter rather than fail.
    const bool hasVariant =
        (model >= 8 && model <= 13) || (layout == Layout::SearchReply && (model == 22 || model == 23));
    if (hasVariant) {
        if (length < q + 1)
            return false;
        r.nCardVariant = a[q++];
    }
    if (packet) {
        if (length < q + 15)
            return false;
        r.nOePolarity = a[q];
        r.nDataPolarity = a[q + 1];
        r.nRowOrder = a[q + 2];
        r.nDotClock = a[q + 3];
        r.nLineBlanking = a[q + 4];
        r.bColorSwap = a[q + 5];
        r.nDataType = a[q + 6];
        r.nDecoder138 = a[q + 7];
        r.nScanParam3 = a[q + 8];
        // Two values share one byte: 0x35 gives module type 3 and scan mode 5.
        r.nModuleType = a[q + 9] >> 4;
        r.nScanMode = a[q + 9] & 0x0F;
        for (int i = 0; i < 5; ++i)
            r.anScanValues[i] = a[q + 10 + i];
    } else {
        if (length < q + 11)
            return false;
        r.nRowOrder = a[q++];
        // These models send module type and scan mode as whole bytes and no dot clock, which stays
        // -1. Both branches take two bytes, so the offsets below hold for either.
        if (layout == Layout::ClassicAnswer && (model == 12 || model == 13)) {
            r.nModuleType = a[q];
            r.nScanMode = a[q + 1];
        } else {
            r.nDotClock = a[q];
            r.nModuleType = a[q + 1] >> 4;
            r.nScanMode = a[q + 1] & 0x0F;
        }
        q += 2;
        r.nScanParam1 = a[q];
        r.nScanParam2 = a[q + 1];
        r.nScanParam3 = a[q + 2];
        r.bColorSwap = a[q + 3];
        r.nDataType = a[q + 4];
        r.nOePolarity = a[q + 5];
        r.nDataPolarity = a[q + 6];
        r.nDecoder138 = a[q + 7];
    }
    *out = r;
    return true;
}

bool CLedScreenQuery::IsUsable(const tagScreenTypeAnswer& r)
{
    return IsCompilableScreen(r.nWidth, r.nHeight, r.nColorType);
}
