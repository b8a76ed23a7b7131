/*
 * Builds the separate byte blocks of a USB data file from a screen's settings; joining them is
 * left to the caller. Card series and model decide the file name, the marker and whether the
 * classic block has its extra byte. The two parameter blocks write multi-byte sizes low byte first
 * and both end with the time bytes. The packet block also embeds the brightness and power records,
 * so its length varies with the points and timers in use.
 */
#include "comm/commands/LedUsbDataFile.h"

#include "carddata/LedScreenCardWriter.h"
#include "comm/protocol/LedPayloadBytes.h"
#include "comm/transport/LedTiming.h"
#include "model/LedScreenObj.h"
#include "platform/OleDateTime.h"

namespace {

// Models whose classic parameter block has one more byte after the colour type, which moves every
// later field by one.
bool HasVariantByte(int model)
{
    return (model >= 8 && model <= 13) || model == 22 || model == 23;
}

} // namespace

int CLedUsbDataFile::PiecePauseMs(Target target, const CLedTiming& timing)
{
    return target == Target::Card ? timing.usbPieceSleepMs : timing.usbFilePieceSleepMs;
}

QString CLedUsbDataFile::FileName(const CLedScreenObj& screen, int usbScreen)
{
    // Series 1 and 2 return a fixed name, so the model and the screen number matter only for the
    // other series.
    switch (screen.m_nCardSeries) {
    case 1: return QStringLiteral("QV-K5DATA");
    case 2: return QStringLiteral("QV-K6DATA");
    default: break;
    }
    const int model = screen.m_nCardModel;
    QString name = (model == 10 || model == 23) ? QStringLiteral("QVM2DATA") : QStringLiteral("QVDATA");
    // usbScreen only switches the suffix on; the number is the screen's own, so screen 3 gives
    // "QVDATA-3".
    if (usbScreen != 0)
        name += QStringLiteral("-%1").arg(screen.m_nScreenNo);
    return name;
}

QByteArray CLedUsbDataFile::Marker(int cardModel, int cardSeries)
{
    // Stands for every model that the switch and the 40 to 46 range below do not name.
    const char* marker = CLedScreenCardWriter::kUsbMarkerU;
    switch (cardModel) {
    case 10: marker = CLedScreenCardWriter::kUsbMarkerM; break;
    case 18: marker = "QV-K5U"; break;
    case 19: marker = "QV-K5U2"; break;
    case 20: marker = "QV-K5U3"; break;
    case 21: marker = "QV-K5U4"; break;
    case 22: marker = "QV-K5M"; break;
    case 23: marker = "QV-K5M2"; break;
    case 50: marker = "QV-K6E1"; break;
    case 51: marker = "QV-K6E2"; break;
    case 52: marker = "QV-K6E3"; break;
    case 60: marker = "QV-K6N1"; break;
    case 61: marker = "QV-K6N2"; break;
    default: break;
    }
    QByteArray bytes(marker);
    // The last digit follows the model: 40 gives "QV-K6V1" and 46 gives "QV-K6V7".
    if (cardModel >= 40 && cardModel <= 46)
        bytes = QByteArray("QV-K6V") + char('1' + cardModel - 40);
    if (cardSeries == 0) // always the full width, zero-padded where a short marker stands
        bytes = bytes.leftJustified(kClassicMarkerLen, '\0', true);
    return bytes;
}

uint8_t CLedUsbDataFile::Bcd(int v)
{
    // Two BCD digits cannot hold such a value; for example the year 1999, passed as -1, becomes
    // 0xFF.
    if (v < 0 || v > 99)
        return 0xFF;
    return LedBcd(v);
}

QByteArray CLedUsbDataFile::TimeBytes(const COleDateTime& t, bool weekday)
{
    const int count = weekday ? 7 : 6;
    // The length stays 6 or 7 even for an invalid time, so the size of the enclosing block does
    // not change.
    if (t.m_status != COleDateTime::valid) {
        QByteArray bytes(count, char(0xFF));
        bytes[0] = 0;
        return bytes;
    }
    QByteArray bytes;
    bytes.append(char(Bcd(t.GetSecond() + 1)));
    bytes.append(char(Bcd(t.GetMinute())));
    bytes.append(char(Bcd(t.GetHour())));
    bytes.append(char(Bcd(t.GetDay())));
    bytes.append(char(Bcd(t.GetMonth())));
    if (weekday) {
        const int sundayFirst = t.GetDayOfWeek(); // 1 Sunday .. 7 Saturday
        // Turns a week that starts on Sunday into one that starts on Monday: Sunday 1 becomes 7,
        // Monday 2 becomes 1, Saturday 7 becomes 6.
        bytes.append(char(sundayFirst == 1 ? 7 : sundayFirst - 1));
    }
    bytes.append(char(Bcd(t.GetYear() - 2000)));
    return bytes;
}

