/*
 * Turns a program's play settings, border and area count into card bytes appended to the caller's
 * buffer. The functions keep no state of their own; failures are recorded in the buffer. The
 * attribute record and the USB configuration share one encoding of date limits, time limits and
 * weekdays, so a change there alters both. Functions that write an area count check it before
 * their first byte, so a refused program leaves no partial record.
 */
#include "carddata/LedProgramCardWriter.h"

#include "carddata/BorderInfo.h"
#include "carddata/LedAreaCardWriter.h"
#include "carddata/LedCardBuffer.h"
#include "carddata/LedPixelPacker.h"
#include "carddata/LedTextCardWriter.h"

namespace {

void PutDate(CLedCardBuffer& buf, const COleDateTime& dt)
{
    // A negative part marks a date without a usable value; all three bytes then become 0xFF, so
    // the field keeps its width.
    const int y = dt.GetYear(), m = dt.GetMonth(), d = dt.GetDay();
    if (y < 0 || m < 0 || d < 0) {
        buf.PutU8(0xFF);
        buf.PutU8(0xFF);
        buf.PutU8(0xFF);
        return;
    }
    // For 2024 the sum is 2072, or 0x818, and its low byte 0x18 is 24.
    buf.PutU8(y + 48); // low byte: year - 2000 for 2000 to 2255
    buf.PutU8(m);
    buf.PutU8(d);
}

void PutTime(CLedCardBuffer& buf, const COleDateTime& dt)
{
    const int h = dt.GetHour(), m = dt.GetMinute(), s = dt.GetSecond();
    if (h < 0 || m < 0 || s < 0) {
        buf.PutU8(0xFF);
        buf.PutU8(0xFF);
        buf.PutU8(0xFF);
        return;
    }
    buf.PutU8(h);
    buf.PutU8(m);
    buf.PutU8(s);
}

// Fills the room of both a start and an end value, so later bytes keep their place when a limit is
// off.
void PutUnset(CLedCardBuffer& buf)
{
    const uint8_t ff[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    buf.PutBytes(ff, 6);
}

} // namespace

// The record is 19 bytes long in count mode and 20 in the others, because the play length takes
// two bytes where the count takes one.
void CLedProgramCardWriter::WriteAttributes(const Attributes& a, CLedCardBuffer& buf)
{
    buf.PutU8(a.index);
    buf.PutU8(a.playMode);
    // Values beyond what the field carries are held at its ends, never cut to their low bits.
    if (a.playMode == PLAY_MODE_COUNT)
        buf.PutU8(qBound(0, a.playCount, 0xFF));
    else
        buf.PutU16(qBound(0, a.playLength, 0xFFFF));
    buf.PutU8(a.dateLimit);
    buf.PutU8(a.timeLimit);
    buf.PutU8(a.weekLimit);
    WriteDateTimeLimits(a, buf);
    // 0xFF cannot come from WeekdayMask, which stays within 0x7F, so a limit that is off differs
    // from all seven days chosen.
    buf.PutU8(a.weekLimit ? WeekdayMask(a.weekdays) : 0xFF);
}

void CLedProgramCardWriter::WriteDateTimeLimits(const Attributes& a, CLedCardBuffer& buf)
{
    if (a.dateLimit) {
        PutDate(buf, a.startDate);
        PutDate(buf, a.endDate);
    } else {
        PutUnset(buf);
    }
    if (a.timeLimit) {
        PutTime(buf, a.startTime);
        PutTime(buf, a.endTime);
    } else {
        PutUnset(buf);
    }
}

int CLedProgramCardWriter::WeekdayMask(const bool (&weekdays)[7])
{
    // Sunday's flag first, then shifted up by Saturday down to Monday: Monday lands on bit 0.
    int mask = weekdays[6] ? 1 : 0;
    // With only Monday and Sunday set the mask starts at 1, moves up six places to 0x40 and gains
    // bit 0, giving 0x41.
    for (int day = 5; day >= 0; --day)
        mask = (mask << 1) | (weekdays[day] ? 1 : 0);
    return mask & 0x7F;
}

bool CLedProgramCardWriter::WriteUsbConfig(const Attributes& a, int areaCount, const QString& programName,
                                           CLedCardBuffer& buf)
{
    if (!CheckAreaCount(buf, areaCount, programName))
        return false;
    buf.PutU8(a.index);
    buf.PutU8(a.playMode);
    // Play length and limits exclude each other here: two bytes follow in mode 0, thirteen in the
    // other modes.
    if (a.playMode == PLAY_MODE_LENGTH) {
        buf.PutU16(qBound(0, a.playLength, 0xFFFF));
    } else {
        // No limit flags here: the bytes alone say whether a limit is set.
        WriteDateTimeLimits(a, buf);
        buf.PutU8(WeekdayMask(a.weekdays));
    }
    buf.PutU8(areaCount);
    return !buf.Failed();
}

bool CLedProgramCardWriter::CheckAreaCount(CLedCardBuffer& buf, int areaCount, const QString& programName)
{
    // The card reads the area count as one byte: more areas are refused, never wrapped.
    if (areaCount <= 0xFF)
        return true;
    buf.Fail(CLedCardBuffer::kStatusTooManyFrames,
             CLedTextCardWriter::RefusalText(kTextTooManyAreas, programName));
    return false;
}

void CLedProgramCardWriter::WriteHeader(const tagBorderInfo& border, CLedCardBuffer& buf, int colorMode,
                                        int colorSwap, int align, int series)
{
    buf.PutU8(border.m_bShow);
    // Tests the byte as it was written, so a value such as 256, whose low byte is 0, adds no block
    // after an off flag.
    if (uint8_t(border.m_bShow) == 0)
        return;
    CLedAreaCardWriter::WriteBorderBlock(buf, border, colorMode, colorSwap, align, series);
}

// Other models pass their colour mode through unchecked; CLedScreenCardWriter::CheckScreen applies
// this mapping before it judges the mode.
int CLedProgramCardWriter::BodyColorMode(int cardModel, int colorMode)
{
    return (cardModel == 3 || cardModel == 4 || cardModel == 11) ? COLOR_MODE_DOUBLE : colorMode;
}

bool CLedProgramCardWriter::SizedRecords(int cardModel, int cardVariant)
{
    return (cardModel == 5 || cardModel == 6 || cardModel == 7) && cardVariant == 1;
}

bool CLedProgramCardWriter::BeginBody(const tagBorderInfo& border, CLedCardBuffer& buf, int areaCount,
                                      const QString& programName, int colorMode, int colorSwap, int series)
{
    if (!CheckAreaCount(buf, areaCount, programName))
        return false;
    WriteHeader(border, buf, colorMode, colorSwap, kAlign, series);
    buf.PutU8(areaCount);
    return !buf.Failed();
}

bool CLedProgramCardWriter::IsContentKind(int typeCode)
{
    return typeCode == AREA_TEXT || typeCode == AREA_PICTURE || typeCode == AREA_VIDEO ||
           typeCode == AREA_DYNAMIC;
}
