#pragma once

#include <cstdint>

class COleDateTime;

// Byte forms that command payloads use.

// Binary-coded decimal: (v / 10) * 16 + v % 10, as one byte.
uint8_t LedBcd(int v);

// Parts of a date-time; an invalid date-time gives 0xFF for every part.
enum class LedDatePart
{
    Year2000,
    Month,
    Day,
    Hour,
    Minute,
    Second
};
// The part in BCD (years as year - 2000).
uint8_t LedBcdPart(const COleDateTime& dt, LedDatePart part);
// The part as a plain number (years as year - 2000).
uint8_t LedBinaryPart(const COleDateTime& dt, LedDatePart part);
