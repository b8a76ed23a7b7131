/*
 * Appends values to one growing byte array, low byte first, and returns the same object from each
 * call so that a chain reads in file order. Every integer goes down through u32 and u16 to u8,
 * which makes those three the place where byte order is decided. Strings, counts and class tags
 * follow the MFC archive encoding. The screen and program methods stop before their lists, so the
 * caller has to append a count and the items next.
 */
#include "ProjectBytes.h"

#include "model/LedProgramObj.h"
#include "model/LedScreenObj.h"

#include <cstring>

ProjectBytes& ProjectBytes::u8(int v)
{
    bytes.append(char(uint8_t(v)));
    return *this;
}

ProjectBytes& ProjectBytes::u16(int v)
{
    return u8(v & 0xFF).u8((v >> 8) & 0xFF);
}

ProjectBytes& ProjectBytes::u32(uint32_t v)
{
    return u16(int(v & 0xFFFF)).u16(int(v >> 16));
}

ProjectBytes& ProjectBytes::i32(int32_t v)
{
    return u32(uint32_t(v));
}

// Copies the bit pattern with memcpy, since reading a double through an integer pointer is
// undefined, then writes the low half first.
ProjectBytes& ProjectBytes::f64(double v)
{
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    return u32(uint32_t(bits)).u32(uint32_t(bits >> 32));
}

ProjectBytes& ProjectBytes::str(const QString& s)
{
    // The mark comes out as FF FE FF, and the length follows it: "AB" gives FF FE FF 02 41 00 42
    // 00.
    u8(0xFF).u16(0xFFFE);
    // The length counts UTF-16 units, not bytes. 254 still fits one byte, while 255 becomes FF FF
    // 00. A length of 0xFFFE takes the 32-bit form because that 16-bit value is the Unicode mark.
    if (s.size() < 0xFF)
        u8(int(s.size()));
    else if (s.size() < 0xFFFE)
        u8(0xFF).u16(int(s.size()));
    else
        u8(0xFF).u16(0xFFFF).u32(uint32_t(s.size()));
    for (QChar c : s)
        u16(c.unicode());
    return *this;
}

ProjectBytes& ProjectBytes::dt(const COleDateTime& d)
{
    return i32(d.m_status).f64(d.m_dt);
}

ProjectBytes& ProjectBytes::raw(const QByteArray& b)
{
    bytes.append(b);
    return *this;
}

// 0xFFFF is the escape to the long form, so a count of exactly 65535 is written as FF FF FF FF 00
// 00.
ProjectBytes& ProjectBytes::count(uint32_t n)
{
    if (n < 0xFFFF)
        return u16(int(n));
    return u16(0xFFFF).u32(n);
}

// The name goes out with a 16-bit length and no terminating zero; the object's fields must follow
// directly.
ProjectBytes& ProjectBytes::newClass(const char* name, int schema)
{
    u16(0xFFFF).u16(schema).u16(int(std::strlen(name)));
    bytes.append(name);
    return *this;
}

ProjectBytes& ProjectBytes::screenFields(const CLedScreenObj& s, const QByteArray& lockedRef)
{
    i32(s.m_nSpare1).i32(s.m_nCardSeries).i32(s.m_nCardModel).i32(s.m_nCommMode).str(s.m_strTerminalImei);
    i32(s.m_nMappingMode).str(s.m_strName);
    i32(s.m_nWidth).i32(s.m_nHeight).i32(s.m_nSpare2);
    str(s.m_strIpAddress).i32(s.m_nPort).str(s.m_strServerIp).i32(s.m_nServerPort);
    str(s.m_strTerminalId).str(s.m_strSimNumber);
    i32(s.m_nColorType).i32(s.m_bColorSwap).i32(s.m_nDataType).i32(s.m_nCardVariant).i32(s.m_nLineBlanking);
    // This field exists in the record of model 8 alone; writing it for another model would shift
    // everything after it.
    if (s.m_nCardModel == 8)
        i32(s.m_nMemorySize);
    for (int v : {s.m_nDotClock, s.m_nRowOrder, s.m_nOePolarity, s.m_nDataPolarity, s.m_nDecoder138,
                  s.m_nCustomScanIndex, s.m_bCustomScan, s.m_nModuleType, s.m_nScanMode, s.m_nScanParam1,
                  s.m_nScanParam2, s.m_nScanParam3, s.m_nReserved3, s.m_nComPort, s.m_nBaudIndex})
        i32(v);
    for (const tagPowerTimer& t : s.m_powerTimers)
        i32(t.bEnabled).dt(t.dtOn).dt(t.dtOff);
    i32(s.m_nBrightnessMode);
    for (int p : s.m_abBrightnessPoint)
        i32(p);
    for (const COleDateTime& t : s.m_adtBrightnessTime)
        dt(t);
    for (int l : s.m_anBrightnessLevel)
        i32(l);
    i32(s.m_nBrightnessFixed).dt(s.m_dtDeadline).i32(s.m_bClusterSend);
    raw(lockedRef);
    // At most one pass matches, so the tag is written once or not at all.
    for (int m : {5, 6, 7, 18, 19, 20, 21}) {
        if (s.m_nCardModel == m)
            str(s.m_strUsbTag);
    }
    return i32(s.m_nAnimFileCounter).i32(s.m_nTextFileCounter).i32(s.m_nSpare4).i32(s.m_nSpare5);
}

ProjectBytes& ProjectBytes::programFields(const CLedProgramObj& p)
{
    str(p.m_strName).i32(p.m_nPlayMode).i32(p.m_nPlayCount).i32(p.m_nPlayLength);
    i32(p.m_bDateLimit).i32(p.m_bTimeLimit);
    dt(p.m_dtStartDate).dt(p.m_dtEndDate).dt(p.m_dtStartTime).dt(p.m_dtEndTime);
    i32(p.m_bWeekLimit);
    for (int d : p.m_bWeekdays)
        i32(d);
    i32(p.m_bLocked);
    const tagBorderInfo& b = p.m_border;
    i32(b.m_bShow)
        .i32(b.m_nReserved2)
        .u32(b.m_crColor)
        .i32(b.m_nTileLength)
        .i32(b.m_nReserved1)
        .i32(b.m_nKind);
    i32(b.m_nIndexSingle).i32(b.m_nIndexMulti).i32(b.m_nSpeed).i32(b.m_nMode).i32(b.m_nDirection);
    return str(b.m_strPicture).i32(b.m_nCustomSize);
}
