/*
 * Serialises a program for the card as two records: its playing limits, and its border with its
 * areas. BuildBody writes the header and the area count, then goes through the areas in the
 * sequence AreaOrder gives. On series 1 and 2 the area contents collect in a second buffer and
 * each header carries an offset into it; otherwise content follows its header in the same buffer.
 * Failure is kept in the buffers, so callers have to check both afterwards.
 */
#include "model/LedProgramCardWriter.h"

#include "model/LedAreaCardWriter.h"
#include "model/LedAreaObj.h"
#include "model/LedCardBuffer.h"
#include "model/LedPixelPacker.h"
#include "model/LedProgramObj.h"
#include "model/LedScreenObj.h"
#include "model/LedTextCardWriter.h"

namespace {

constexpr int kAlign = 16; // the card's word, for every model

void PutDate(CLedCardBuffer& buf, const COleDateTime& dt)
{
    const int y = dt.GetYear(), m = dt.GetMonth(), d = dt.GetDay();
    // A negative part marks a date without a value; it is sent as three 0xFF bytes, so the field
    // keeps its length.
    if (y < 0 || m < 0 || d < 0) {
        buf.PutU8(0xFF);
        buf.PutU8(0xFF);
        buf.PutU8(0xFF);
        return;
    }
    // For 2024 the sum is 2072, or 0x818, whose low byte is 0x18, that is 24.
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
    // Plain binary values: 23:59:30 becomes 0x17, 0x3B, 0x1E.
    buf.PutU8(h);
    buf.PutU8(m);
    buf.PutU8(s);
}

// Six bytes, as many as a start and end pair of dates or times, so the record keeps its length
// when a limit is off.
void PutUnset(CLedCardBuffer& buf)
{
    const uint8_t ff[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    buf.PutBytes(ff, 6);
}

bool IsContentKind(int typeCode)
{
    return typeCode == AREA_TEXT || typeCode == AREA_PICTURE || typeCode == AREA_VIDEO ||
           typeCode == AREA_DYNAMIC;
}

} // namespace

void CLedProgramCardWriter::WriteAttributes(const CLedProgramObj& program, CLedCardBuffer& buf)
{
    const CLedScreenObj* screen = program.m_pScreen;
    buf.PutU8(screen ? screen->GetProgramIndex(&program) : 0);
    buf.PutU8(program.m_nPlayMode);
    // The field is one byte for a count and two for a length, so the mode byte before it decides
    // where the rest starts; the record is 19 or 20 bytes long.
    if (program.m_nPlayMode == PLAY_MODE_COUNT)
        buf.PutU8(program.m_nPlayCount);
    else
        buf.PutU16(program.m_nPlayLength);
    buf.PutU8(program.m_bDateLimit);
    buf.PutU8(program.m_bTimeLimit);
    buf.PutU8(program.m_bWeekLimit);
    if (program.m_bDateLimit) {
        PutDate(buf, program.m_dtStartDate);
        PutDate(buf, program.m_dtEndDate);
    } else {
        PutUnset(buf);
    }
    if (program.m_bTimeLimit) {
        PutTime(buf, program.m_dtStartTime);
        PutTime(buf, program.m_dtEndTime);
    } else {
        PutUnset(buf);
    }
    if (program.m_bWeekLimit) {
        // Sunday's flag first, then shifted up by Saturday down to Monday: Monday lands on bit 0.
        int mask = program.m_bWeekdays[6] ? 1 : 0;
        // With only Monday and Sunday set, the mask starts at 1, is shifted six times to 0x40, and
        // gains Monday's bit to end as 0x41.
        for (int day = 5; day >= 0; --day)
            mask = (mask << 1) | (program.m_bWeekdays[day] ? 1 : 0);
        buf.PutU8(mask & 0x7F);
    } else {
        // A real mask never has bit 7 set, so 0xFF can only mean that there is no weekday limit.
        buf.PutU8(0xFF);
    }
}

void CLedProgramCardWriter::WriteHeader(const CLedProgramObj& program, CLedCardBuffer& buf, int colorMode,
                                        int colorSwap, int align)
{
    buf.PutU8(program.m_border.m_bShow);
    // Tests the low byte, the same value that was just written, so the flag in the record and the
    // presence of the border block always agree.
    if (uint8_t(program.m_border.m_bShow) == 0)
        return;
    // A program without a screen is treated as series 1, here and in BuildBody.
    const int series = program.m_pScreen ? program.m_pScreen->m_nCardSeries : 1;
    CLedAreaCardWriter::WriteBorderBlock(buf, program.m_border, colorMode, colorSwap, align, series);
}

QList<CLedAreaObj*> CLedProgramCardWriter::AreaOrder(const CLedProgramObj& program, int cardModel)
{
    QList<CLedAreaObj*> order;
    order.reserve(program.m_areas.GetCount());
    // These models take the areas purely by age, without grouping by kind.
    if (cardModel == 12 || cardModel == 13) {
        for (auto it = program.m_areas.rbegin(); it != program.m_areas.rend(); ++it)
            order.append(*it);
        return order;
    }
    // Content areas first, then clocks, dates, count-downs and sensors; each group oldest first.
    for (auto it = program.m_areas.rbegin(); it != program.m_areas.rend(); ++it) {
        if (IsContentKind((*it)->m_nTypeCode))
            order.append(*it);
    }
    for (auto it = program.m_areas.rbegin(); it != program.m_areas.rend(); ++it) {
        if (!IsContentKind((*it)->m_nTypeCode))
            order.append(*it);
    }
    return order;
}

void CLedProgramCardWriter::BuildBody(const CLedProgramObj& program, CLedCardBuffer& buf,
                                      CLedCardBuffer& buf2, int colorMode, int colorSwap, int cardModel)
{
    // These models are always sent both colours, whatever mode the caller passed; header and areas
    // below all use the changed value.
    if (cardModel == 3 || cardModel == 4 || cardModel == 11)
        colorMode = COLOR_MODE_DOUBLE;
    const CLedScreenObj* screen = program.m_pScreen;
    const int series = screen ? screen->m_nCardSeries : 1;
    const bool sizedRecords =
        (cardModel == 5 || cardModel == 6 || cardModel == 7) && screen && screen->m_nCardVariant == 1;

    // The card reads the area count as one byte: more areas are refused, never wrapped.
    if (program.m_areas.GetCount() > 0xFF) {
        buf.Fail(CLedCardBuffer::kStatusTooManyFrames,
                 CLedTextCardWriter::RefusalText(kTextTooManyAreas, program.m_strName));
        return;
    }
    WriteHeader(program, buf, colorMode, colorSwap, kAlign);
    buf.PutU8(program.m_areas.GetCount());
    int index = 0;
    for (CLedAreaObj* area : AreaOrder(program, cardModel)) {
        if (buf.Failed() || buf2.Failed())
            return;
        // The index is the position in the order sent, not the position in the program's list.
        buf.PutU8(index++);
        // Remembers where the size field goes; the 0 is a placeholder until the record is
        // complete.
        const qsizetype sizeAt = buf.Size();
        if (sizedRecords)
            buf.PutU32(0);
        if (!CLedAreaCardWriter::CheckContentRect(*area, buf))
            return;
        if (series == 1 || series == 2) {
            // Taken before the content is appended, so it is where this area's content starts. If
            // the second buffer is empty and the first area adds 500 bytes, the offsets are 0 and
            // 500.
            const uint32_t offset = uint32_t(buf2.Size());
            area->BuildCardData(buf2, colorMode, colorSwap, kAlign);
            if (buf2.Failed())
                return;
            // Written only after the content has succeeded, so no header points to content that
            // failed.
            area->WriteAreaHeader(buf, offset, kAlign);
        } else {
            area->WriteAreaHeader(buf, 0, kAlign);
            area->BuildCardData(buf, colorMode, colorSwap, kAlign);
        }
        if (sizedRecords)
            buf.PatchU32(sizeAt, uint32_t(buf.Size() - sizeAt - 4));
    }
}
