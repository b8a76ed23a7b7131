/*
 * Date-time parts become single payload bytes: PartValue picks the number, and the two public
 * functions differ only in whether it is then BCD-coded.
 */
#include "comm/protocol/LedPayloadBytes.h"

#include "platform/OleDateTime.h"

uint8_t LedBcd(int v)
{
    // 59 becomes 5 * 16 + 9 = 0x59; only 0 to 99 gives two decimal digits.
    return uint8_t((v / 10) * 16 + v % 10);
}

namespace {

int PartValue(const COleDateTime& dt, LedDatePart part)
{
    switch (part) {
    case LedDatePart::Year2000: return dt.GetYear() - 2000;
    case LedDatePart::Month: return dt.GetMonth();
    case LedDatePart::Day: return dt.GetDay();
    case LedDatePart::Hour: return dt.GetHour();
    case LedDatePart::Minute: return dt.GetMinute();
    case LedDatePart::Second: return dt.GetSecond();
    }
    return 0;
}

} // namespace

uint8_t LedBcdPart(const COleDateTime& dt, LedDatePart part)
{
    if (dt.m_status != COleDateTime::valid)
        return 0xFF;
    return LedBcd(PartValue(dt, part));
}

uint8_t LedBinaryPart(const COleDateTime& dt, LedDatePart part)
{
    if (dt.m_status != COleDateTime::valid)
        return 0xFF;
    // The year 2024 gives 24, stored here as 0x18 but as 0x24 by LedBcdPart.
    return uint8_t(PartValue(dt, part));
}