QByteArray CLedUsbDataFile::BrightnessRecord(const CLedScreenObj& s)
{
    QByteArray bytes;
    bytes.append(char(s.m_nBrightnessMode));
    // Any mode but 0 means one fixed level, and the record is then two bytes long.
    if (s.m_nBrightnessMode != 0) {
        bytes.append(char(s.m_nBrightnessFixed));
        return bytes;
    }
    // The count stands before the points, so it is taken in a pass of its own. With two points in
    // use the record has 2 + 2 * 3 = 8 bytes.
    int used = 0;
    for (int flag : s.m_abBrightnessPoint)
        used += flag ? 1 : 0;
    bytes.append(char(used));
    for (int i = 0; i < 4; ++i) {
        if (!s.m_abBrightnessPoint[i])
            continue;
        // Hour and minute are plain binary here, while PowerRecord writes them in BCD.
        bytes.append(char(LedBinaryPart(s.m_adtBrightnessTime[i], LedDatePart::Hour)));
        bytes.append(char(LedBinaryPart(s.m_adtBrightnessTime[i], LedDatePart::Minute)));
        bytes.append(char(s.m_anBrightnessLevel[i]));
    }
    return bytes;
}

QByteArray CLedUsbDataFile::PowerRecord(const CLedScreenObj& s)
{
    // One count byte and four bytes for each enabled timer: three enabled timers give 13 bytes.
    // Disabled timers leave no gap, so a timer's place in the record is not its index in the list.
    QByteArray bytes;
    int enabled = 0;
    for (const tagPowerTimer& t : s.m_powerTimers)
        enabled += t.bEnabled ? 1 : 0;
    bytes.append(char(enabled));
    for (const tagPowerTimer& t : s.m_powerTimers) {
        if (!t.bEnabled)
            continue;
        bytes.append(char(LedBcdPart(t.dtOn, LedDatePart::Minute)));
        bytes.append(char(LedBcdPart(t.dtOn, LedDatePart::Hour)));
        bytes.append(char(LedBcdPart(t.dtOff, LedDatePart::Minute)));
        bytes.append(char(LedBcdPart(t.dtOff, LedDatePart::Hour)));
    }
    return bytes;
}

QByteArray CLedUsbDataFile::ClassicParams(const CLedScreenObj& s, int setParams, int timeSync,
                                          const COleDateTime& t)
{
    QByteArray b;
    b.append(char(setParams ? 1 : 0));
    // Low byte first: a width of 320 (0x0140) is written as 0x40, 0x01.
    b.append(char(s.m_nWidth & 0xFF)).append(char((s.m_nWidth >> 8) & 0xFF));
    b.append(char(s.m_nHeight & 0xFF)).append(char((s.m_nHeight >> 8) & 0xFF));
    b.append(char(s.m_nColorType + 1));
    if (HasVariantByte(s.m_nCardModel))
        b.append(char(s.m_nCardVariant + 1));
    // Fifteen bytes in a fixed order, the last four always zero. With the 6 bytes before them (7
    // with the variant), the time-sync flag and 7 time bytes they make the block 29 or 30 bytes
    // long.
    for (int v :
         {s.m_nRowOrder, s.m_nDotClock, s.GetSizeClass(), s.m_nScanMode, s.m_nScanParam1, s.m_nScanParam3,
          s.m_bColorSwap, s.m_nDataType, s.m_nOePolarity, s.m_nDataPolarity, s.m_nDecoder138, 0, 0, 0, 0})
        b.append(char(v));
    b.append(char(timeSync ? 1 : 0));
    b.append(TimeBytes(t, true));
    return b;
}

QByteArray CLedUsbDataFile::TagField(const CLedScreenObj& screen)
{
    // Starts as all zeros, so whatever the tag does not fill stays zero.
    QByteArray field(kTagLen, '\0');
    screen.GetUsbTagAnsi(field.data(), kTagLen);
    return field;
}

QByteArray CLedUsbDataFile::PacketParams(const CLedScreenObj& s, int setParams, int timeSync,
                                         const COleDateTime& t)
{
    // Four zero bytes lead the block; with the flags, sizes and settings that follow, 21 bytes
    // stand before the scan values.
    QByteArray b(4, '\0');
    b.append(char(setParams ? 1 : 0));
    b.append(char(timeSync ? 1 : 0));
    b.append(char(s.m_nWidth & 0xFF)).append(char((s.m_nWidth >> 8) & 0xFF));
    b.append(char(s.m_nHeight & 0xFF)).append(char((s.m_nHeight >> 8) & 0xFF));
    // The last of these bytes packs two values: module type 2 with scan mode 3 gives 2 * 16 + 3 =
    // 0x23. The mask keeps the scan mode out of the upper half.
    for (int v : {s.m_nColorType + 1, s.m_nOePolarity, s.m_nDataPolarity, s.m_nRowOrder, s.m_nDotClock,
                  s.m_nLineBlanking, s.m_bColorSwap, s.m_nDataType, s.m_nDecoder138, s.m_nScanParam3,
                  s.m_nModuleType * 16 + (s.m_nScanMode & 0x0F)})
        b.append(char(v));
    for (int v : s.m_scanInfo.m_anScanValues)
        b.append(char(v));
    for (int v : s.m_scanInfo.m_anScanRule)
        b.append(char(v));
    b.append(BrightnessRecord(s));
    b.append(PowerRecord(s));
    b.append(TimeBytes(t, false));
    return b;
}
